#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

class Graphic;

// A pressable control. A click is a press and a release over the button. While not interactable
// it still covers what lies beneath it (the pointer stops here) but it neither tints as pressed
// nor clicks; other handlers on its object still hear the pointer.
class Button : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerEnterHandler,
               public PointerExitHandler,
               public PointerClickHandler {
public:
    bool interactable = true;
    Color normalColor{1.f, 1.f, 1.f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Graphic* targetGraphic = nullptr;  // the Graphic on this object when not set
    Event onClick;

    void describe(Fields& f) override;

    // Held down with the pointer still over it.
    bool isPressed() const { return held_ && inside_; }
    // Clicks from code, as the pointer would.
    void click();

    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;
    void onPointerEnter(const PointerEventData&) override;
    void onPointerExit(const PointerEventData&) override;
    void onPointerClick(const PointerEventData&) override;

protected:
    void awake() override;
    void update() override { applyTint(); }

private:
    void applyTint();
    bool held_ = false, inside_ = false;
};

} // namespace orvo
