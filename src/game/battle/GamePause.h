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

    // Paused at some moment of this frame: keys then belong to the pause, not to the fight.
    static bool isPausedThisFrame();

    static void resetStatics() { me_ = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    bool resumingInput() const;
    bool onSoundButton(const PointerEvent& e) const;

    static inline GamePause* me_ = nullptr;
    bool paused_ = false;
    float scaleBefore_ = 1.f;
    std::int64_t pausedAt_ = -1;
    std::int64_t resumedAt_ = -1;
};

} // namespace orvo
