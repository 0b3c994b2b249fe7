/*
 * Gives Fields a name for each public member of the sprite; a member added to the class needs its
 * own line here.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {
}

void SpriteRenderer::describe(Fields& f) {
    f.field("sprite", sprite);
    f.field("color", color);
    f.field("flipX", flipX);
    f.field("flipY", flipY);
    f.field("sortingOrder", sortingOrder);
    f.field("size", size);
    f.field("keepReady", keepReady);
}

} // namespace orvo
