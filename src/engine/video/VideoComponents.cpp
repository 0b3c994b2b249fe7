#include "engine/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/video/VideoPlayer.h"

namespace orvo {

// After the game's scripts, like the animators, so a clip played in a frame already runs in it.
void registerVideoComponents() {
    defineComponent<VideoPlayer>("VideoPlayer")
        .order(1000)
        .method("play", &VideoPlayer::play)
        .method("stop", &VideoPlayer::stop)
        .method("setClip", static_cast<void (VideoPlayer::*)(const std::string&)>(&VideoPlayer::setClip));
}

} // namespace orvo
