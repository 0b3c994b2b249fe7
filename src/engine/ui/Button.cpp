/*
 * Turns pointer calls into two flags, held and inside, and derives the tint from them and from
 * interactable after each change; the click arrives as a call of its own and passes the same check
 * as a click from code.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Graphic.h"

namespace orvo {
namespace {
}

void Button::describe(Fields& f) {
    f.field("interactable", interactable);
    f.field("normalColor", normalColor);
    f.field("pressedColor", pressedColor);
    f.field("disabledColor", disabledColor);
    f.field("targetGraphic", targetGraphic);
    f.field("onClick", onClick);
}

void Button::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
    applyTint();
}

void Button::applyTint() {
    if (!targetGraphic) return;
    targetGraphic->tint = !interactable ? disabledColor : isPressed() ? pressedColor : normalColor;
}

void Button::click() {
    if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void Button::onPointerDown(const PointerEventData&) {
    // Latched at the press: a button made interactable while the pointer is already down does not
    // tint as pressed until the next press.
    held_ = interactable;
    inside_ = true;
    applyTint();
}
void Button::onPointerUp(const PointerEventData&) {
    held_ = false;
    applyTint();
}
void Button::onPointerEnter(const PointerEventData&) {
    inside_ = true;
    applyTint();
}
void Button::onPointerExit(const PointerEventData&) {
    inside_ = false;
    applyTint();
}
void Button::onPointerClick(const PointerEventData&) { click(); }

} // namespace orvo
