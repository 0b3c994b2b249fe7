/*
 * Binds the five placement values to their scene fields; the object's own position, rotation and
 * scale are not among them.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {
}

void RectTransform::describe(Fields& f) {
    f.field("anchorMin", anchorMin);
    f.field("anchorMax", anchorMax);
    f.field("pivot", pivot);
    f.field("anchoredPosition", anchoredPosition);
    f.field("sizeDelta", sizeDelta);
}

} // namespace orvo
