#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;
struct PointerEvent;

// Pauses the fight on the pause key (P, pad Start) or when the window loses the focus: game time
// stops and the "Paused" panel shows until any key, gamepad button or tap resumes. The panel's
// sound button opens the sound settings instead; while they are open nothing resumes, and the
// mute key mutes without resuming.
// A question panel over the fight (the back key's) holds it the same way without the pause panel:
// only the question's own buttons end the hold. While the fight's time runs the screen is kept
// awake.
class GamePause : public Component {
public:
    // Covers the screen, so the tap that resumes reaches no button beneath it.
    GameObject* pausePanel = nullptr;
    GameObject* soundBtn = nullptr;
    GameObject* soundPanel = nullptr;

    void describe(Fields& f) override;

    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    void holdForQuestion();
    void releaseQuestion();
    bool isHeldForQuestion() const { return questioned_; }

    // The pause of the battle on stage, or nullptr outside a battle.
    static GamePause* current() { return me_; }
    // Paused or held at some moment of this frame: keys then belong to the pause, not to the fight.
    static bool isPausedThisFrame();
    // The battle's time runs, so the screen must not dim.
    static bool holdsScreenAwake() { return screenAwake_; }

    static void resetStatics();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    bool stopped() const { return paused_ || questioned_; }
    void stopClock();
    void restartClock();
    static void keepScreenAwake(bool on);
    bool resumingInput() const;
    bool onSoundButton(const PointerEvent& e) const;

    static inline GamePause* me_ = nullptr;
    static inline bool screenAwake_ = false;
    bool paused_ = false;
    bool questioned_ = false;
    float scaleBefore_ = 1.f;
    std::int64_t pausedAt_ = -1;
    std::int64_t resumedAt_ = -1;
};

} // namespace orvo
