#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Component.h"

namespace orvo {

class AudioClip;

// A sound player on an object: its own clip (play, stop, loop) plus any number of overlapping
// one-shots.
//
// Whether it is playing follows game time: a clip of 1.5 s started now plays until 1.5 s of game
// time have passed (forever while looping), with or without a sound card. Pausing the game clock
// holds the sound's logical time too. stop() ends the own clip and every one-shot. Hiding the
// object does not stop what it plays; starting a source whose object is hidden does nothing, as
// in the common engines.
//
// A clip still on its way (AudioClip::Presence::Pending) is not heard yet: play() remembers the
// request, the source counts as playing its clip, and the clip starts from its beginning in the
// first frame after it arrives. stop(), a new clip or the source's end drop the request; a clip
// that cannot be had leaves silence. One-shots of a clip that is not here are left out.
//
// The own clip streams from its file, never held whole, when it is long (music); effects and
// one-shots play from memory. A looping clip started before a sound card was ready is heard once
// the card is there.
//
// With nothing sounding and nothing waiting, the source sleeps out of the frame's updates; play()
// and the one-shots wake it.
//
// Scene data: "clip" (sound resource name), "loop", "volume" (0..1), "mute", "playOnAwake"
// (default off, so a scene full of sources starts quiet), "streaming" ("auto": clips of
// kStreamFromSeconds or longer stream; "always"; "never").
class AudioSource : public Component {
public:
    enum class Streaming { Auto, Always, Never };
    static constexpr float kStreamFromSeconds = 10.f;

    AudioSource();
    ~AudioSource() override;

    void describe(Fields& f) override;

    // Sets the own clip by resource name ("" for none); what the source was playing stops.
    void setClip(const std::string& clipName);
    void setClip(AudioClip* clip);
    AudioClip* clip() const { return clip_; }
    const std::string& clipName() const { return clipName_; }

    // Starts the own clip from its beginning (restarting it when it was playing).
    void play();
    // Adds a clip once on top of what plays; each one-shot runs its own length.
    void playOneShot(const std::string& clipName, float volumeScale = 1.f);
    void playOneShot(AudioClip* clip, float volumeScale = 1.f);
    // For scene events: a one-shot at full volume.
    void playOneShotByName(const std::string& clipName) { playOneShot(clipName); }
    void stop();

    // The own clip or any one-shot is still sounding (or the own clip is waiting to arrive).
    bool isPlaying() const;
    // The own clip alone, or its wait to arrive.
    bool isPlayingClip() const;
    // play() was asked while the clip was on its way, and it has not started yet.
    bool waitsForClip() const { return waitsForClip_; }
    // One-shots still sounding.
    int oneShotsPlaying() const;
    // Seconds into the own clip (within the current pass when looping); 0 when stopped.
    float time() const;

    bool loop() const { return loop_; }
    // Switching looping off lets the pass in progress finish.
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake = false;
    Streaming streaming = Streaming::Auto;
    // Whether the own clip goes to the device as a stream.
    bool streamsClip() const;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    struct Voice {
        double startedAt = 0.0;
        float length = 0.f;
        bool endsAt(double now) const { return now - startedAt >= length; }
    };
    bool canStart(const char* what) const;
    void startClip();
    float deviceVolume() const;
    void startOnDevice(bool loop);
    void dropFinishedShots() const;

    std::string clipName_;
    AudioClip* clip_ = nullptr;
    bool loop_ = false;
    float volume_ = 1.f;
    bool mute_ = false;

    AudioBackend::SourceId id_;
    bool clipOn_ = false;
    bool waitsForClip_ = false;
    Voice clipVoice_;
    mutable std::vector<Voice> shots_;
    bool deviceClipOn_ = false;
    unsigned listenerChanges_ = 0;  // AudioListener::changes() last told to the device
    bool deviceLoops_ = false;
    int deviceGeneration_ = 0;  // the device that heard the own clip start
};

} // namespace orvo
