/*
 * Puts the story and music area back through the static resets of the video, the two music
 * controllers and the sound settings.
 */
#include "support/RunState.h"

#include "game/flow/AttrSMusicController.h"
#include "game/flow/CustomVideo.h"
#include "game/flow/MusicsController.h"
#include "game/flow/SoundSettings.h"

namespace orvo::test {

void resetStoryMusicState() {
    CustomVideo::resetStatics();
    AttrSMusicController::resetStatics();
    MusicsController::resetStatics();
    SoundSettings::resetStatics();
}

} // namespace orvo::test
