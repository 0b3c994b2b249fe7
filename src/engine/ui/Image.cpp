#include "engine/ui/Image.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {
}

// The names stand in the order of the FillMethod enumerators; keep both in step.
const std::vector<std::string>& fillMethodNames() {
    static const std::vector<std::string> names = {"Horizontal", "Vertical", "Radial360"};
    return names;
}

// Binds the image's scene data, including the colour and raycastTarget inherited from Graphic. The
// runtime tint is left out, so it is not described as scene data.
void Image::describe(Fields& f) {
    f.field("sprite", sprite);
    f.field("color", color);
    f.field("fillMethod", fillMethod, fillMethodNames());
    f.field("fillAmount", fillAmount);
    f.field("fillOrigin", fillOrigin);
    f.field("fillClockwise", fillClockwise);
    f.field("preserveAspect", preserveAspect);
    f.field("coverAspect", coverAspect);
    f.field("raycastTarget", raycastTarget);
}

} // namespace orvo
