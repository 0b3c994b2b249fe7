/*
 * Draws a scene into a memory surface through a software renderer, and can save that surface as a
 * PNG. The renderer writes into the surface's own pixels, so it is destroyed before the surface is
 * handed to the caller. Each failure is logged where it happens and comes back as null or false.
 */
#include "engine/platform/headless/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Debug.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CompactLayout.h"
#include "engine/ui/Readability.h"

namespace orvo {

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

SurfacePtr renderSceneToSurface(Scene& scene, int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Debug::logError("picture size " + std::to_string(width) + "x" + std::to_string(height) + " is out of range");
        return nullptr;
    }
    // Owned from here on, so the early return below frees it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        Debug::logError(std::string("cannot make a picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    if (!renderer) {
        Debug::logError(std::string("cannot draw into a picture: ") + SDL_GetError());
        return nullptr;
    }
    {
        // Laid out as a window of the picture's size shows it, and back for the screen after.
        const Letterbox picture = Letterbox::fit({static_cast<float>(width), static_cast<float>(height)});
        CompactLayout::fitScene(scene, picture.scale / Readability::density());
        // The block ends the drawer's life before the renderer it was given is destroyed.
        SdlRenderer drawer(renderer);
        drawer.render(scene);
        SDL_RenderPresent(renderer);
        // The scene is the caller's own, so the layout made for the picture must not stay on it.
        CompactLayout::fitScene(scene);
    }
    SDL_DestroyRenderer(renderer);
    return surface;
}

bool renderSceneToPng(Scene& scene, const std::string& path, int width, int height) {
    SurfacePtr surface = renderSceneToSurface(scene, width, height);
    if (!surface) return false;
    // IMG_SavePNG returns 0 on success.
    if (IMG_SavePNG(surface.get(), path.c_str()) != 0) {
        Debug::logError("cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace orvo
