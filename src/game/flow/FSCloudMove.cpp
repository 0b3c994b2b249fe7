#include "game/flow/FSCloudMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"

namespace orvo {

void FSCloudMove::describe(Fields& f) { f.field("cloudBackImgObj", cloudBackImgObj); }

void FSCloudMove::update() {
    if (cloudBackImgObj) {
        // The object's own x axis, as its rotation turns it in its parent.
        const float radians = cloudBackImgObj->localRotation.z * 3.14159265f / 180.f;
        const float step = isLeft ? -kStepPerFrame : kStepPerFrame;
        cloudBackImgObj->localPosition.x += step * std::cos(radians);
        cloudBackImgObj->localPosition.y += step * std::sin(radians);
    }
    timer.ifTimerOkDoLoop([this] { isLeft = !isLeft; });
}

} // namespace orvo
