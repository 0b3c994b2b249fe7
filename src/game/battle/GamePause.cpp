#include "game/battle/GamePause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "game/battle/BattleInputActions.h"

namespace orvo {

void GamePause::describe(Fields& f) { f.field("pausePanel", pausePanel); }

void GamePause::awake() { me_ = this; }

void GamePause::start() {
    if (pausePanel && !paused_) pausePanel->setActive(false);
}

void GamePause::onDestroy() {
    // The clock is the whole run's: a scene left while paused must not freeze the next one.
    if (paused_) Time::setTimeScale(scaleBefore_);
    paused_ = false;
    if (me_ == this) me_ = nullptr;
}

bool GamePause::isPausedThisFrame() {
    return me_ && (me_->paused_ || me_->resumedAt_ == Time::frameCount());
}

bool GamePause::anyPointerDown() {
    for (const PointerEvent& e : Input::pointerEvents())
        if (e.kind == PointerEvent::Kind::Down) return true;
    return false;
}

void GamePause::update() {
    if (!paused_) {
        if (battleInputActions().pressed("pause") || Input::focusLost()) pause();
        return;
    }
    // The press that paused does not also resume.
    if (pausedAt_ != Time::frameCount() && (Input::anyKeyDown() || anyPointerDown())) resume();
}

void GamePause::pause() {
    if (paused_) return;
    paused_ = true;
    pausedAt_ = Time::frameCount();
    scaleBefore_ = Time::timeScale();
    Time::setTimeScale(0.f);
    if (pausePanel) pausePanel->setActive(true);
}

void GamePause::resume() {
    if (!paused_) return;
    paused_ = false;
    resumedAt_ = Time::frameCount();
    Time::setTimeScale(scaleBefore_);
    if (pausePanel) pausePanel->setActive(false);
}

} // namespace orvo
