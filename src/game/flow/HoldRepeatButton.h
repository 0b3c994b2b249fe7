#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

class Button;

// A button that presses again while it is held, faster the longer it is held: one press when the
// finger goes down, the next after kFirstInterval, and each interval after that half the one
// before, down to kFastestInterval. Every press is one run of onPress, the same call a tap
// makes, so whatever a press checks it checks on each repeat. A button that is not
// interactable presses nothing.
class HoldRepeatButton : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    static constexpr float kFirstInterval = 0.5f;
    static constexpr float kFastestInterval = 0.0625f;

    Event onPress;

    void describe(Fields& f) override;

    void onPointerDown(const PointerEventData& data) override;
    void onPointerUp(const PointerEventData& data) override;

    bool isHeld() const { return held_; }
    // The wait before the press after one that came after `interval`.
    static float nextInterval(float interval);

protected:
    void update() override;

private:
    bool canPress() const;
    void release();
    // The hold ended without its release reaching us (the button was hidden, the pointer went
    // elsewhere), as on the held attack button.
    bool pressWasLost() const;

    bool held_ = false;
    int pointerId_ = 0;
    std::int64_t pressFrame_ = -1;
    float sincePress_ = 0.f;
    float interval_ = kFirstInterval;
};

} // namespace orvo
