#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"

namespace orvo {

class Image;
class VideoClip;

// Shows a VideoClip on an Image (or, without a target, on the picture of its own object), one
// frame after another in game time.
//
// Scene data: "clip" (video resource name), "loop", "playOnAwake", "target" (an Image),
// "onFinished" (called once when a clip that does not loop has played to its end).
// isPlaying() follows game time like audio sources: true from play() until the clip's length has
// passed (forever while looping), whether or not a frame was drawn.
class VideoPlayer : public Component {
public:
    void describe(Fields& f) override;

    bool loop = false;
    bool playOnAwake = false;
    Image* target = nullptr;
    Event onFinished;

    // By resource name ("" for none); stops what was playing.
    void setClip(const std::string& clipName);
    void setClip(VideoClip* clip);
    VideoClip* clip() const { return clip_; }

    void play();
    void stop();
    bool isPlaying() const;
    // Seconds into the clip (into the current pass when looping); 0 when stopped.
    float time() const;
    // The clip's length in seconds; 0 without a clip.
    float length() const;
    // The frame on screen now, -1 when nothing plays.
    int frameIndex() const;

protected:
    void awake() override;
    void update() override;

private:
    void showFrame(int frame);

    std::string clipName_;
    VideoClip* clip_ = nullptr;
    bool playing_ = false;
    double startedAt_ = 0.0;
    int shownFrame_ = -1;
};

} // namespace orvo
