/*
 * Keeps a scroll value in 0..1 and shows it by the handle's anchors. follow() turns a pointer
 * position into a value and hands it to setValue(), which stores it, moves the handle and then
 * notifies if it changed. placeHandle() and follow() use opposite forms of the same formula, so
 * change them together.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace orvo {
namespace {

bool horizontal(ScrollDirection d) { return d == ScrollDirection::LeftToRight || d == ScrollDirection::RightToLeft; }
bool reversed(ScrollDirection d) { return d == ScrollDirection::RightToLeft || d == ScrollDirection::TopToBottom; }
} // namespace

const std::vector<std::string>& scrollDirectionNames() {
    static const std::vector<std::string> names = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    return names;
}

void Scrollbar::describe(Fields& f) {
    f.field("value", value_);
    f.field("size", size);
    f.field("direction", direction, scrollDirectionNames());
    f.field("interactable", interactable);
    f.field("handle", handle);
    f.field("onValueChanged", onValueChanged);
}

void Scrollbar::setValue(float v) {
    const float before = value_;
    setValueWithoutNotify(v);
    // Compared after clamping: setting 1.5 when the value is already 1 raises no event.
    if (value_ != before) onValueChanged.invoke(value_);
}

void Scrollbar::setValueWithoutNotify(float v) {
    value_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    placeHandle();
}

void Scrollbar::follow(const PointerEventData& e) {
    if (!interactable) return;
    UiNode node;
    Affine2 inverse;
    // Does nothing when the object has no layout node or its map is collapsed and cannot be
    // inverted.
    if (!UiLayout::locate(gameObject(), node) || !node.toCanvas.invert(inverse)) return;
    const Vec2 local = inverse.apply(e.canvasPosition);
    const bool across = horizontal(direction);
    const float length = across ? node.rect.w : node.rect.h;
    if (length <= 0.f) return;
    float t = across ? (local.x - node.rect.x) / length : (local.y - node.rect.y) / length;
    if (reversed(direction)) t = 1.f - t;
    const float s = std::clamp(size, 0.f, 1.f);
    // Centres the handle on the pointer: with size 0.2, t = 0.5 gives 0.4 / 0.8 = 0.5, and t below
    // 0.1 clamps to 0. A handle of full size has no travel, so the division by zero is avoided.
    setValue(s >= 1.f ? 0.f : (t - s * 0.5f) / (1.f - s));
}

void Scrollbar::placeHandle() {
    if (!handle) return;
    const float s = std::clamp(size, 0.f, 1.f);
    float lo = value_ * (1.f - s);
    // Mirrors the handle's near edge: value 0 with size 0.2 puts it at 0.8..1 instead of 0..0.2.
    if (reversed(direction)) lo = 1.f - s - lo;
    if (horizontal(direction)) {
        handle->anchorMin = {lo, 0.f};
        handle->anchorMax = {lo + s, 1.f};
    } else {
        handle->anchorMin = {0.f, lo};
        handle->anchorMax = {1.f, lo + s};
    }
    // With no offset or extra size, the handle fills exactly the span between its anchors.
    handle->anchoredPosition = {};
    handle->sizeDelta = {};
}

} // namespace orvo
