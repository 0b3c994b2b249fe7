/*
 * Keeps a toggle's state and its graphic in step; a click takes the same path as setIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {
}

void Toggle::describe(Fields& f) {
    f.field("isOn", isOn);
    f.field("interactable", interactable);
    f.field("graphic", graphic);
    f.field("onValueChanged", onValueChanged);
}

void Toggle::setIsOn(bool on) {
    // Setting the same state is silent, so a listener that sets it again does not start another
    // round.
    if (on == isOn) return;
    setIsOnWithoutNotify(on);
    onValueChanged.invoke(isOn);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn = on;
    showGraphic();
}

void Toggle::showGraphic() {
    if (graphic) graphic->setActive(isOn);
}

void Toggle::onPointerClick(const PointerEventData&) {
    if (interactable) setIsOn(!isOn);
}

} // namespace orvo
