#pragma once
#include <memory>
#include <string>

struct SDL_Surface;

namespace orvo {

class Scene;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Draws one frame of the scene with SDL's software renderer, without a display, into an RGBA32
// picture of the given size. Null (with the reason logged) when SDL cannot make the picture.
SurfacePtr renderSceneToSurface(Scene& scene, int width = 1920, int height = 1080);

// The same frame written as a PNG file. False, with the reason logged, when it cannot be written.
bool renderSceneToPng(Scene& scene, const std::string& path, int width = 1920, int height = 1080);

} // namespace orvo
