#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/TextLayout.h"

struct SDL_Renderer;

namespace orvo {

class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
class TextMesh;
struct UiNode;

// Draws scenes with an SDL renderer: hardware in a window, software on a surface for pictures.
// The renderer is borrowed; it must outlive this object.
class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);

    // Clears the target and draws the scene; the caller presents.
    void render(Scene& scene) override;

    // The map from reference space (y up) to the target's pixels for the current output size.
    Affine2 referenceToScreen() const;
    const Letterbox& letterbox() const { return box_; }

private:
    struct WorldItem {
        int order;
        GameObject* object;
        Component* drawable;
    };

    void drawWorld(Scene& scene);
    void drawCanvas(GameObject& canvasObject);
    void drawSprite(const SpriteRenderer& sprite, const Affine2& toScreen);
    void drawImage(const Image& image, const UiNode& node, const Affine2& toScreen);
    void drawText(const Text& text, const UiNode& node, const Affine2& toScreen);
    void drawTextMesh(const TextMesh& mesh, const Affine2& toScreen);
    // Particles at their positions moved by shift, in the space of toScreen.
    void drawParticles(const ParticleSystem& system, const Affine2& toScreen, Vec2 shift);

    // Lays out and draws runs in a box of the given space, with an optional caret.
    void drawRuns(const std::vector<TextRun>& runs, const Rect& box, const TextLayoutOptions& options, int fontSize,
                  const Affine2& toScreen, int caretIndex, const std::string& plain);

    // A textured (or, without texture, plain) rectangle; uvMin/uvMax are picture fractions, v up.
    void quad(SDL_Texture* texture, const Affine2& toScreen, const Rect& rect, Color color, Vec2 uvMin = {0.f, 0.f},
              Vec2 uvMax = {1.f, 1.f});
    void triangles(SDL_Texture* texture, const Affine2& toScreen, const std::vector<FillVertex>& vertices, Color color);
    SDL_Texture* pictureFor(const std::string& sprite, const Affine2& toScreen, const Rect& rect, int& w, int& h);

    SDL_Renderer* renderer_;
    FontCache fonts_;
    TextureCache textures_;
    Letterbox box_;
    Affine2 toScreen_;
};

} // namespace orvo
