/*
 * Finds what to drive on an object by trying component types in a fixed order. The returned
 * pointers reach into the component found, so they are valid only while it lives.
 */
#include "engine/anim/VisualTarget.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextMesh.h"

namespace orvo {

VisualTarget VisualTarget::of(GameObject& object) {
    if (auto* s = object.getComponent<SpriteRenderer>()) return {&s->sprite, &s->color};
    // Asked before Graphic, which would yield the colour without the picture.
    if (auto* i = object.getComponent<Image>()) return {&i->sprite, &i->color};
    if (auto* g = object.getComponent<Graphic>()) return {nullptr, &g->color};
    if (auto* t = object.getComponent<TextMesh>()) return {nullptr, &t->color};
    return {};
}

} // namespace orvo
