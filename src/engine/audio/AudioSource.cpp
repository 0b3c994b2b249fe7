/*
 * Keeps a source's logical playback, judged by game time, in step with an audio device that may be
 * absent or arrive late. play() either starts the clip at once or, while its file is on its way,
 * leaves a request that update() fulfils. Start times and lengths are recorded whether or not a
 * backend exists, and the queries read those records, not the device. update() then compares them
 * with what the device was last told and stops, restarts or re-levels the sound, going to sleep
 * when nothing is left to follow.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {

// A NaN fails the comparison and becomes 0, so it never reaches the device as a volume.
float clamp01(float v) { return v >= 0.f ? std::min(v, 1.f) : 0.f; }
} // namespace

AudioSource::AudioSource() : id_(AudioDevice::nextSourceId()), listenerChanges_(AudioListener::changes()) {}

// onDestroy() runs only for a component that has awoken, so the release here covers a source that
// never did.
AudioSource::~AudioSource() {
    if (AudioBackend* b = AudioDevice::backend()) b->release(id_);
}

void AudioSource::describe(Fields& f) {
    f.field("clip", clipName_);
    f.field("loop", loop_);
    f.field("volume", volume_);
    f.field("mute", mute_);
    f.field("playOnAwake", playOnAwake);
    f.field("streaming", streaming, {"auto", "always", "never"});
}

void AudioSource::awake() {
    volume_ = clamp01(volume_);
    if (!clipName_.empty() && !clip_) clip_ = Resources::audioClip(clipName_);
    // Only a clip that will play from memory is prepared; one that streams is left to be read from
    // its file.
    if (AudioBackend* b = AudioDevice::backend(); b && clip_ && clip_->isHere() && !streamsClip()) b->prepare(*clip_);
    if (playOnAwake) play();
}

void AudioSource::update() {
    // The request is dropped either way: a clip that arrived starts now, while a failed one leaves
    // nothing playing and the source may sleep below.
    if (waitsForClip_ && !clip_->isPending()) {
        waitsForClip_ = false;
        if (clip_->isHere()) startClip();
    }
    dropFinishedShots();
    if (listenerChanges_ != AudioListener::changes()) {
        listenerChanges_ = AudioListener::changes();
        if (AudioBackend* b = AudioDevice::backend()) b->setVolume(id_, deviceVolume());
    }
    if (!deviceClipOn_) {
        // Nothing sounds and nothing waits: the next play or one-shot wakes it (and the listener's
        // volume is caught up then).
        if (!waitsForClip_ && shots_.empty()) sleep();
        return;
    }
    AudioBackend* b = AudioDevice::backend();
    // The device follows game time: a clip that ended (a loop switched off mid-play) goes quiet,
    // and a clip switched to looping mid-play starts looping when its pass ends.
    if (!isPlayingClip()) {
        if (b) b->stop(id_, false);
        deviceClipOn_ = false;
    } else if (loop_ && !deviceLoops_ && Time::time() - clipVoice_.startedAt >= clipVoice_.length) {
        startOnDevice(true);
        deviceLoops_ = true;
    } else if (loop_ && deviceGeneration_ != AudioDevice::generation()) {
        startOnDevice(true);  // a card that arrived after the loop started
    }
}

void AudioSource::startOnDevice(bool loop) {
    // Recorded even without a backend, so that a later change of generation shows up as a mismatch
    // in update().
    deviceGeneration_ = AudioDevice::generation();
    if (AudioBackend* b = AudioDevice::backend(); b && clip_) b->play(id_, *clip_, deviceVolume(), loop, streamsClip());
}

bool AudioSource::streamsClip() const {
    if (!clip_ || streaming == Streaming::Never) return false;
    return streaming == Streaming::Always || clip_->length() >= kStreamFromSeconds;
}

void AudioSource::onDestroy() {
    if (AudioBackend* b = AudioDevice::backend()) b->release(id_);
    clipOn_ = false;
    waitsForClip_ = false;
    shots_.clear();
}

void AudioSource::setClip(const std::string& clipName) {
    setClip(clipName.empty() ? nullptr : Resources::audioClip(clipName));
    // The pointer overload has just replaced the name with the clip's own, or cleared it.
    // Restoring the requested name lets play() say which clip is missing.
    clipName_ = clipName;
}

void AudioSource::setClip(AudioClip* clip) {
    if (clipOn_ || deviceClipOn_) {
        if (AudioBackend* b = AudioDevice::backend()) b->stop(id_, false);
    }
    clipOn_ = false;
    waitsForClip_ = false;
    deviceClipOn_ = false;
    clip_ = clip;
    clipName_ = clip ? clip->name() : std::string();
}

bool AudioSource::canStart(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::logWarning(std::string("audio source on '") + gameObject().path() + "' is not active: " + what +
                      " ignored");
    return false;
}

float AudioSource::deviceVolume() const {
    if (mute_) return 0.f;
    return volume_ * AudioListener::volume(streamsClip() ? AudioListener::Kind::Music : AudioListener::Kind::Effects);
}

void AudioSource::play() {
    if (!canStart("play")) return;
    if (!clip_) {
        Debug::logWarning("audio source on '" + gameObject().path() + "' has no clip to play" +
                          (clipName_.empty() ? std::string() : " ('" + clipName_ + "' is missing)"));
        return;
    }
    // Comes before the presence checks, so they act on the state the new fetch leaves.
    if (clip_->presence() == AudioClip::Presence::Failed) Resources::fetchAgain(*clip_);
    if (clip_->isHere()) return startClip();
    // What played before ends now, as a restart would end it; a failed clip was reported when it
    // failed and stays silent.
    if (clipOn_ || deviceClipOn_) {
        if (AudioBackend* b = AudioDevice::backend()) b->stop(id_, false);
    }
    clipOn_ = false;
    deviceClipOn_ = false;
    waitsForClip_ = clip_->isPending();
    if (waitsForClip_) wake();
}

void AudioSource::startClip() {
    wake();
    // The length is copied here, once the clip is known to be here; a pending clip has none yet.
    clipVoice_ = {Time::time(), clip_->length()};
    clipOn_ = true;
    deviceClipOn_ = true;
    deviceLoops_ = loop_;
    startOnDevice(loop_);
}

void AudioSource::playOneShot(const std::string& clipName, float volumeScale) {
    playOneShot(Resources::audioClip(clipName), volumeScale);
}

void AudioSource::playOneShot(AudioClip* clip, float volumeScale) {
    if (!clip || !clip->isHere() || !canStart("playOneShot")) return;
    dropFinishedShots();
    shots_.push_back({Time::time(), clip->length()});
    wake();
    if (AudioBackend* b = AudioDevice::backend()) b->playOneShot(id_, *clip, deviceVolume() * clamp01(volumeScale));
}

void AudioSource::stop() {
    clipOn_ = false;
    waitsForClip_ = false;
    deviceClipOn_ = false;
    shots_.clear();
    if (AudioBackend* b = AudioDevice::backend()) b->stop(id_, true);
}

bool AudioSource::isPlayingClip() const {
    // Until the next update starts it, a clip that has just come counts as playing already.
    if (waitsForClip_) return clip_->presence() != AudioClip::Presence::Failed;
    // Besides ending an empty clip at once, even a looping one, this keeps a zero length out of
    // the fmod in time().
    if (!clipOn_ || clipVoice_.length <= 0.f) return false;
    return loop_ || !clipVoice_.endsAt(Time::time());
}

int AudioSource::oneShotsPlaying() const {
    dropFinishedShots();
    return static_cast<int>(shots_.size());
}

bool AudioSource::isPlaying() const { return isPlayingClip() || oneShotsPlaying() > 0; }

float AudioSource::time() const {
    // A waiting clip counts as playing but has no start time yet, hence the separate test of
    // clipOn_.
    if (!clipOn_ || !isPlayingClip()) return 0.f;
    const double elapsed = Time::time() - clipVoice_.startedAt;
    return static_cast<float>(loop_ ? std::fmod(elapsed, static_cast<double>(clipVoice_.length)) : elapsed);
}

void AudioSource::setLoop(bool loop) {
    // Must run before loop_ changes: with looping already off, isPlayingClip() would measure from
    // the first pass and call the clip finished.
    if (loop_ && !loop && isPlayingClip()) {
        // The pass in progress plays to its end.
        const double elapsed = Time::time() - clipVoice_.startedAt;
        // Moves the start to that of the current pass. With a 1.5 s clip started at 10 and now at
        // 14, 4 s have elapsed, two passes are complete, the start becomes 13 and the clip ends at
        // 14.5.
        clipVoice_.startedAt += std::floor(elapsed / clipVoice_.length) * clipVoice_.length;
    }
    loop_ = loop;
}

void AudioSource::setVolume(float volume) {
    volume_ = clamp01(volume);
    if (AudioBackend* b = AudioDevice::backend()) b->setVolume(id_, deviceVolume());
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (AudioBackend* b = AudioDevice::backend()) b->setVolume(id_, deviceVolume());
}

// Const because oneShotsPlaying() calls it too, which keeps the count right between updates.
void AudioSource::dropFinishedShots() const {
    const double now = Time::time();
    std::erase_if(shots_, [now](const Voice& v) { return v.endsAt(now); });
}

} // namespace orvo
