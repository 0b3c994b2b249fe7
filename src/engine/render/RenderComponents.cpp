/*
 * Registers Camera and SpriteRenderer with the component registry, each under its class name as a
 * string.
 */
#include "engine/EngineComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace orvo {

void registerRenderComponents() {
    defineComponent<Camera>("Camera");
    defineComponent<SpriteRenderer>("SpriteRenderer");
}

} // namespace orvo
