#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FontCache.h"
#include "engine/render/FontSizeSteps.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayoutCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FillGeometry.h"
#include "engine/ui/Geometry.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace orvo {

class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
class TextMesh;
struct ScreenCopy;

// Draws scenes with an SDL renderer: hardware in a window, software on a surface for pictures.
// The renderer is borrowed; it must outlive this object.
//
// Rectangles that stay upright rectangles on screen are drawn as copies of whole pixels, from
// textures made at the size they are drawn. What is turned or sheared goes, in SDL's software
// renderer, through the texture cache's own transform, elsewhere through SDL's turned copies and
// triangles; radial fills are triangles everywhere.
class SdlRenderer : public Renderer {
public:
    // The pixels one frame wrote: blended with what was below them, or written over it. Blending
    // reads the target back for every pixel, which is what limits a frame drawn in software GL.
    struct DrawnPixels {
        std::int64_t blended = 0;
        std::int64_t overwritten = 0;
    };

    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;

    // Clears the target and draws the scene; the caller presents.
    void render(Scene& scene) override;

    // The map from reference space (y up) to the target's pixels for the current output size.
    Affine2 referenceToScreen() const;
    const Letterbox& letterbox() const { return box_; }
    const TextureCache& textures() const { return textures_; }
    // What the last frame drew over its clear: copies, fills and triangles within the letterbox,
    // each counted whole where they overlap (a turned copy by its box's area).
    const DrawnPixels& drawnPixels() const { return drawn_; }
    // The sprites the last frame took from the static layer (0 when it drew every sprite itself),
    // and how many times the layer has been drawn so far.
    std::size_t layeredSprites() const { return layered_; }
    std::int64_t layerDrawings() const { return layerDrawings_; }

private:
    struct WorldItem {
        int order;
        GameObject* object;
        Component* drawable;
    };
    // What decides how one sprite at the bottom of the world draws.
    struct LayerSprite {
        const SpriteRenderer* sprite = nullptr;
        std::string picture;
        Color color;
        bool flipX = false, flipY = false;
        Vec2 size;
        Affine2 toScreen;
        bool same(const LayerSprite& o) const;
    };
    // What the whole layer is drawn into and over.
    struct LayerFrame {
        int w = 0, h = 0;
        SDL_Rect clip{};
        bool covered = false;
        Color background;
        bool same(const LayerFrame& o) const;
    };

    // The world's drawables in drawing order, and the sprites kept ready while hidden.
    void collectWorld(Scene& scene);
    // The first world item to draw: everything below an opaque picture that covers the reference area
    // (with the sides it is continued to) is hidden. items_.size() when the world is empty; covered tells whether that item covers all.
    std::size_t firstShown(const Affine2& worldToScreen, bool& covered);
    void drawWorld(const Affine2& worldToScreen, std::size_t first);
    // The static layer, in SDL's software renderer: the sprites from `first` on that have stayed the
    // same for a while (a scenery and what lies still over it, with the background fill below them
    // when nothing covers it) drawn once into a texture, which each frame then copies without
    // blending until one of them changes. False when the frame draws them itself; else next is
    // the first world item left to draw.
    bool drawStaticLayer(const Affine2& worldToScreen, std::size_t first, const LayerFrame& frame, std::size_t& next);
    // How many sprites from `first` on have stayed the same long enough and are ready at their size.
    std::size_t settledSprites(const Affine2& worldToScreen, std::size_t first, const LayerFrame& frame);
    bool readyForLayer(const WorldItem& item, const Affine2& toScreen);
    bool composeLayer(std::size_t first, std::size_t count, const LayerFrame& frame);
    // The letterbox filled with the background colour.
    void drawBackground(const LayerFrame& frame);
    // Makes the pictures of hidden sprites marked keepReady ready at the size they would be drawn.
    void keepHiddenSpritesReady(const Affine2& worldToScreen);
    void drawCanvas(GameObject& canvasObject);
    // The engine's notices (Notice), over whatever the scene drew.
    void drawNotices();
    void drawSprite(const SpriteRenderer& sprite, const Affine2& toScreen);
    // On a screen wider than 16:9, a picture placed so that it spans the middle 16:9 of the view side
    // to side (a scenery) but not the whole view goes on past its sides as mirror images of itself:
    // the wider view gets no empty columns and nothing is stretched.
    bool continuesSides(const ScreenCopy& place) const;
    // Where the sprite's picture goes on screen as one copy; false when it is not drawn as one
    // (missing, turned or sheared).
    bool placeSprite(const SpriteRenderer& sprite, const Affine2& toScreen, ScreenCopy& place) const;
    void drawImage(const Image& image, const UiNode& node, const Affine2& toScreen);
    void drawText(const Text& text, const UiNode& node, const Affine2& toScreen);
    void drawTextMesh(const TextMesh& mesh, const Affine2& toScreen);
    // Particles at their positions moved by shift, in the space of toScreen.
    void drawParticles(const ParticleSystem& system, const Affine2& toScreen, Vec2 shift);

