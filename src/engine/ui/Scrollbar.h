#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

class RectTransform;

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
const std::vector<std::string>& scrollDirectionNames();

// A value from 0 to 1 shown by a handle that takes `size` of the track. Pressing or dragging on
// the track moves the handle's centre to the pointer.
class Scrollbar : public Component, public PointerDownHandler, public PointerDragHandler {
public:
    float size = 0.2f;
    ScrollDirection direction = ScrollDirection::LeftToRight;
    bool interactable = true;
    RectTransform* handle = nullptr;
    Event onValueChanged;

    void describe(Fields& f) override;

    float value() const { return value_; }
    // Clamps into 0..1; a change calls onValueChanged with the new value.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    void onPointerDown(const PointerEventData& e) override { follow(e); }
    void onDrag(const PointerEventData& e) override { follow(e); }

protected:
    void awake() override { setValueWithoutNotify(value_); }
    void update() override { placeHandle(); }

private:
    void follow(const PointerEventData& e);
    void placeHandle();

    float value_ = 0.f;
};

} // namespace orvo
