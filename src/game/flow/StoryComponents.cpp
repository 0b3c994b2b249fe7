/*
 * Ties four component classes to their registered names, and six CustomVideo member functions to
 * method names.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/flow/CustomVideo.h"
#include "game/flow/FSCloudMove.h"
#include "game/flow/FirstStoryer.h"
#include "game/flow/StoryWhenDownload.h"

namespace orvo {

// The story panel, clouds and sponsor videos.
void registerStoryComponents() {
    // The names are plain strings: renaming a class or method in C++ leaves them as they are, and
    // they change only by editing them here.
    defineComponent<StoryWhenDownload>("StoryWhenDownload");
    defineComponent<FirstStoryer>("FirstStoryer");
    defineComponent<FSCloudMove>("FSCloudMove");
    defineComponent<CustomVideo>("CustomVideo")
        .method("playADVideo", &CustomVideo::playADVideo)
        .method("openMainPage", &CustomVideo::openMainPage)
        .method("openExchange", &CustomVideo::openExchange)
        .method("openBlog", &CustomVideo::openBlog)
        .method("corvaneKB", &CustomVideo::corvaneKB)
        .method("openBeaconAppDownload", &CustomVideo::openBeaconAppDownload);
}

} // namespace orvo
