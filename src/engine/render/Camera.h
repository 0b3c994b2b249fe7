#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Geometry.h"

namespace orvo {

class GameObject;
class Scene;

// Looks at the world from its object's position. One world unit is one reference pixel at zoom 1,
// the camera's position lands on the middle of the reference area, y up: a screen wider than 16:9
// sees more of the world to the sides.
class Camera : public Component {
public:
    float zoom = 1.f;
    Color backgroundColor = Color::rgba(0, 0, 0);

    void describe(Fields& f) override;

    // Into a reference area of the given width (Letterbox::width); by default the input screen's.
    Affine2 worldToReference(float referenceWidth = Canvas::referenceRect().w) const;
    // The scene's first active camera; null when it has none.
    static Camera* main(const Scene& scene);
    // Through the main camera, or a camera at the origin at zoom 1 when there is none.
    static Affine2 worldToReference(const Scene& scene, float referenceWidth = Canvas::referenceRect().w);
};

// The map from an object's own space to world space: position, z rotation and scale of the
// object and every parent.
Affine2 worldMatrix(const GameObject& object);

} // namespace orvo
