#pragma once
#include "engine/core/Math.h"

namespace orvo {

class GameObject;

// What a pointer handler learns about the pointer.
struct PointerEventData {
    int pointerId = 0;
    Vec2 screenPosition{};  // pixels, origin top-left
    Vec2 canvasPosition{};  // reference space (Letterbox), origin bottom-left, y up
    Vec2 worldPosition{};   // through the scene's camera
    Vec2 delta{};           // screen pixels moved since the last event of this pointer
    GameObject* pressed = nullptr;  // the object that took the press, if any
    GameObject* hovered = nullptr;  // the topmost object under the pointer, if any
};

// Components implement the handlers they need; the event system finds them on the object under
// the pointer or, failing that, on the nearest parent that has one.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData&) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData&) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEventData&) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEventData&) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData&) = 0;
};
// Called while a pressed pointer moves; sent to the object that took the press.
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void onDrag(const PointerEventData&) = 0;
};

// The selected object is the last one pressed that can be selected (a text field); pressing
// anywhere else deselects it.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void onSelect() = 0;
    virtual void onDeselect() = 0;
};

} // namespace orvo
