/*
 * Stops game time by setting the time scale to zero, and puts back the scale it found on resume or
 * destruction. Each frame update either looks for a reason to pause or, while paused, for an input
 * that resumes. The frame numbers of the last pause and resume keep one press from being used
 * twice.
 */
#include "game/battle/GamePause.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/Fields.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BattleInputActions.h"

namespace orvo {

void GamePause::describe(Fields& f) {
    f.field("pausePanel", pausePanel);
    f.field("soundBtn", soundBtn);
    f.field("soundPanel", soundPanel);
}

void GamePause::awake() { me_ = this; }

void GamePause::start() {
    // pause may have run before start; its panel then stays up.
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
    if (!paused_) {
        if (battleInputActions().pressed("pause") || Input::focusLost()) pause();
        return;
    }
    // The press that paused does not also resume.
    if (pausedAt_ != Time::frameCount() && resumingInput()) resume();
}

void GamePause::pause() {
    // A second pause would save the stopped scale of 0, and resume would then leave the clock
    // standing.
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
    if (soundPanel) soundPanel->setActive(false);
}

} // namespace orvo
