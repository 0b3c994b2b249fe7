#include "support/RunState.h"

#include "game/flow/AttrSMusicController.h"
#include "game/flow/CustomVideo.h"
#include "game/flow/MusicsController.h"

namespace orvo::test {

void resetStoryMusicState() {
    CustomVideo::resetStatics();
    AttrSMusicController::resetStatics();
    MusicsController::resetStatics();
}

} // namespace orvo::test
