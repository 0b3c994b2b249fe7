/*
 * Binds a scene field name to each event that the class's pointer handlers invoke; the pointer
 * data itself is not passed along.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {
}

void EventTrigger::describe(Fields& f) {
    f.field("pointerDown", onPointerDownEvent);
    f.field("pointerUp", onPointerUpEvent);
    f.field("pointerEnter", onPointerEnterEvent);
    f.field("pointerExit", onPointerExitEvent);
    f.field("pointerClick", onPointerClickEvent);
}

} // namespace orvo
