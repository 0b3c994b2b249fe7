/*
 * Plays a clip by writing the current frame's picture name into a sprite string. play() notes the
 * start time and shows frame 0 at once; update() then works out the frame from the elapsed time,
 * so a slow game skips pictures instead of stretching the clip. shownFrame_ remembers the last
 * frame written, so the sprite is touched only when the frame changes.
 */
#include "engine/video/VideoPlayer.h"

#include <cmath>

#include "engine/anim/VisualTarget.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "engine/video/VideoClip.h"

namespace orvo {
void VideoPlayer::describe(Fields& f) {
    f.field("clip", clipName_);
    f.field("loop", loop);
    f.field("playOnAwake", playOnAwake);
    f.field("target", target);
    f.field("onFinished", onFinished);
}

void VideoPlayer::awake() {
    // A clip already set through setClip is kept.
    if (!clipName_.empty() && !clip_) clip_ = Resources::videoClip(clipName_);
    if (playOnAwake) play();
}

void VideoPlayer::setClip(const std::string& clipName) {
    setClip(clipName.empty() ? nullptr : Resources::videoClip(clipName));
    // Set last, because the other overload clears the name when the clip is missing, and play()
    // needs it for its warning.
    clipName_ = clipName;
}

void VideoPlayer::setClip(VideoClip* clip) {
    playing_ = false;
    shownFrame_ = -1;
    clip_ = clip;
    clipName_ = clip ? clip->name() : std::string();
}

void VideoPlayer::play() {
    if (!clip_) {
        Debug::logWarning("video player on '" + gameObject().path() + "' has no clip to play" +
                          (clipName_.empty() ? std::string() : " ('" + clipName_ + "' is missing)"));
        return;
    }
    playing_ = true;
    startedAt_ = Time::time();
    // Forgetting the shown frame makes showFrame write frame 0 even if it was already up.
    shownFrame_ = -1;
    showFrame(0);
}

void VideoPlayer::stop() {
    playing_ = false;
    shownFrame_ = -1;
}

float VideoPlayer::length() const { return clip_ ? clip_->length() : 0.f; }

bool VideoPlayer::isPlaying() const {
    if (!playing_ || !clip_) return false;
    // A looping clip of length 0 ends like any other, which also keeps time() from taking a
    // remainder by 0.
    return (loop && length() > 0.f) || Time::time() - startedAt_ < length();
}

float VideoPlayer::time() const {
    if (!isPlaying()) return 0.f;
    const double elapsed = Time::time() - startedAt_;
    return static_cast<float>(loop ? std::fmod(elapsed, static_cast<double>(length())) : elapsed);
}

int VideoPlayer::frameIndex() const { return shownFrame_; }

void VideoPlayer::update() {
    if (!playing_) return;
    if (!isPlaying()) {
        // The last frame is up before anyone hears that the clip is over.
        showFrame(static_cast<int>(clip_->frames().size()) - 1);
        // Cleared before the event, so a listener that calls play() starts a run that lasts.
        playing_ = false;
        onFinished.invoke();
        return;
    }
    showFrame(clip_->frameIndexAt(time()));
}

void VideoPlayer::showFrame(int frame) {
    if (frame < 0 || frame == shownFrame_) return;
    shownFrame_ = frame;
    // An explicit target wins over the object's own visual; with neither, nothing is drawn but
    // playback goes on.
    std::string* sprite = target ? &target->sprite : VisualTarget::of(gameObject()).sprite;
    if (sprite) *sprite = clip_->frames()[static_cast<std::size_t>(frame)];
}

} // namespace orvo
