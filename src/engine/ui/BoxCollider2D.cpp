/*
 * Tests a world point against a box by carrying the point into the object's own space, so rotation
 * and scale need no handling of their own, and reads the drawing order from whichever component
 * draws the object.
 */
#include "engine/ui/BoxCollider2D.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/TextMesh.h"

namespace orvo {
namespace {
}

void BoxCollider2D::describe(Fields& f) {
    f.field("size", size);
    f.field("offset", offset);
    f.field("onTap", onTap);
}

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
    Affine2 inverse;
    // A matrix without an inverse, as after a zero scale, leaves no area to hit.
    if (!worldMatrix(gameObject()).invert(inverse)) return false;
    const Vec2 p = inverse.apply(world);
    const Rect box{offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, size.x, size.y};
    return box.contains(p);
}

int BoxCollider2D::sortingOrder() const {
    if (auto* s = getComponent<SpriteRenderer>()) return s->sortingOrder;
    if (auto* t = getComponent<TextMesh>()) return t->sortingOrder;
    return 0;
}

} // namespace orvo