    // Lays out and draws runs in a box of the given space, with an optional caret. owner is the
    // component the text belongs to.
    void drawRuns(const void* owner, const std::vector<TextRun>& runs, const Rect& box,
                  const TextLayoutOptions& options, int fontSize, const Affine2& toScreen, int caretIndex,
                  const std::string& plain);

    // The named picture stretched over whole, of which the part between uvMin and uvMax (fractions,
    // v up; reversed to mirror) shows in the rectangle part.
    void drawPicture(const std::string& name, const Affine2& toScreen, const Rect& whole, const Rect& part,
                     Vec2 uvMin, Vec2 uvMax, Color color);
    // A texture that is not mirrored in the cache (a string), over the rectangle.
    void drawTexture(const TextureCache::Entry& texture, const Affine2& toScreen, const Rect& rect, Color color);
    // The texture between uvMin and uvMax over the rectangle as toScreen maps it, at any angle.
    void drawMapped(const TextureCache::Entry& texture, const Affine2& toScreen, const Rect& rect, Vec2 uvMin,
                    Vec2 uvMax, Color color);
    // A plain rectangle of the colour.
    void fill(const Affine2& toScreen, const Rect& rect, Color color);
    // mirrored: the texture was mirrored when made, as the copy asks.
    void copy(const TextureCache::Entry& texture, const ScreenCopy& place, Color color, bool mirrored);
    // A copy of the source pixel for pixel into dst: its opaque core overwrites, the rest of what
    // shows blends around it, and its transparent margins are left out.
    void copyInParts(const TextureCache::Prepared& p, const SDL_Rect& dst);
    // The rectangle as two triangles, for maps that shear it. opaque: the texture has no
    // transparent pixel (or there is none and the colour alone decides).
    void quadTriangles(SDL_Texture* texture, bool opaque, const Affine2& toScreen, const Rect& rect, Color color,
                       Vec2 uvMin, Vec2 uvMax);
    void triangles(SDL_Texture* texture, bool opaque, const Affine2& toScreen, const std::vector<FillVertex>& vertices,
                   Color color);
    // vertices_ drawn; opaque: nothing in them lets what is below show through.
    void drawVertices(SDL_Texture* texture, bool opaque);
    // Counts a box of the target as written, clipped to the letterbox.
    void countBox(const SDL_Rect& box, bool blended);

    SDL_Renderer* renderer_;
    FontCache fonts_;
    FontSizeSteps fontSizes_;
    TextureCache textures_;
    TextLayoutCache layouts_;
    Letterbox box_;
    Affine2 toScreen_;
    int clip_[4] = {0, 0, 0, 0};  // the reference area's pixels: x, y, w, h
    DrawnPixels drawn_;
    // Kept between frames so a frame does not allocate them anew.
    std::vector<WorldItem> items_;
    std::vector<std::pair<GameObject*, const SpriteRenderer*>> hiddenKept_;
    std::vector<UiNode> nodes_;
    std::vector<SDL_Vertex> vertices_;
    // The static layer: the sprites seen at the bottom of the world and for how many frames each has
    // stayed as it is, the texture drawn from them and what it holds.
    std::vector<LayerSprite> watched_, seen_;
    std::vector<int> stillFor_, seenStill_;
    LayerFrame watchedFrame_;
    SDL_Texture* layer_ = nullptr;
    std::vector<LayerSprite> layerHolds_;
    LayerFrame layerFrame_;
    bool layerCurrent_ = false;
    std::size_t layered_ = 0;
    std::int64_t layerDrawings_ = 0;
};

} // namespace orvo
