/*
 * Keeps a playlist going by checking on each update whether the player has fallen silent and, if
 * so, starting the next track. The static methods act on the most recently created instance still
 * alive.
 */
#include "game/flow/MusicsController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Fields.h"

namespace orvo {

void MusicsController::describe(Fields& f) {
    f.field("musics", musics);
    f.field("player", player);
    f.field("isAutoStart", isAutoStart);
    f.field("isRandom", isRandom);
}

void MusicsController::awake() { me = this; }

void MusicsController::onDestroy() {
    if (me == this) me = nullptr;
}

void MusicsController::start() {
    if (isAutoStart) begin(isRandom ? MusicsControllerMode::Random : MusicsControllerMode::Sequence);
}

void MusicsController::addAudioClips(const std::vector<std::string>& clips) {
    if (me) me->musics = clips;
}

void MusicsController::startThis(MusicsControllerMode newMode) {
    if (me) me->begin(newMode);
}

void MusicsController::begin(MusicsControllerMode newMode) {
    mode = newMode;
    isThisStarted = true;
}

void MusicsController::stopThis() {
    if (me) me->isThisStarted = false;
}

void MusicsController::update() {
    // The empty check must come before nextTrack, which would otherwise return an index into a
    // list with no tracks.
    if (!isThisStarted || !player || musics.empty() || player->isPlaying()) return;
    player->setClip(musics[static_cast<std::size_t>(nextTrack())]);
    player->play();
}

int MusicsController::nextTrack() {
    const int count = static_cast<int>(musics.size());
    if (mode == MusicsControllerMode::Random) return Random::range(0, count - 1);
    // With three tracks the index gives 0, 1, 2 and then wraps from 3 to 0. The test also covers a
    // list replaced by a shorter one.
    if (index >= count || index < 0) index = 0;
    return index++;
}

} // namespace orvo
