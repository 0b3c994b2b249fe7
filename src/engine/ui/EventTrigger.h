#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

// Pointer events of its object as scene-bound events, for scenes that wire a press, a release or
// an entering pointer straight to a game operation.
class EventTrigger : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerClickHandler {
public:
    Event onPointerDownEvent;
    Event onPointerUpEvent;
    Event onPointerEnterEvent;
    Event onPointerExitEvent;
    Event onPointerClickEvent;

    void describe(Fields& f) override;

    void onPointerDown(const PointerEventData&) override { onPointerDownEvent.invoke(); }
    void onPointerUp(const PointerEventData&) override { onPointerUpEvent.invoke(); }
    void onPointerEnter(const PointerEventData&) override { onPointerEnterEvent.invoke(); }
    void onPointerExit(const PointerEventData&) override { onPointerExitEvent.invoke(); }
    void onPointerClick(const PointerEventData&) override { onPointerClickEvent.invoke(); }
};

} // namespace orvo
