#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"
#include "game/combat/VsTimer.h"

namespace orvo {

// Turns a held button into repeated presses: the action runs once when the pointer goes down and
// again every repeat interval while it stays down. On the attack button the interval follows the
// playing hero's attack speed, so a faster hero strikes more often while the player holds it.
class VsBtnKeepPressHelper : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    bool isPressDown = false;
    Event keepPressInvokeMethod;
    float pushIntervalTime = kSlowestInterval;
    // The repeat timer is being replaced; no repeat runs meanwhile.
    bool isResetingTime = false;
    VsTimer cdTimer{kSlowestInterval};

    static constexpr float kSlowestInterval = 0.75f;
    static constexpr float kFastestInterval = 0.0375f;

    void describe(Fields& f) override;

    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;

    // The interval from the attack speed of the saved job's hero; kept when no hero is live.
    void updateRoleSpeed();
    void setCDTimerTime(float time);

    // 0.75 s * (1 - atkSpeed / 100), at least 0.0375 s (from an attack speed of 95 on).
    static float intervalFor(float atkSpeed);

protected:
    void start() override;
    void update() override;

private:
    void release();
    // The press that holds the button ended without its release reaching us (the button was
    // hidden, the event system went, the pointer went elsewhere).
    bool pressWasLost() const;

    int pointerId_ = 0;
    std::int64_t pressFrame_ = -1;
};

} // namespace orvo
