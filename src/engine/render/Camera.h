#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Geometry.h"

namespace orvo {

class GameObject;
class Scene;

// Looks at the world from its object's position. One world unit is one reference pixel at zoom 1,
// the camera's position lands on the middle of the 1920x1080 reference area, y up.
class Camera : public Component {
public:
    float zoom = 1.f;
    Color backgroundColor = Color::rgba(0, 0, 0);

    void describe(Fields& f) override;

    Affine2 worldToReference() const;
    // The scene's first active camera; null when it has none.
    static Camera* main(const Scene& scene);
    // Through the main camera, or a camera at the origin at zoom 1 when there is none.
    static Affine2 worldToReference(const Scene& scene);
};

// The map from an object's own space to world space: position, z rotation and scale of the
// object and every parent.
Affine2 worldMatrix(const GameObject& object);

} // namespace orvo
