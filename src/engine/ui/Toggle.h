#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

class GameObject;

// An on/off control. A click flips it; each change shows or hides its graphic (a check mark)
// and calls onValueChanged with the new state.
class Toggle : public Component, public PointerClickHandler {
public:
    bool isOn = false;
    bool interactable = true;
    GameObject* graphic = nullptr;
    Event onValueChanged;

    void describe(Fields& f) override;

    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);
    void onPointerClick(const PointerEventData&) override;

protected:
    void awake() override { showGraphic(); }

private:
    void showGraphic();
};

} // namespace orvo
