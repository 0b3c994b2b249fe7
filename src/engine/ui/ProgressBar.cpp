/*
 * Keeps a value within 0..1 and copies it to the fill image. describe() binds value_ directly, so
 * awake() passes it through setValue().
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Image.h"

namespace orvo {
namespace {
}

void ProgressBar::describe(Fields& f) {
    f.field("value", value_);
    f.field("fill", fill);
}

void ProgressBar::setValue(float v) {
    // NaN is tested first because clamp would let it through.
    value_ = std::isnan(v) ? 0.f : std::clamp(v, 0.f, 1.f);
    if (fill) fill->fillAmount = value_;
}

} // namespace orvo
