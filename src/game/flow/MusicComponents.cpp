/*
 * Registers the music and sound components by text name, with small adapters where a method takes
 * an enum. The adapters let a caller that has only a number, or no argument at all, choose a page
 * or a playback mode.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/flow/AttrSMusicController.h"
#include "game/flow/MusicController.h"
#include "game/flow/MusicOtherPage.h"
#include "game/flow/MusicsController.h"
#include "game/flow/SoundSettings.h"

namespace orvo {

// The background music.
void registerMusicComponents() {
    defineComponent<MusicController>("MusicController").method("controlMusic", &MusicController::controlMusic);
    // No methods are listed because this component does its work in start and offers no action of
    // its own.
    defineComponent<MusicOtherPage>("MusicOtherPage");
    // Pages by number: 0 skill, 1 equipment, 2 init.
    defineComponent<AttrSMusicController>("AttrSMusicController")
        .method("playMusic", +[](int page) { AttrSMusicController::playMusic(static_cast<PageName>(page)); })
        .method("stopMusic", &AttrSMusicController::stopMusic);
    // startThis needs a mode, so each mode gets its own entry without arguments. The plus sign
    // turns the lambda, which captures nothing, into a plain function pointer.
    defineComponent<MusicsController>("MusicsController")
        .method("startRandom", +[] { MusicsController::startThis(MusicsControllerMode::Random); })
        .method("startSequence", +[] { MusicsController::startThis(MusicsControllerMode::Sequence); })
        .method("stopThis", &MusicsController::stopThis);
    defineComponent<SoundSettings>("SoundSettings")
        .method("openPanel", &SoundSettings::openPanel)
        .method("closePanel", &SoundSettings::closePanel)
        .method("setMusicVolume", &SoundSettings::setMusicVolume)
        .method("setEffectsVolume", &SoundSettings::setEffectsVolume)
        .method("setMute", &SoundSettings::setMute)
        .method("toggleMute", &SoundSettings::toggleMute);
}

} // namespace orvo
