/*
 * Turns an object's place in its parent chain into a world matrix, and a camera's matrix into the
 * map from world to reference pixels. Both worldToReference forms end in cameraMap, which takes
 * position and zoom but leaves out the camera's rotation and scale.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Canvas.h"

namespace orvo {
namespace {

Affine2 cameraMap(Vec2 position, float zoom, float referenceWidth) {
    // The rightmost factor acts first: at zoom 2, a point 10 units right of the camera lands 20
    // pixels right of the middle.
    return Affine2::translate({referenceWidth * 0.5f, Letterbox::kHeight * 0.5f}) * Affine2::scale({zoom, zoom}) *
           Affine2::translate({-position.x, -position.y});
}
} // namespace

void Camera::describe(Fields& f) {
    f.field("zoom", zoom);
    f.field("backgroundColor", backgroundColor);
}

Affine2 Camera::worldToReference(float referenceWidth) const {
    const Affine2 w = worldMatrix(gameObject());
    return cameraMap({w.tx, w.ty}, zoom, referenceWidth);
}

Camera* Camera::main(const Scene& scene) {
    for (Camera* c : scene.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Affine2 Camera::worldToReference(const Scene& scene, float referenceWidth) {
    const Camera* c = main(scene);
    return c ? c->worldToReference(referenceWidth) : cameraMap({}, 1.f, referenceWidth);
}

Affine2 worldMatrix(const GameObject& object) {
    Affine2 m;
    // Each parent multiplies from the left, so the object's own transform acts first.
    for (const GameObject* o = &object; o; o = o->parent())
        m = Affine2::trs({o->localPosition.x, o->localPosition.y}, o->localRotation.z,
                         {o->localScale.x, o->localScale.y}) *
            m;
    return m;
}

} // namespace orvo
