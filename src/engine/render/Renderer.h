#pragma once

namespace orvo {

class Scene;

// Draws one frame of a scene: the world through its camera, then every canvas letterboxed.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(Scene& scene) = 0;
};

} // namespace orvo
