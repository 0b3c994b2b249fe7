#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiLayout.h"

namespace orvo {
namespace {

SDL_Color toSdl(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Vertex vertex(const Affine2& m, Vec2 p, Vec2 uv, SDL_Color c) {
    const Vec2 s = m.apply(p);
    return {{s.x, s.y}, c, {uv.x, 1.f - uv.y}};
}

// Effects draw with the sprite or text of their own object, else at order 0.
int sortingOrderOf(const GameObject& o) {
    if (auto* s = o.getComponent<SpriteRenderer>()) return s->sortingOrder;
    if (auto* t = o.getComponent<TextMesh>()) return t->sortingOrder;
    return 0;
}

float alignmentColumn(TextAnchor a) {
    const int column = static_cast<int>(a) % 3;
    return column == 0 ? 0.f : column == 1 ? 0.5f : 1.f;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer), textures_(renderer) {}

Affine2 SdlRenderer::referenceToScreen() const {
    return {box_.scale, 0.f, 0.f, -box_.scale, box_.offset.x, box_.offset.y + Letterbox::kHeight * box_.scale};
}

void SdlRenderer::render(Scene& scene) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    box_ = Letterbox::fit({static_cast<float>(w), static_cast<float>(h)});
    toScreen_ = referenceToScreen();
    textures_.nextFrame();
    fonts_.trim();

    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const Rect v = box_.viewport();
    const SDL_Rect clip{static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y)),
                        static_cast<int>(std::lround(v.w)), static_cast<int>(std::lround(v.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    const Camera* camera = Camera::main(scene);
    const SDL_Color bg = toSdl(camera ? camera->backgroundColor : Color::rgba(0, 0, 0));
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderFillRect(renderer_, &clip);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

    drawWorld(scene);
    for (Canvas* c : UiLayout::canvases(scene)) drawCanvas(c->gameObject());
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::drawWorld(Scene& scene) {
    std::vector<WorldItem> items;
    for (auto& r : scene.roots())
        r->visit([&](GameObject& o) {
            if (!o.activeInHierarchy() || UiLayout::canvasRoot(o)) return;
            for (auto& c : o.components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* s = dynamic_cast<SpriteRenderer*>(c.get())) items.push_back({s->sortingOrder, &o, s});
                else if (auto* t = dynamic_cast<TextMesh*>(c.get())) items.push_back({t->sortingOrder, &o, t});
                else if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) items.push_back({sortingOrderOf(o), &o, p});
            }
        });
    std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });

    const Affine2 worldToScreen = toScreen_ * Camera::worldToReference(scene);
    for (const WorldItem& item : items) {
        const Affine2 m = worldToScreen * worldMatrix(*item.object);
        if (auto* s = dynamic_cast<SpriteRenderer*>(item.drawable)) drawSprite(*s, m);
        else if (auto* t = dynamic_cast<TextMesh*>(item.drawable)) drawTextMesh(*t, m);
        else if (auto* p = dynamic_cast<ParticleSystem*>(item.drawable)) drawParticles(*p, worldToScreen, {});
    }
}

