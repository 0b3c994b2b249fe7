/*
 * Applies the stored music switch to a scene's audio source and button picture, at the start and
 * again when the button flips it.
 */
#include "game/flow/MusicController.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"
#include "game/persistence/DataController.h"

namespace orvo {

void MusicController::describe(Fields& f) {
    f.field("obj", obj);
    f.field("btn", btn);
}

void MusicController::start() { play(DataController::isMusicOpen()); }

void MusicController::controlMusic() {
    const bool on = !DataController::isMusicOpen();
    play(on);
    if (on) DataController::recordOpenMusic();
    else DataController::recordCloseMusic();
}

// Sound and picture are handled separately, so a scene may leave out either one.
void MusicController::play(bool on) const {
    if (obj) {
        if (on) obj->play();
        else obj->stop();
    }
    if (btn) btn->sprite = on ? kOnPicture : kOffPicture;
}

} // namespace orvo
