#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"

namespace orvo {
namespace {
const auto reg = defineComponent<ProgressBar>("ProgressBar").method("setValue", &ProgressBar::setValue);
}

void ProgressBar::describe(Fields& f) {
    f.field("value", value);
    f.field("fill", fill);
}

void ProgressBar::setValue(float v) {
    value = std::clamp(v, 0.f, 1.f);
    show();
}

void ProgressBar::show() {
    value = std::clamp(value, 0.f, 1.f);
    if (fill) fill->fillAmount = value;
}

} // namespace orvo