void SdlRenderer::drawCanvas(GameObject& canvasObject) {
    std::vector<UiNode> nodes;
    UiLayout::collect(canvasObject, nodes);
    for (const UiNode& n : nodes) {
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

SDL_Texture* SdlRenderer::pictureFor(const std::string& sprite, const Affine2& toScreen, const Rect& rect, int& w,
                                     int& h) {
    const float scale = toScreen.uniformScale();
    const int pw = static_cast<int>(std::ceil(std::fabs(rect.w) * scale));
    const int ph = static_cast<int>(std::ceil(std::fabs(rect.h) * scale));
    const TextureCache::Entry e = textures_.picture(sprite, pw, ph);
    w = e.width;
    h = e.height;
    return e.texture;
}

void SdlRenderer::drawSprite(const SpriteRenderer& sprite, const Affine2& toScreen) {
    if (sprite.sprite.empty()) return;
    // The picture's own size is needed before the drawn size is known.
    TextureCache::Entry natural = textures_.picture(sprite.sprite, 0, 0);
    if (!natural.texture) return;
    const Vec2 size{sprite.size.x > 0.f ? sprite.size.x : static_cast<float>(natural.width),
                    sprite.size.y > 0.f ? sprite.size.y : static_cast<float>(natural.height)};
    const Rect rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    int w = 0, h = 0;
    SDL_Texture* t = pictureFor(sprite.sprite, toScreen, rect, w, h);
    const Vec2 uvMin{sprite.flipX ? 1.f : 0.f, sprite.flipY ? 1.f : 0.f};
    const Vec2 uvMax{sprite.flipX ? 0.f : 1.f, sprite.flipY ? 0.f : 1.f};
    quad(t, toScreen, rect, sprite.color, uvMin, uvMax);
}

void SdlRenderer::drawImage(const Image& image, const UiNode& node, const Affine2& toScreen) {
    Rect rect = node.rect;
    SDL_Texture* t = nullptr;
    if (!image.sprite.empty()) {
        int w = 0, h = 0;
        t = pictureFor(image.sprite, toScreen, rect, w, h);
        if (!t) return;  // missing pictures are reported by name when first asked for
        if (image.preserveAspect && w > 0 && h > 0 && rect.w > 0.f && rect.h > 0.f) {
            const float aspect = static_cast<float>(w) / static_cast<float>(h);
            const Vec2 c = rect.center();
            if (rect.w / rect.h > aspect) rect = {c.x - rect.h * aspect * 0.5f, rect.y, rect.h * aspect, rect.h};
            else rect = {rect.x, c.y - rect.w / aspect * 0.5f, rect.w, rect.w / aspect};
        }
    }
    const Color color = image.drawnColor();
    if (image.fillAmount >= 1.f) {
        quad(t, toScreen, rect, color);
        return;
    }
    triangles(t, toScreen, fillTriangles(rect, image.fillMethod, image.fillAmount, image.fillOrigin, image.fillClockwise),
              color);
}

void SdlRenderer::drawText(const Text& text, const UiNode& node, const Affine2& toScreen) {
    TextLayoutOptions o;
    o.boxWidth = node.rect.w;
    o.boxHeight = node.rect.h;
    o.alignment = text.alignment;
    o.wrap = text.wrap;
    o.lineSpacing = text.lineSpacing;
    drawRuns(text.runs(), node.rect, o, text.fontSize, toScreen, text.caretIndex,
             text.caretIndex < 0 ? std::string() : text.richText ? stripRichText(text.text) : text.text);
}

void SdlRenderer::drawTextMesh(const TextMesh& mesh, const Affine2& toScreen) {
    TextLayoutOptions o;
    o.alignment = mesh.anchor;
    o.wrap = false;
    o.lineSpacing = mesh.lineSpacing;
    drawRuns(mesh.runs(), {}, o, mesh.fontSize, toScreen, -1, "");
}

void SdlRenderer::drawRuns(const std::vector<TextRun>& runs, const Rect& box, const TextLayoutOptions& options,
                           int fontSize, const Affine2& toScreen, int caretIndex, const std::string& plain) {
    if (runs.empty() && caretIndex < 0) return;
    const float scale = toScreen.uniformScale();
    if (scale <= 0.f || fontSize <= 0) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    TTF_Font* regular = fonts_.font(false, pixelSize);
    if (!regular) return;
    TextMeasure measure;
    measure.width = [&](std::string_view s, bool bold) {
        int w = 0, h = 0;
        TTF_SizeUTF8(bold ? fonts_.font(true, pixelSize) : regular, std::string(s).c_str(), &w, &h);
        return static_cast<float>(w) / scale;
    };
    measure.lineHeight = static_cast<float>(TTF_FontLineSkip(regular)) / scale;
    const TextLayoutResult layout = layoutText(runs, options, measure);

    const float top = box.y + box.h;
    for (const TextLine& line : layout.lines)
        for (const TextSegment& seg : line.segments) {
            const TextureCache::Entry e = textures_.text(fonts_.font(seg.bold, pixelSize), seg.text, seg.bold, pixelSize);
            if (!e.texture) continue;
            const float w = static_cast<float>(e.width) / scale, h = static_cast<float>(e.height) / scale;
            quad(e.texture, toScreen, {box.x + seg.x, top - line.top - h, w, h}, seg.color);
        }

    if (caretIndex < 0 || layout.lines.empty()) return;
    // The caret follows the last segment that starts at or before it; trailing spaces are measured.
    float x = box.x + box.w * alignmentColumn(options.alignment), lineTop = layout.lines.front().top;
    for (const TextLine& line : layout.lines)
        for (const TextSegment& seg : line.segments)
            if (seg.sourceStart <= static_cast<std::size_t>(caretIndex)) {
                const std::size_t upTo = std::min(static_cast<std::size_t>(caretIndex), plain.size());
                x = box.x + seg.x + measure.width(plain.substr(seg.sourceStart, upTo - seg.sourceStart), seg.bold);
                lineTop = line.top;
            }
    const Color caretColor = runs.empty() ? Color{} : runs.front().color;
    quad(nullptr, toScreen, {x, top - lineTop - layout.lineHeight, std::max(2.f / scale, 1.f), layout.lineHeight},
         caretColor);
}

void SdlRenderer::drawParticles(const ParticleSystem& system, const Affine2& toScreen, Vec2 shift) {
    const std::vector<Particle>& list = system.particles();
    if (list.empty()) return;
    SDL_Texture* texture = nullptr;
    if (system.sprite.empty()) {
        texture = textures_.softDot();
    } else {
        const float largest = std::max_element(list.begin(), list.end(), [](const Particle& a, const Particle& b) {
                                  return a.size < b.size;
                              })->size;
        int w = 0, h = 0;
        texture = pictureFor(system.sprite, toScreen, {0.f, 0.f, largest, largest}, w, h);
        if (!texture) return;
    }
    std::vector<SDL_Vertex> v;
    v.reserve(list.size() * 6);
    for (const Particle& p : list) {
        const SDL_Color c = toSdl(p.color);
        if (c.a == 0 || p.size <= 0.f) continue;
        const Affine2 m = toScreen * Affine2::trs({p.position.x + shift.x, p.position.y + shift.y}, p.rotation,
                                                  {p.size, p.size});
        const SDL_Vertex a = vertex(m, {-0.5f, -0.5f}, {0.f, 0.f}, c), b = vertex(m, {0.5f, -0.5f}, {1.f, 0.f}, c),
                         d = vertex(m, {0.5f, 0.5f}, {1.f, 1.f}, c), e = vertex(m, {-0.5f, 0.5f}, {0.f, 1.f}, c);
        v.insert(v.end(), {a, b, d, a, d, e});
    }
    if (!v.empty()) SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void SdlRenderer::quad(SDL_Texture* texture, const Affine2& m, const Rect& r, Color color, Vec2 uvMin, Vec2 uvMax) {
    const SDL_Color c = toSdl(color);
    if (c.a == 0) return;
    const SDL_Vertex v[4] = {vertex(m, {r.x, r.y}, uvMin, c), vertex(m, {r.x + r.w, r.y}, {uvMax.x, uvMin.y}, c),
                             vertex(m, {r.x + r.w, r.y + r.h}, uvMax, c),
                             vertex(m, {r.x, r.y + r.h}, {uvMin.x, uvMax.y}, c)};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

void SdlRenderer::triangles(SDL_Texture* texture, const Affine2& m, const std::vector<FillVertex>& list, Color color) {
    const SDL_Color c = toSdl(color);
    if (list.empty() || c.a == 0) return;
    std::vector<SDL_Vertex> v;
    v.reserve(list.size());
    for (const FillVertex& f : list) v.push_back(vertex(m, f.position, f.uv, c));
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

} // namespace orvo
