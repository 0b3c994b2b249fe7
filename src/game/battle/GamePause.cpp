#include "game/battle/GamePause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BattleInputActions.h"
#include "game/battle/BattleWakeLock.h"

namespace orvo {

void GamePause::describe(Fields& f) {
    f.field("pausePanel", pausePanel);
    f.field("soundBtn", soundBtn);
    f.field("soundPanel", soundPanel);
}

void GamePause::awake() { me_ = this; }

void GamePause::start() {
    if (pausePanel && !paused_) pausePanel->setActive(false);
    if (!stopped()) keepScreenAwake(true);
}

void GamePause::onDestroy() {
    // The clock is the whole run's: a scene left while paused must not freeze the next one.
    if (stopped()) Time::setTimeScale(scaleBefore_);
    paused_ = false;
    questioned_ = false;
    if (me_ == this) {
        me_ = nullptr;
        keepScreenAwake(false);
    }
}

void GamePause::resetStatics() {
    me_ = nullptr;
    screenAwake_ = false;
}

bool GamePause::isPausedThisFrame() {
    return me_ && (me_->stopped() || me_->resumedAt_ == Time::frameCount());
}

void GamePause::keepScreenAwake(bool on) {
    if (screenAwake_ == on) return;
    screenAwake_ = on;
    setBattleWakeLock(on);
}

void GamePause::stopClock() {
    scaleBefore_ = Time::timeScale();
    Time::setTimeScale(0.f);
    keepScreenAwake(false);
}

void GamePause::restartClock() {
    resumedAt_ = Time::frameCount();
    Time::setTimeScale(scaleBefore_);
    keepScreenAwake(true);
}

bool GamePause::onSoundButton(const PointerEvent& e) const {
    const EventSystem* events = EventSystem::current();
    if (!soundBtn || !events) return false;
    // The hovered object may be a child of the button, so the walk goes up through the parents.
    for (const GameObject* o = events->hovered(e.pointerId); o; o = o->parent())
        if (o == soundBtn) return true;
    return false;
}

bool GamePause::resumingInput() const {
    if (soundPanel && soundPanel->activeInHierarchy()) return false;
    for (const PointerEvent& e : Input::pointerEvents())
        if (e.kind == PointerEvent::Kind::Down && !onSoundButton(e)) return true;
    // The mute key pressed in the same frame as another key also keeps the pause.
    return Input::anyKeyDown() && !Input::getKeyDown(Key::M);
}

void GamePause::update() {
    // The question's buttons answer it; no key or tap elsewhere does.
    if (questioned_) return;
    if (!paused_) {
        if (battleInputActions().pressed("pause") || Input::focusLost()) {
            pause();
            return;
        }
        // Only a key or a lost focus pauses: nothing to look at until some input comes.
        sleep();
        Input::wakeOnNextInput(*this);
        return;
    }
    // The press that paused does not also resume.
    if (pausedAt_ != Time::frameCount() && resumingInput()) resume();
}

void GamePause::pause() {
    if (stopped()) return;
    paused_ = true;
    pausedAt_ = Time::frameCount();
    stopClock();
    if (pausePanel) pausePanel->setActive(true);
}

void GamePause::resume() {
    if (!paused_) return;
    paused_ = false;
    if (pausePanel) pausePanel->setActive(false);
    if (soundPanel) soundPanel->setActive(false);
    restartClock();
}

// The question takes the place of a pause already shown: answering it goes back to the fight.
void GamePause::holdForQuestion() {
    if (questioned_) return;
    if (paused_) {
        paused_ = false;
        if (pausePanel) pausePanel->setActive(false);
        if (soundPanel) soundPanel->setActive(false);
    } else {
        stopClock();
    }
    questioned_ = true;
}

void GamePause::releaseQuestion() {
    if (!questioned_) return;
    questioned_ = false;
    restartClock();
}

} // namespace orvo
