/*
 * Plays a random punch or spell sound for the helper monsters through the instance in me; without
 * one the requests are silently ignored. Punches and spells have separate players and clip lists.
 */
#include "game/bosses/HelperSoundController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Fields.h"

namespace orvo {

namespace {

void playOneOf(AudioSource* player, const std::vector<std::string>& sounds) {
    if (!player || sounds.empty()) return;
    // The upper bound is exclusive, so three clips draw index 0 to 2; an empty list has already
    // returned above.
    player->playOneShot(sounds[static_cast<std::size_t>(Random::range(0, static_cast<int>(sounds.size())))]);
}

} // namespace

void HelperSoundController::describe(Fields& f) {
    f.field("clips", clips);
    f.field("magicClips", magicClips);
    f.field("audioPlayer", audioPlayer);
    f.field("magicAudioPlayer", magicAudioPlayer);
}

void HelperSoundController::awake() { me = this; }

void HelperSoundController::onDestroy() {
    if (me == this) me = nullptr;
}

void HelperSoundController::playPunchSound() {
    if (me) playOneOf(me->audioPlayer, me->clips);
}

void HelperSoundController::playRandomMagicSound() {
    if (me) playOneOf(me->magicAudioPlayer, me->magicClips);
}

} // namespace orvo
