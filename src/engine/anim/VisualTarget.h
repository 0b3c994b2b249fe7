#pragma once
#include <string>

#include "engine/core/Math.h"

namespace orvo {

class GameObject;

// The picture and colour an Animator or VideoPlayer drives on an object: those of its
// SpriteRenderer, or of its Image (or other canvas graphic, colour only), or of its TextMesh.
struct VisualTarget {
    std::string* sprite = nullptr;
    Color* color = nullptr;

    static VisualTarget of(GameObject& object);
};

} // namespace orvo
