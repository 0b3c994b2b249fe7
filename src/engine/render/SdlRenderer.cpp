/*
 * Draws a frame in a letterbox: the sorted world first, then the canvases, then the notices on
 * top. render() begins by setting box_, toScreen_ and clip_, which the later steps read, so none
 * of them works before it. Pictures and text come from textures_ at the pixel size they are drawn
 * at, and placeOnScreen() decides whether a rectangle becomes a plain copy, a turned copy or
 * triangles. In software, sprites at the bottom that have stood still are kept in one texture,
 * layer_, and copied at once. drawn_ sums the pixels overwritten and blended in the frame.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Notice.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenCopy.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Picture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Readability.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"

namespace orvo {
namespace {

// Channels are clamped to 0..1 and rounded to the nearest byte, so 0.5 becomes 128. Code that asks
// whether a colour is invisible or opaque tests this byte, not the float: an alpha of 0.001 counts
// as 0 and one of 0.999 as 255.
SDL_Color toSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The v of uv runs up and SDL's texture rows run down, hence 1 - v: v = 0 is the texture's bottom
// row.
SDL_Vertex vertex(const Affine2& m, Vec2 p, Vec2 uv, SDL_Color c) {
    const Vec2 s = m.apply(p);
    return {{s.x, s.y}, c, {uv.x, 1.f - uv.y}};
}

// The area the triangles cover on screen, in pixels.
std::int64_t trianglePixels(const std::vector<SDL_Vertex>& v) {
    double area = 0.0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const SDL_FPoint a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        // Half the cross product of two sides is the triangle's area. Its sign follows the
        // winding, so without fabs mirrored triangles would cancel others out. Unlike countBox(),
        // this does not cut the area to the clip.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
    }
    return std::llround(area);
}

// Effects draw with the sprite or text of their own object, else at order 0.
int sortingOrderOf(const GameObject& o) {
    // The first component found decides: a particle system beside a sprite of order 5 gets 5, and
    // its own sortingOrder counts when the object has neither sprite nor text.
    if (auto* s = o.getComponent<SpriteRenderer>()) return s->sortingOrder;
    if (auto* t = o.getComponent<TextMesh>()) return t->sortingOrder;
    if (auto* p = o.getComponent<ParticleSystem>()) return p->sortingOrder;
    return 0;
}

float alignmentColumn(TextAnchor a) {
    // Relies on TextAnchor listing its values row by row, three columns to a row from left to
    // right: value 4 is column 1 and gives 0.5. Reordering the enum would move the caret of empty
    // lines.
    const int column = static_cast<int>(a) % 3;
    return column == 0 ? 0.f : column == 1 ? 0.5f : 1.f;
}

// Pixels of a texture between two fractions of its side, at least one.
void span(float from, float to, int side, int& start, int& length) {
    // The start stays one short of the side so that a pixel is left for the end. From 0.5 to 0.5
    // of 100 pixels gives start 50 and length 1, as an empty source would draw nothing. The side
    // must be at least 1.
    start = std::clamp(static_cast<int>(std::lround(from * static_cast<float>(side))), 0, std::max(0, side - 1));
    const int end = std::clamp(static_cast<int>(std::lround(to * static_cast<float>(side))), start + 1, side);
    length = end - start;
}

// The sprite's rectangle in its own space and the part of the picture it shows, mirrored as asked.
bool spriteRect(const SpriteRenderer& sprite, Rect& rect, Vec2& uvMin, Vec2& uvMax) {
    if (sprite.sprite.empty()) return false;
    const Picture* picture = Resources::picture(sprite.sprite);
    if (!picture || picture->width() <= 0) return false;
    // An axis with no positive size takes the picture's own, each axis by itself: size (0, 50)
    // with a 200 by 100 picture gives 200 by 50. The rectangle is centred on the object's origin,
    // here from (-100, -25).
    const Vec2 size{sprite.size.x > 0.f ? sprite.size.x : static_cast<float>(picture->width()),
                    sprite.size.y > 0.f ? sprite.size.y : static_cast<float>(picture->height())};
    rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    // Mirroring is expressed by swapping the ends of the range; placeOnScreen() reads a reversed
    // pair as a flip.
    uvMin = {sprite.flipX ? 1.f : 0.f, sprite.flipY ? 1.f : 0.f};
    uvMax = {sprite.flipX ? 0.f : 1.f, sprite.flipY ? 0.f : 1.f};
    return true;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer) {}

// The layer belongs to this object, while renderer_ is borrowed and left alone. SDL frees a
// renderer's textures along with it, so this object has to go before the SDL_Renderer does.
SdlRenderer::~SdlRenderer() {
    if (layer_) SDL_DestroyTexture(layer_);
}

Affine2 SdlRenderer::referenceToScreen() const {
    // Reference y runs up and screen y down, so y is negated and then moved down by the
    // letterbox's height. With scale 2 and offset (10, 20), the reference point (5, kHeight) lands
    // on pixel (20, 20), and y = 0 lands on the bottom edge.
    return {box_.scale, 0.f, 0.f, -box_.scale, box_.offset.x, box_.offset.y + Letterbox::kHeight * box_.scale};
}

void SdlRenderer::render(Scene& scene) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::fit({static_cast<float>(w), static_cast<float>(h)});
    // A window's pixels per point (the page's density in the browser) set the least readable size.
    int pointsW = 0, pointsH = 0;
    if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) SDL_GetWindowSize(window, &pointsW, &pointsH);
    // 1440 output pixels over a window 720 points high give a density of 2. Without a window, or
    // with one of no height, pointsH stays 0 and the density set before remains.
    if (pointsH > 0) Readability::setDensity(static_cast<float>(h) / static_cast<float>(pointsH));
    toScreen_ = referenceToScreen();
    textures_.nextFrame();
    layouts_.nextFrame();
    fontSizes_.nextFrame();
    fonts_.trim();
    // The pixel counts start again here, so they describe a single frame.
    drawn_ = {};

    const Rect v = box_.viewport();
    const SDL_Rect clip{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                        static_cast<int>(std::lround(v.w)), static_cast<int>(std::lround(v.h))};
    // The clip is lifted because the bars lie outside the letterbox, where a fill would be cut
    // away. Blending is off so that the black replaces what the last frame left there.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (textures_.software()) {
        // Only the bars beside the letterbox: the background covers the rest, and in software
        // clearing a whole large picture costs about as much as drawing one.
        const SDL_Rect bars[4] = {{0, 0, w, clip.y},
                                  {0, clip.y + clip.h, w, h - clip.y - clip.h},
                                  {0, clip.y, clip.x, clip.h},
                                  {clip.x + clip.w, clip.y, w - clip.x - clip.w, clip.h}};
        // In a 1000 by 600 output with the letterbox at x = 100 and 800 wide, the top and bottom
        // bars have height 0 and are skipped; the side bars are 100 by 600 each.
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    } else {
        SDL_RenderClear(renderer_);
    }
    SDL_RenderSetClipRect(renderer_, &clip);
    // The same rectangle as SDL's clip, kept for our own tests of what is covered, what can be
    // skipped and what is counted. It has to be set before firstShown(), which compares sprites
    // with it.
    clip_[0] = clip.x;
    clip_[1] = clip.y;
    clip_[2] = clip.w;
    clip_[3] = clip.h;
    const Camera* camera = Camera::main(scene);
    const Affine2 worldToScreen = toScreen_ * Camera::worldToReference(scene, box_.width);
    collectWorld(scene);
    // Covered starts false and is filled in by firstShown() on the next line. Without a camera the
    // background is black.
    LayerFrame frame{w, h, clip, false, camera ? camera->backgroundColor : Color::rgba(0, 0, 0)};
    const std::size_t first = firstShown(worldToScreen, frame.covered);
    // Items before first are hidden, and those from first up to next are already on screen through
    // the layer. If the layer was not used, next stays at first and the background is painted
    // here, unless an opaque sprite covers it; a layer brings its own background.
    std::size_t next = first;
    if (!drawStaticLayer(worldToScreen, first, frame, next)) {
        if (!frame.covered) drawBackground(frame);
    }
    drawWorld(worldToScreen, next);
    keepHiddenSpritesReady(worldToScreen);
    // Canvases come after the world and notices after the canvases, since what is drawn later lies
    // on top.
    for (Canvas* c : UiLayout::canvases(scene)) drawCanvas(c->gameObject());
    drawNotices();
    // Lifted again so that whatever the caller draws next is not cut to the letterbox.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// A dark band along the top of the letterbox, one centred line per notice.
void SdlRenderer::drawNotices() {
    const std::vector<std::string> lines = Notice::lines();
    if (lines.empty()) return;
    constexpr int kFontSize = 36;
    constexpr float kLine = 52.f, kMargin = 14.f;
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    // Two notices make a band 2 * 52 + 2 * 14 = 132 units high. Reference y runs up, so the band
    // starts at kHeight minus that height to touch the top edge.
    const float height = kLine * static_cast<float>(lines.size()) + 2.f * kMargin;
    const Rect band{0.f, Letterbox::kHeight - height, box_.width, height};
    fill(toScreen_, band, Color::rgba(24, 24, 28, 230));
    TextLayoutOptions o;
    o.boxWidth = band.w - 2.f * kMargin;
    o.boxHeight = band.h - 2.f * kMargin;
    o.alignment = TextAnchor::MiddleCenter;
    const Rect box{band.x + kMargin, band.y + kMargin, o.boxWidth, o.boxHeight};
    // The notices have no text object, so this renderer itself is the owner under which their font
    // size is remembered. A caret index of -1 means no caret, so the plain text can stay empty.
    drawRuns(this, {TextRun{joined, Color::rgba(255, 236, 160)}}, box, o, Readability::readableFontSize(kFontSize, box_.scale),
             toScreen_, -1, "");
}

void SdlRenderer::collectWorld(Scene& scene) {
    // The items hold bare pointers into the scene, so both lists are rebuilt every frame and must
    // not be used once the scene has changed.
    items_.clear();
    hiddenKept_.clear();
    for (auto& r : scene.roots())
        r->visit([&](GameObject& o) {
            // Objects with a canvas root are left to drawCanvas(); taking them here as well would
            // draw them twice.
            if (UiLayout::canvasRoot(o)) return;
            if (!o.activeInHierarchy()) {
                // A hidden object draws nothing, but its sprites marked keepReady are noted for
                // keepHiddenSpritesReady(). A sprite that is itself disabled is not noted.
                for (auto& c : o.components())
                    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()); s && s->keepReady && s->enabled())
                        hiddenKept_.emplace_back(&o, s);
                return;
            }
            for (auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                // Items are made per component, so an object with a sprite and a particle system
                // gives two, which share the sprite's order.
                if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) items_.push_back({s->sortingOrder, &o, s});
                else if (auto* t = dynamic_cast<TextMesh*>(c.get())) items_.push_back({t->sortingOrder, &o, t});
                else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) items_.push_back({sortingOrderOf(o), &o, p});
            }
        });
    // The sort must be stable: items of equal order keep the order of the visit, which decides who
    // lies on top. It also keeps their places from frame to frame, on which settledSprites()
    // relies when it compares by index.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
}

std::size_t SdlRenderer::firstShown(const Affine2& worldToScreen, bool& covered) {
    covered = false;
    // Goes from the topmost item down and stops at the first opaque sprite that fills the clip, as
    // nothing beneath it can be seen. With ten items and such a sprite at index 6, items 0 to 5
    // are skipped. The loop's form lets the unsigned index reach 0 without wrapping.
    for (std::size_t i = items_.size(); i-- > 0;) {
        const auto* s = dynamic_cast<const SpriteRenderer*>(items_[i].drawable);
        ScreenCopy place;
        if (!s || toSdl(s->color).a != 255 || !placeSprite(*s, worldToScreen * worldMatrix(*items_[i].object), place))
            continue;
        const bool whole = place.u0 == 0.f && place.v0 == 0.f && place.u1 == 1.f && place.v1 == 1.f;
        // A sprite that stops short of the sides still counts when drawSprite() will fill the
        // remaining columns with mirrored copies.
        const bool across = continuesSides(place) || (place.x <= clip_[0] && place.x + place.w >= clip_[0] + clip_[2]);
        if (!whole || !across || place.y > clip_[1] || place.y + place.h < clip_[1] + clip_[3]) continue;
        // The cache is asked last, after the tests that need no texture, so pictures that could
        // not cover the screen are not requested here.
        if (textures_.picture(s->sprite, place.w, place.h, place.flipX, place.flipY).opaque) {
            covered = true;
            return i;
        }
    }
    // Nothing covers the clip: all items are drawn, and covered is still false, so a background is
    // needed.
    return 0;
}

void SdlRenderer::drawWorld(const Affine2& worldToScreen, std::size_t first) {
    for (std::size_t i = first; i < items_.size(); ++i) {
        const WorldItem& item = items_[i];
        // This matrix takes the object's own space to the screen and serves sprites and texts.
        // Particle positions are already in world space, so particle systems get worldToScreen;
        // using m would apply the object's transform twice.
        const Affine2 m = worldToScreen * worldMatrix(*item.object);
        if (auto* s = dynamic_cast<SpriteRenderer*>(item.drawable)) drawSprite(*s, m);
        else if (auto* t = dynamic_cast<TextMesh*>(item.drawable)) drawTextMesh(*t, m);
        else if (auto* p = dynamic_cast<ParticleSystem*>(item.drawable)) drawParticles(*p, worldToScreen, {});
    }
}

// Compared exactly, without tolerance, so the smallest movement counts as a change. The sprite
// pointer is compared but not followed, because a record from an earlier frame may outlast its
// component.
bool SdlRenderer::LayerSprite::same(const LayerSprite& o) const {
    const Affine2& m = toScreen;
    const Affine2& n = o.toScreen;
    return sprite == o.sprite && picture == o.picture && color == o.color && flipX == o.flipX && flipY == o.flipY &&
           size == o.size && m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

// The background colour matters only where it shows; under a covering sprite a camera may change
// it without the layer being drawn again.
bool SdlRenderer::LayerFrame::same(const LayerFrame& o) const {
    return w == o.w && h == o.h && clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
           clip.h == o.clip.h && covered == o.covered && (covered || background == o.background);
}

// Alpha is forced to 255 with blending off, so a half transparent background colour still replaces
// everything in the clip. Used both on the screen and inside the layer.
void SdlRenderer::drawBackground(const LayerFrame& frame) {
    const SDL_Color bg = toSdl(frame.background);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &frame.clip);
    countBox(frame.clip, false);
}

bool SdlRenderer::drawStaticLayer(const Affine2& worldToScreen, std::size_t first, const LayerFrame& frame,
                                  std::size_t& next) {
    layered_ = 0;
    // On the GPU blending costs next to nothing, and a texture to draw into may be missing.
    if (!textures_.software()) return false;
    const std::size_t count = settledSprites(worldToScreen, first, frame);
    if (count == 0) return false;
    // The layer can be used as it is when the frame, the number of sprites and every sprite match
    // what was drawn into it. One more sprite settling changes the count and causes a new drawing.
    // watched_ holds this frame's records, as settledSprites() has just run.
    bool current = layerCurrent_ && layerFrame_.same(frame) && layerHolds_.size() == count;
    for (std::size_t i = 0; current && i < count; ++i) current = layerHolds_[i].same(watched_[i]);
    // On failure nothing has been shown and next is untouched, so the caller draws the background
    // and the sprites one by one.
    if (!current && !composeLayer(first, count, frame)) return false;
    // The layer already contains the background or a covering sprite, so it replaces the clip
    // outright. It is as large as the output, which is why source and target are the same
    // rectangle.
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, layer_, &frame.clip, &frame.clip);
    countBox(frame.clip, false);
    layered_ = count;
    next = first + count;
    return true;
}

std::size_t SdlRenderer::settledSprites(const Affine2& worldToScreen, std::size_t first, const LayerFrame& frame) {
    // Still this many frames: past the texture cache's settling of a size, and not a pose held a moment.
    constexpr int kStillFrames = 30;
    seen_.clear();
    seenStill_.clear();
    for (std::size_t i = first; i < items_.size(); ++i) {
        const auto* s = dynamic_cast<const SpriteRenderer*>(items_[i].drawable);
        // The layer lies beneath everything else, so it can take only an unbroken run of sprites
        // from the bottom; a text or particle system ends it.
        if (!s) break;
        seen_.push_back({s, s->sprite, s->color, s->flipX, s->flipY, s->size, worldToScreen * worldMatrix(*items_[i].object)});
        const std::size_t k = seen_.size() - 1;
        // Compared with the record at the same index in the last frame. A sprite inserted low in
        // the list shifts those above it, and their counts start again.
        const bool still = watchedFrame_.same(frame) && k < watched_.size() && watched_[k].same(seen_[k]);
        // A sprite first seen gets 0 and gains one per unchanged frame, reaching 30 on its 31st.
        // The cap keeps the count from growing without end.
        seenStill_.push_back(still ? std::min(stillFor_[k] + 1, kStillFrames) : 0);
    }
    // This frame's records become the ones to compare with next time. Swapping keeps the memory of
    // both lists for reuse.
    std::swap(watched_, seen_);
    std::swap(stillFor_, seenStill_);
    watchedFrame_ = frame;
    std::size_t count = 0;
    // The run ends at the first sprite that moved or is not ready, even if those above it are
    // still: with 0 to 4 settled and 5 moving, the count is 5. Taking a later one would put it
    // under sprite 5.
    while (count < watched_.size() && stillFor_[count] >= kStillFrames &&
           readyForLayer(items_[first + count], watched_[count].toScreen))
        ++count;
    return count;
}

bool SdlRenderer::readyForLayer(const WorldItem& item, const Affine2& toScreen) {
    // Only whole upright copies of pictures already made at their size: a stand-in drawn into the
    // layer would stay there.
    const auto& sprite = static_cast<const SpriteRenderer&>(*item.drawable);
    // The cast above holds because settledSprites() records sprites only, at the same offsets from
    // first. placeSprite() refuses turned and empty boxes.
    ScreenCopy place;
    if (toSdl(sprite.color).a == 0 || !placeSprite(sprite, toScreen, place)) return false;
    if (!textures_.isReady(sprite.sprite, place.w, place.h, place.flipX, place.flipY)) return false;
    // The side copies alternate between the picture and its mirror image, so both must be ready.
    return !continuesSides(place) || textures_.isReady(sprite.sprite, place.w, place.h, !place.flipX, place.flipY);
}

bool SdlRenderer::composeLayer(std::size_t first, std::size_t count, const LayerFrame& frame) {
    // Cleared first, so that leaving early cannot let an old or half drawn layer pass as current.
    layerCurrent_ = false;
    // In the format of what is drawn on (the caller may draw into a texture of its own), so what
    // blends in the layer comes out as it would there.
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    // This format stays when there is neither a render target nor a window to ask.
    Uint32 format = SDL_PIXELFORMAT_RGBA32;
    if (screen) SDL_QueryTexture(screen, &format, nullptr, nullptr, nullptr);
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer_)) format = SDL_GetWindowPixelFormat(window);
    Uint32 had = 0;
    int w = 0, h = 0;
    // A layer of another format or size, after a resize for example, is replaced, as is one that
    // can no longer be queried.
    if (layer_ && (SDL_QueryTexture(layer_, &had, nullptr, &w, &h) != 0 || had != format || w != frame.w || h != frame.h)) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
    }
    if (!layer_) layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, frame.w, frame.h);
    if (!layer_ || SDL_SetRenderTarget(renderer_, layer_) != 0) return false;
    // Switching to a texture drops SDL's clip, so it is set here and again after switching back;
    // otherwise the rest of the frame could spill over the bars.
    SDL_RenderSetClipRect(renderer_, &frame.clip);
    // Read before and after the drawing: if the number changed, a picture was postponed in
    // between, and the layer serves for this frame only.
    const int heldBack = textures_.picturesHeldBack();
    if (!frame.covered) drawBackground(frame);
    // Drawn in item order with the matrices just recorded, so the layer holds exactly what
    // layerHolds_ says it does.
    for (std::size_t i = first; i < first + count; ++i)
        drawSprite(static_cast<const SpriteRenderer&>(*items_[i].drawable), watched_[i - first].toScreen);
    SDL_SetRenderTarget(renderer_, screen);
    SDL_RenderSetClipRect(renderer_, &frame.clip);
    // Copied rather than moved, because the next frame still compares its sprites with watched_.
    layerHolds_.assign(watched_.begin(), watched_.begin() + static_cast<std::ptrdiff_t>(count));
    layerFrame_ = frame;
    // Something left for a later frame is drawn into the layer again then.
    layerCurrent_ = textures_.picturesHeldBack() == heldBack;
    ++layerDrawings_;
    return true;
}

// Goes through the same placement as real drawing, so the size and mirroring prepared are those
// the sprite would need if it were shown now. Its mirror image is prepared too when side copies
// would be drawn.
void SdlRenderer::keepHiddenSpritesReady(const Affine2& worldToScreen) {
    for (const auto& [object, sprite] : hiddenKept_) {
        ScreenCopy place;
        if (!placeSprite(*sprite, worldToScreen * worldMatrix(*object), place)) continue;
        textures_.keepReady(sprite->sprite, place.w, place.h, place.flipX, place.flipY);
        if (continuesSides(place)) textures_.keepReady(sprite->sprite, place.w, place.h, !place.flipX, place.flipY);
    }
}

void SdlRenderer::drawCanvas(GameObject& canvasObject) {
    nodes_.clear();
    UiLayout::collect(canvasObject, nodes_, box_.area());
    for (const UiNode& n : nodes_) {
        // The node's space goes to the canvas and from there to the screen. Nodes are drawn in the
        // order collect() gives them, and an object's components in their own order, the later
        // over the earlier.
        const Affine2 m = toScreen_ * n.toCanvas;
        for (auto& c : n.object->components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<Image*>(c.get())) drawImage(*image, n, m);
            else if (auto* text = dynamic_cast<Text*>(c.get())) drawText(*text, n, m);
            else if (auto* p = dynamic_cast<ParticleSystem*>(c.get()))
                drawParticles(*p, m, {-p->origin().x, -p->origin().y});  // measured from the object, placed by the canvas
        }
    }
}

void SdlRenderer::drawSprite(const SpriteRenderer& sprite, const Affine2& toScreen) {
    Rect rect;
    Vec2 uvMin, uvMax;
    if (!spriteRect(sprite, rect, uvMin, uvMax)) return;
    drawPicture(sprite.sprite, toScreen, rect, rect, uvMin, uvMax, sprite.color);
    ScreenCopy place;
    // The rest is for pictures that span the middle of a wide letterbox but leave columns at its
    // sides; for others the one copy above is enough.
    if (!placeOnScreen(toScreen, rect, uvMin, uvMax, place) || !continuesSides(place)) return;
    // Copies side by side, every other one mirrored, so each meets its neighbour with the same pixels.
    const Vec2 mirroredMin{uvMax.x, uvMin.y}, mirroredMax{uvMin.x, uvMax.y};
    for (const int side : {-1, 1})
        for (int k = 1;; ++k) {
            // Shifted by the rounded width in whole pixels, so neighbours meet without gap or
            // overlap. With the picture at x = 100, 800 wide, in a clip from 0 to 1000, the first
            // left copy spans -700 to 100 and the second would end at -700, so the loop stops.
            // continuesSides() has made sure the width is positive; with 0 the loop might not end.
            const int shift = side * k * place.w;
            if (place.x + shift + place.w <= clip_[0] || place.x + shift >= clip_[0] + clip_[2]) break;
            const bool mirrored = k % 2 == 1;
            // The shift stands on the left of the product, so it is applied last, in screen
            // pixels, whatever the sprite's own scale.
            drawPicture(sprite.sprite, Affine2::translate({static_cast<float>(shift), 0.f}) * toScreen, rect, rect,
                        mirrored ? mirroredMin : uvMin, mirrored ? mirroredMax : uvMax, sprite.color);
        }
}

bool SdlRenderer::continuesSides(const ScreenCopy& place) const {
    if (box_.width <= Letterbox::kWidth || place.angle != 0.f || place.w <= 0 || place.h <= 0) return false;
    // The middle is a strip of the standard width, centred in the wider box: at scale 1 and offset
    // 0, a box 200 units wider has its middle start at 100. A picture starting at 101 still
    // passes.
    const float middleLeft = box_.offset.x + (box_.width - Letterbox::kWidth) * 0.5f * box_.scale;
    const float middleRight = middleLeft + Letterbox::kWidth * box_.scale;
    // Place and width are rounded one by one, so the right edge may miss the middle's by a pixel.
    const bool spansMiddle = static_cast<float>(place.x) <= middleLeft + 1.f &&
                             static_cast<float>(place.x + place.w) >= middleRight - 1.f;
    // A picture that already reaches both sides of the clip needs no copies.
    const bool leavesColumns = place.x > clip_[0] || place.x + place.w < clip_[0] + clip_[2];
    return spansMiddle && leavesColumns;
}

bool SdlRenderer::placeSprite(const SpriteRenderer& sprite, const Affine2& toScreen, ScreenCopy& place) const {
    Rect rect;
    Vec2 uvMin, uvMax;
    // A half turn still passes, since placeOnScreen() reports it as angle 0 with flips. An empty
    // box also comes back as placed, so it is ruled out separately.
    return spriteRect(sprite, rect, uvMin, uvMax) && placeOnScreen(toScreen, rect, uvMin, uvMax, place) &&
           place.angle == 0.f && !place.empty();
}

void SdlRenderer::drawImage(const Image& image, const UiNode& node, const Affine2& toScreen) {
    Rect rect = node.rect;
    Rect whole = rect;  // what the whole picture spans: more than rect when it covers it
    const Picture* picture = nullptr;
    if (!image.sprite.empty()) {
        picture = Resources::picture(image.sprite);
        if (!picture || picture->width() <= 0) return;  // missing pictures are reported by name when first asked for
        const int w = picture->width(), h = picture->height();
        // The size tests protect the divisions below; a rectangle or picture without size keeps
        // its shape.
        if ((image.preserveAspect || image.coverAspect) && h > 0 && rect.w > 0.f && rect.h > 0.f) {
            const float aspect = static_cast<float>(w) / static_cast<float>(h);
            const Vec2 c = rect.center();
            const Rect byHeight{c.x - rect.h * aspect * 0.5f, rect.y, rect.h * aspect, rect.h};
            const Rect byWidth{rect.x, c.y - rect.w / aspect * 0.5f, rect.w, rect.w / aspect};
            const float shape = rect.w / rect.h;
            // Preserving fits the picture inside: a square picture in a 200 by 100 rectangle
            // becomes 100 by 100, centred. Covering spreads it over 200 by 200 while rect stays as
            // the part shown. Preserving wins if both are set, and covering applies only to a full
            // image.
            if (image.preserveAspect) rect = whole = shape > aspect ? byHeight : byWidth;
            else if (image.fillAmount >= 1.f && shape != aspect) whole = shape > aspect ? byWidth : byHeight;
        }
    }
    const Color color = image.drawnColor();
    if (image.fillAmount >= 1.f) {
        if (!picture) {
            fill(toScreen, rect, color);
        } else if (whole == rect) {
            drawPicture(image.sprite, toScreen, rect, rect, {0.f, 0.f}, {1.f, 1.f}, color);
        } else {
            // The part of the spread picture that lies inside rect, as fractions. In the 200 by
            // 100 example, whole starts 50 below rect, so v runs from 50 / 200 = 0.25 to 0.75 and
            // u from 0 to 1.
            const Vec2 uvMin{(rect.x - whole.x) / whole.w, (rect.y - whole.y) / whole.h};
            const Vec2 uvMax{(rect.x + rect.w - whole.x) / whole.w, (rect.y + rect.h - whole.y) / whole.h};
            drawPicture(image.sprite, toScreen, whole, rect, uvMin, uvMax, color);
        }
        return;
    }
    const std::vector<FillVertex> shown =
        fillTriangles(rect, image.fillMethod, image.fillAmount, image.fillOrigin, image.fillClockwise);
    // Six points are two triangles, and outside Radial360 they form an upright rectangle, which
    // can be copied without triangles.
    if (image.fillMethod != FillMethod::Radial360 && shown.size() == 6) {
        // A bar's fill is one rectangle: its first triangle runs from the low corner to the high one.
        const Vec2 low = shown[0].position, high = shown[2].position;
        const Rect part{low.x, low.y, high.x - low.x, high.y - low.y};
        // rect is passed as the whole and part as the piece, so the texture is made for the full
        // bar and not for its filled length.
        if (picture) drawPicture(image.sprite, toScreen, rect, part, shown[0].uv, shown[2].uv, color);
        else fill(toScreen, part, color);
        return;
    }
    TextureCache::Entry e;
    if (picture) {
        const float scale = toScreen.uniformScale();
        // Other fills are drawn as triangles with one texture of the full rectangle's screen size,
        // rounded up.
        e = textures_.picture(image.sprite, static_cast<int>(std::ceil(std::fabs(rect.w) * scale)),
                              static_cast<int>(std::ceil(std::fabs(rect.h) * scale)));
        if (!e.texture) return;
    }
    // Without a picture the texture is null and the triangles take the flat colour, whose alpha
    // then decides whether they are opaque.
    triangles(e.texture, !picture || e.opaque, toScreen, shown, color);
}

void SdlRenderer::drawText(const Text& text, const UiNode& node, const Affine2& toScreen) {
    TextLayoutOptions o;
    o.boxWidth = node.rect.w;
    o.boxHeight = node.rect.h;
    o.alignment = text.alignment;
    o.wrap = text.wrap;
    o.lineSpacing = text.lineSpacing;
    // Read at the canvas's scale, so a text scaled by its own animation still grows and shrinks.
    const int fontSize = Readability::readableFontSize(text.fontSize, box_.scale);
    // A word grown past its box stays whole rather than split between letters.
    o.breakWords = fontSize == text.fontSize;
    // The plain text is needed only to measure up to the caret, so it is built only when there is
    // one. Markup is stripped first, because caret positions count the characters shown.
    drawRuns(&text, text.runs(), node.rect, o, fontSize, toScreen, text.caretIndex,
             text.caretIndex < 0 ? std::string() : text.richText ? stripRichText(text.text) : text.text);
}

void SdlRenderer::drawTextMesh(const TextMesh& mesh, const Affine2& toScreen) {
    TextLayoutOptions o;
    o.alignment = mesh.anchor;
    o.wrap = false;
    o.lineSpacing = mesh.lineSpacing;
    // Read at the camera's scale, without the word's own pop and shrink.
    const float ownScale = worldMatrix(mesh.gameObject()).uniformScale();
    const float cameraPixels = ownScale > 0.f ? toScreen.uniformScale() / ownScale : 0.f;
    drawRuns(&mesh, mesh.runs(), {}, o, Readability::readableFontSize(mesh.fontSize, cameraPixels), toScreen, -1, "");
}

void SdlRenderer::drawRuns(const void* owner, const std::vector<TextRun>& runs, const Rect& box,
                           const TextLayoutOptions& options, int fontSize, const Affine2& toScreen, int caretIndex,
                           const std::string& plain) {
    // An empty text with a caret goes on, so that the caret can still be shown in it.
    if (runs.empty() && caretIndex < 0) return;
    const float scale = toScreen.uniformScale();
    if (scale <= 0.f || fontSize <= 0) return;
    const int exactSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const int pixelSize = fontSizes_.size(owner, exactSize);
    // Glyph pixels per unit of the text's space: the drawn scale, unless a stepped size stands in.
    const float glyphScale = scale * static_cast<float>(pixelSize) / static_cast<float>(exactSize);
    TTF_Font* regular = fonts_.font(false, pixelSize);
    if (!regular) return;
    // A text waiting for the fallback faces is left out until they arrive, not laid out with holes.
    for (const TextRun& run : runs)
        if (!fonts_.ready(run.text)) return;
    TextMeasure measure;
    // Measures with the same face that will draw the piece, and returns units of the text's space
    // rather than pixels. The view is copied into a string because SDL_ttf needs a terminating
    // zero. It refers to locals of this call and must not be kept beyond it.
    measure.width = [&](std::string_view s, bool bold) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts_.font(bold, pixelSize, s), std::string(s).c_str(), &w, &h);
        return static_cast<float>(w) / glyphScale;
    };
    measure.lineHeight = static_cast<float>(TTF_FontLineSkip(regular)) / glyphScale;
    const TextLayoutResult& layout = layouts_.layout(runs, options, pixelSize, glyphScale, measure);

    // Lines are measured downwards from the top of the box while y runs up, so their positions are
    // subtracted from this.
    const float top = box.y + box.h;
    for (const TextLine& line : layout.lines)
        for (const TextSegment& seg : line.segments) {
            TTF_Font* face = fonts_.font(seg.bold, pixelSize, seg.text);
            const TextureCache::Entry e = textures_.text(face, seg.text, seg.bold, pixelSize);
            if (!e.texture) continue;
            const float w = static_cast<float>(e.width) / glyphScale, h = static_cast<float>(e.height) / glyphScale;
            drawTexture(e, toScreen, {box.x + seg.x, top - line.top - h, w, h}, seg.color);
        }

    if (caretIndex < 0 || layout.lines.empty()) return;
    // The caret follows the last segment that starts at or before it; trailing spaces are measured.
    float x = box.x + box.w * alignmentColumn(options.alignment), lineTop = layout.lines.front().top;
    for (const TextLine& line : layout.lines)
        for (const TextSegment& seg : line.segments)
            if (seg.sourceStart <= static_cast<std::size_t>(caretIndex)) {
                // Later matches overwrite earlier ones, so the last wins. In "ab cd" with segments
                // starting at 0 and 3, caret 4 takes the second and stands after the width of "c".
                // An index past the end is held to the text's length.
                const std::size_t upTo = std::min(static_cast<std::size_t>(caretIndex), plain.size());
                x = box.x + seg.x + measure.width(plain.substr(seg.sourceStart, upTo - seg.sourceStart), seg.bold);
                lineTop = line.top;
            }
    const Color caretColor = runs.empty() ? Color{} : runs.front().color;
    // At least two screen pixels and at least one unit wide: at scale 0.5 that is 4 units, at
    // scale 4 it is 1 unit or 4 pixels.
    fill(toScreen, {x, top - lineTop - layout.lineHeight, std::max(2.f / scale, 1.f), layout.lineHeight}, caretColor);
}

void SdlRenderer::drawParticles(const ParticleSystem& system, const Affine2& toScreen, Vec2 shift) {
    const std::vector<Particle>& list = system.particles();
    if (list.empty()) return;
    TextureCache::Entry texture;
    const bool dot = system.sprite.empty();
    if (dot) {
        texture = textures_.softDot();
    } else {
        // One texture made for the largest particle serves them all, so they can share a single
        // draw call; smaller ones are scaled down. The list is not empty here, so there is a
        // largest.
        const float largest = std::max_element(list.begin(), list.end(), [](const Particle& a, const Particle& b) {
                                  return a.size < b.size;
                              })->size;
        const int pixels = static_cast<int>(std::ceil(largest * toScreen.uniformScale()));
        texture = textures_.picture(system.sprite, pixels, pixels, false, false, false);
    }
    if (!texture.texture) return;
    const bool software = textures_.software();
    vertices_.clear();
    for (const Particle& p : list) {
        const SDL_Color c = toSdl(p.color);
        if (c.a == 0 || p.size <= 0.f) continue;
        // A round dot looks the same at any angle.
        const Affine2 m = toScreen * Affine2::trs({p.position.x + shift.x, p.position.y + shift.y},
                                                  dot ? 0.f : p.rotation, {p.size, p.size});
        // In software each particle is mapped and copied on its own. On the GPU six vertices per
        // particle are gathered and drawn together below, in the list's order.
        if (software) {
            drawMapped(texture, m, {-0.5f, -0.5f, 1.f, 1.f}, {0.f, 0.f}, {1.f, 1.f}, p.color);
            continue;
        }
        const SDL_Vertex a = vertex(m, {-0.5f, -0.5f}, {0.f, 0.f}, c), b = vertex(m, {0.5f, -0.5f}, {1.f, 0.f}, c),
                         d = vertex(m, {0.5f, 0.5f}, {1.f, 1.f}, c), e = vertex(m, {-0.5f, 0.5f}, {0.f, 1.f}, c);
        vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
    }
    // In software the vertex list is still empty and this returns at once. Particles are passed as
    // not opaque, so they are blended.
    drawVertices(texture.texture, false);
}

void SdlRenderer::drawPicture(const std::string& name, const Affine2& m, const Rect& whole, const Rect& part,
                              Vec2 uvMin, Vec2 uvMax, Color color) {
    if (toSdl(color).a == 0) return;
    ScreenCopy place;
    const bool placed = placeOnScreen(m, part, uvMin, uvMax, place);
    // A rectangle without size counts as placed but empty; nothing is asked of the cache for it.
    if (placed && place.empty()) return;
    if (placed && place.angle == 0.f) {
        // The picture is made for the whole rectangle, so a bar keeps one texture as it fills.
        ScreenCopy full = place;
        // Only the size of this second box is used. For a bar 200 pixels wide and a quarter full,
        // place is 50 wide and shows u from 0 to 0.25, while the texture stays 200 wide; copy()
        // then takes 50 of its pixels, one to one.
        if (!(whole == part)) placeOnScreen(m, whole, {0.f, 0.f}, {1.f, 1.f}, full);
        const TextureCache::Entry e = textures_.picture(name, full.w, full.h, place.flipX, place.flipY);
        // The cache was asked for the picture already mirrored, and true tells copy() so;
        // otherwise it would be flipped back.
        if (e.texture) copy(e, place, color, true);
        return;
    }
    // Turned or sheared: made for the size its sides have on screen, mirrored by the map.
    const float w = std::hypot(m.a, m.b) * std::fabs(whole.w), h = std::hypot(m.c, m.d) * std::fabs(whole.h);
    const TextureCache::Entry e =
        textures_.picture(name, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    if (e.texture) drawMapped(e, m, part, uvMin, uvMax, color);
}

void SdlRenderer::drawTexture(const TextureCache::Entry& texture, const Affine2& m, const Rect& rect, Color color) {
    ScreenCopy place;
    // The texture was made at its final size, so an upright one is copied directly. Turned,
    // mirrored or sheared ones go through drawMapped().
    if (placeOnScreen(m, rect, {0.f, 0.f}, {1.f, 1.f}, place) && place.angle == 0.f && !place.flipX && !place.flipY) {
        if (!place.empty()) copy(texture, place, color, false);
        return;
    }
    drawMapped(texture, m, rect, {0.f, 0.f}, {1.f, 1.f}, color);
}

void SdlRenderer::drawMapped(const TextureCache::Entry& texture, const Affine2& m, const Rect& r, Vec2 uvMin,
                             Vec2 uvMax, Color color) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0 || !texture.texture) return;
    if (!textures_.software()) {
        ScreenCopy place;
        // On the GPU a turned rectangle is one turned copy; only a sheared one needs triangles.
        if (placeOnScreen(m, r, uvMin, uvMax, place)) {
            if (!place.empty()) copy(texture, place, color, false);
        } else {
            quadTriangles(texture.texture, texture.opaque, m, r, color, uvMin, uvMax);
        }
        return;
    }
    // The screen box around the four corners, within the letterbox.
    const Vec2 corners[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}),
                             m.apply({r.x + r.w, r.y + r.h})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Rounded outwards so that partly touched pixels are included, then cut to the clip so that no
    // work goes into pixels that cannot be seen.
    const int left = std::max(clip_[0], static_cast<int>(std::floor(x0)));
    const int top = std::max(clip_[1], static_cast<int>(std::floor(y0)));
    const int right = std::min(clip_[0] + clip_[2], static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(clip_[1] + clip_[3], static_cast<int>(std::ceil(y1)));
    if (right <= left || bottom <= top) return;

    // Screen pixels back to the rectangle's unit square, and on to the texture's pixels (rows down).
    Affine2 squareFromScreen;
    // The product takes the unit square to the screen and its inverse leads back. A rectangle
    // squashed to a line has no inverse and nothing to show.
    if (!(m * Affine2{r.w, 0.f, 0.f, r.h, r.x, r.y}).invert(squareFromScreen)) return;
    const float tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    // For a 64 by 32 texture shown whole, the square's (0, 0) goes to (0, 32), the bottom left,
    // and (1, 1) to (64, 0). A reversed uv pair changes the sign of the factor, which mirrors the
    // picture.
    const Affine2 textureFromSquare{(uvMax.x - uvMin.x) * tw, 0.f, 0.f, -(uvMax.y - uvMin.y) * th, uvMin.x * tw,
                                    (1.f - uvMin.y) * th};
    // The same part as an upright rectangle of texture pixels, with its smaller corner first even
    // when the uv pair is reversed.
    const Rect within{std::min(uvMin.x, uvMax.x) * tw, (1.f - std::max(uvMin.y, uvMax.y)) * th,
                      std::fabs(uvMax.x - uvMin.x) * tw, std::fabs(uvMax.y - uvMin.y) * th};
    const SDL_Rect box{left, top, right - left, bottom - top};
    const std::uint8_t tint[4] = {c.r, c.g, c.b, c.a};
    const TextureCache::Prepared p = textures_.transformed(texture, within, textureFromSquare * squareFromScreen, box, tint);
    if (!p.texture) return;
    // The tint was already handed to transformed(), so the texture's own colour and alpha are set
    // to neutral; leaving older values would colour it again.
    SDL_SetTextureColorMod(p.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(p.texture, 255);
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, p.texture, &p.source, &box);
    countBox(box, true);
}

void SdlRenderer::fill(const Affine2& m, const Rect& rect, Color color) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    ScreenCopy place;
    // A filled rectangle in SDL cannot be turned, so a turned or sheared one is drawn as two
    // triangles.
    if (!placeOnScreen(m, rect, {0.f, 0.f}, {1.f, 1.f}, place) || place.angle != 0.f) {
        quadTriangles(nullptr, true, m, rect, color, {0.f, 0.f}, {1.f, 1.f});
        return;
    }
    if (place.empty()) return;
    const SDL_Rect box{place.x, place.y, place.w, place.h};
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(renderer_, &box);
    countBox(box, c.a != 255);
}

void SdlRenderer::copy(const TextureCache::Entry& texture, const ScreenCopy& place, Color color, bool mirrored) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    // A mirrored texture holds the picture reversed, so the part shown is counted from the other side.
    const bool flipX = place.flipX && !mirrored, flipY = place.flipY && !mirrored;
    const bool reverseX = place.flipX && mirrored, reverseY = place.flipY && mirrored;
    SDL_Rect src{}, dst{place.x, place.y, place.w, place.h};
    // For the quarter from 0 to 0.25 of a mirrored texture 200 pixels wide, the range becomes 0.75
    // to 1: start 150, length 50.
    span(reverseX ? 1.f - place.u1 : place.u0, reverseX ? 1.f - place.u0 : place.u1, texture.width, src.x, src.w);
    span(reverseY ? 1.f - place.v1 : place.v0, reverseY ? 1.f - place.v0 : place.v1, texture.height, src.y, src.h);

    const bool plain = place.angle == 0.f && !flipX && !flipY;
    if (plain) {
        const std::uint8_t tint[4] = {c.r, c.g, c.b, c.a};
        const TextureCache::Prepared p = textures_.prepare(texture, src, dst.w, dst.h, tint);
        // When modulate is false the colour must not be applied again, so white is set. It is set
        // either way because these settings stay with the texture from one copy to the next.
        SDL_SetTextureColorMod(p.texture, p.modulate ? c.r : 255, p.modulate ? c.g : 255, p.modulate ? c.b : 255);
        SDL_SetTextureAlphaMod(p.texture, p.modulate ? c.a : 255);
        if (p.split) {
            copyInParts(p, dst);
            return;
        }
        // Opaque pictures overwrite what is below, which skips the blending arithmetic.
        SDL_SetTextureBlendMode(p.texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, p.texture, &p.source, &dst);
        countBox(dst, !p.opaque);
        return;
    }
    // A turned copy writes only the pixels inside the turned box, so an opaque picture may overwrite
    // them on the GPU; SDL's software renderer turns into a picture of its own with clear corners.
    const bool overwrite = texture.opaque && c.a == 255 && !textures_.software();
    SDL_Texture* t = texture.texture;
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_SetTextureBlendMode(t, overwrite ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // A null centre makes SDL turn about the middle of dst, as ScreenCopy defines its angle; both
    // count clockwise in degrees.
    SDL_RenderCopyEx(renderer_, t, &src, &dst, place.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    (overwrite ? drawn_.overwritten : drawn_.blended) += static_cast<std::int64_t>(dst.w) * dst.h;
}

void SdlRenderer::copyInParts(const TextureCache::Prepared& p, const SDL_Rect& dst) {
    // Below this an opaque core is not worth the copies around it.
    constexpr std::int64_t kSmallestCore = 64 * 64;
    // Source and target differ only by this offset; the parts are copied pixel for pixel, without
    // scaling.
    const int dx = dst.x - p.source.x, dy = dst.y - p.source.y;
    const auto part = [&](const SDL_Rect& from, SDL_BlendMode mode) {
        if (from.w <= 0 || from.h <= 0) return;
        const SDL_Rect to{from.x + dx, from.y + dy, from.w, from.h};
        SDL_SetTextureBlendMode(p.texture, mode);
        SDL_RenderCopy(renderer_, p.texture, &from, &to);
        countBox(to, mode != SDL_BLENDMODE_NONE);
    };
    const SDL_Rect& v = p.visible;
    const SDL_Rect& c = p.core;
    // A core of 60 by 60 is 3600 pixels, below 4096, so the whole visible part is blended in one
    // copy.
    if (static_cast<std::int64_t>(c.w) * c.h < kSmallestCore) {
        part(v, SDL_BLENDMODE_BLEND);  // what is around it is transparent and changes nothing below
        return;
    }
    // The core and the strips above, below, left and right of it tile the visible part without
    // overlap, so no pixel is blended twice. Visible 100 by 100 with a core of 80 by 70 at (10,
    // 20) leaves strips of 100 by 20, 100 by 10 and twice 10 by 70. Empty strips are skipped by
    // part().
    part(c, SDL_BLENDMODE_NONE);
    part({v.x, v.y, v.w, c.y - v.y}, SDL_BLENDMODE_BLEND);
    part({v.x, c.y + c.h, v.w, v.y + v.h - c.y - c.h}, SDL_BLENDMODE_BLEND);
    part({v.x, c.y, c.x - v.x, c.h}, SDL_BLENDMODE_BLEND);
    part({c.x + c.w, c.y, v.x + v.w - c.x - c.w, c.h}, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::quadTriangles(SDL_Texture* texture, bool opaque, const Affine2& m, const Rect& r, Color color,
                                Vec2 uvMin, Vec2 uvMax) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    const SDL_Vertex a = vertex(m, {r.x, r.y}, uvMin, c), b = vertex(m, {r.x + r.w, r.y}, {uvMax.x, uvMin.y}, c),
                     d = vertex(m, {r.x + r.w, r.y + r.h}, uvMax, c),
                     e = vertex(m, {r.x, r.y + r.h}, {uvMin.x, uvMax.y}, c);
    // Two triangles sharing the diagonal from a to d, three vertices each, as SDL_RenderGeometry
    // reads them without an index list.
    vertices_.assign({a, b, d, a, d, e});
    drawVertices(texture, opaque && c.a == 255);
}

void SdlRenderer::triangles(SDL_Texture* texture, bool opaque, const Affine2& m, const std::vector<FillVertex>& list,
                            Color color) {
    const SDL_Color c = toSdl(color);
    if (list.empty() || c.a == 0) return;
    vertices_.clear();
    // The list's order is kept, three points to a triangle, and the points share one colour.
    for (const FillVertex& f : list) vertices_.push_back(vertex(m, f.position, f.uv, c));
    drawVertices(texture, opaque && c.a == 255);
}

void SdlRenderer::drawVertices(SDL_Texture* texture, bool opaque) {
    if (vertices_.empty()) return;
    // Triangles take their colour from the vertices; the copies' settings must not leak in. On the
    // GPU only the pixels inside them are written, so opaque ones overwrite; SDL's software
    // triangles stay blended, as the pictures of the headless runs were drawn.
    const bool overwrite = opaque && !textures_.software();
    const SDL_BlendMode mode = overwrite ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, mode);
    } else {
        // Without a texture SDL blends geometry by the renderer's draw mode, so it is set there.
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    (overwrite ? drawn_.overwritten : drawn_.blended) += trianglePixels(vertices_);
}

void SdlRenderer::countBox(const SDL_Rect& box, bool blended) {
    // Cut to the clip first, so a box hanging over the edge counts with its visible pixels and one
    // wholly outside adds nothing.
    const int x0 = std::max(box.x, clip_[0]), y0 = std::max(box.y, clip_[1]);
    const int x1 = std::min(box.x + box.w, clip_[0] + clip_[2]), y1 = std::min(box.y + box.h, clip_[1] + clip_[3]);
    if (x1 <= x0 || y1 <= y0) return;
    (blended ? drawn_.blended : drawn_.overwritten) += static_cast<std::int64_t>(x1 - x0) * (y1 - y0);
}

} // namespace orvo
