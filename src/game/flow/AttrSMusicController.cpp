/*
 * Keeps a page's music going by polling: when the player falls silent while a page is remembered
 * in nowPage, another random track of that page starts. The static calls reach the live component
 * through me and do nothing when there is none. The value init in nowPage means silence is wanted,
 * so update leaves the player alone.
 */
#include "game/flow/AttrSMusicController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/scene/Fields.h"

namespace orvo {

void AttrSMusicController::describe(Fields& f) {
    f.field("musicPlayer", musicPlayer);
    f.field("skillMusics", skillMusics);
    f.field("eqMusics", eqMusics);
}

void AttrSMusicController::awake() { me = this; }

void AttrSMusicController::start() {
    // Tracks follow each other, so none may loop.
    if (musicPlayer) musicPlayer->setLoop(false);
}

void AttrSMusicController::onDestroy() {
    // The check keeps a component that is destroyed late from clearing the pointer of a newer one
    // that has already taken over.
    if (me == this) me = nullptr;
}

void AttrSMusicController::update() {
    if (musicPlayer && !musicPlayer->isPlaying() && nowPage != PageName::init) playFrom(nowPage);
}

void AttrSMusicController::playMusic(PageName page) {
    if (me) me->playFrom(page);
}

void AttrSMusicController::stopMusic() {
    if (me) me->stop();
}

void AttrSMusicController::stop() {
    if (musicPlayer) musicPlayer->stop();
    // Without this reset, update would find the player silent on the next frame and start the
    // page's music again.
    nowPage = PageName::init;
}

const std::vector<std::string>* AttrSMusicController::tracksOf(PageName page) const {
    switch (page) {
    case PageName::skill: return &skillMusics;
    case PageName::equipment: return &eqMusics;
    case PageName::init: break;
    }
    return nullptr;
}

void AttrSMusicController::playFrom(PageName page) {
    // Clears nowPage first, so a page with no tracks, or init itself, ends in silence instead of
    // being retried every frame. The page arrives by value, so the reset does not touch it even
    // when update passes nowPage.
    stop();
    const std::vector<std::string>* tracks = tracksOf(page);
    if (!musicPlayer || !tracks || tracks->empty()) return;
    // The upper bound has to be exclusive for the index to stay valid: three tracks give 0, 1 or
    // 2. The same track may come up twice running.
    const int pick = Random::range(0, static_cast<int>(tracks->size()));
    musicPlayer->setClip((*tracks)[static_cast<std::size_t>(pick)]);
    musicPlayer->play();
    nowPage = page;
}

} // namespace orvo
