/*
 * Starts or stops the scene's audio source once, according to the stored music switch; later
 * changes are not followed.
 */
#include "game/flow/MusicOtherPage.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Fields.h"
#include "game/persistence/DataController.h"

namespace orvo {

void MusicOtherPage::describe(Fields& f) { f.field("obj", obj); }

void MusicOtherPage::start() {
    if (!obj) return;
    if (DataController::isMusicOpen()) obj->play();
    else obj->stop();
}

} // namespace orvo
