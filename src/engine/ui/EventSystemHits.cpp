/*
 * Finds the object that takes a pointer at a point in reference space, in two ways that must
 * agree. walk() lays the tree out afresh on each call, while hit() scans a flat list in drawing
 * order that current() checks and build() remakes. Both look for the topmost element that catches
 * the point, stop there if it or a parent handles presses, and otherwise search the elements drawn
 * after it for the nearest tap target. The component tests and tapDistance() are shared, but the
 * search is written twice, so a change to its rules belongs in both.
 */
#include "engine/ui/EventSystemHits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Readability.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace orvo {
namespace {

bool catchesPointer(const GameObject& o) {
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget && g->isActiveAndEnabled()) return true;
    return false;
}

// It or a parent has a live handler of a down or a click.
bool pressable(const GameObject* from) {
    for (const GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() &&
                (dynamic_cast<const PointerDownHandler*>(c.get()) || dynamic_cast<const PointerClickHandler*>(c.get())))
                return true;
    return false;
}

// The last element in drawing order at or below `node` that takes the pointer: the children from
// the last drawn, each with all below it, then the node itself. Only the way to the hit is laid out.
GameObject* topmostHit(const UiNode& node, Vec2 reference) {
    // Children are tried before the node and without regard to its rectangle, so a child that
    // sticks out of its parent can still be hit there.
    const auto& children = node.object->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->activeSelf()) continue;
        if (GameObject* hit = topmostHit(UiLayout::child(**child, node), reference)) return hit;
    }
    // Reached only when nothing below the node took the point. A node without a live catching
    // graphic lets the point through to what was drawn earlier.
    if (!catchesPointer(*node.object)) return nullptr;
    Affine2 inverse;
    return node.toCanvas.invert(inverse) && node.rect.contains(inverse.apply(reference)) ? node.object : nullptr;
}

// The last drawn element that takes the pointer: searched from the top, so the search ends at it.
GameObject* exactHit(const Scene& scene, Vec2 reference, const Rect& area) {
    const std::vector<Canvas*> canvases = UiLayout::canvases(scene);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        GameObject& root = (*canvas)->gameObject();
        UiNode rootNode;
        // topmostHit() checks only activeSelf on its way down, so the canvas itself has to be
        // active in the hierarchy before its tree is entered.
        if (!root.activeInHierarchy() || !UiLayout::locate(root, rootNode, area)) continue;
        if (GameObject* hit = topmostHit(rootNode, reference)) return hit;
    }
    return nullptr;
}

// How far the point (in the element's own space) lies outside its rectangle, in reference units;
// -1 when it is outside the element's tap area.
float tapDistance(const Rect& rect, Vec2 local, float unitScale, float screenScale) {
    // unitScale takes local units to reference units and screenScale takes those to pixels, so the
    // product is the pixels per local unit.
    if (!Readability::tapArea(rect, unitScale * screenScale).contains(local)) return -1.f;
    const Vec2 lo = rect.min(), hi = rect.max();
    // Ordering the two corners allows for a negative width. With x from 0 to 40 and local.x at 50
    // this is max(-50, 0, 10) = 10; inside the rectangle it is 0.
    const float dx = std::max({std::min(lo.x, hi.x) - local.x, 0.f, local.x - std::max(lo.x, hi.x)});
    const float dy = std::max({std::min(lo.y, hi.y) - local.y, 0.f, local.y - std::max(lo.y, hi.y)});
    // Brought to reference units so that distances to elements of different scales can be
    // compared.
    return std::hypot(dx, dy) * unitScale;
}

} // namespace

GameObject* UiHits::walk(const Scene& scene, Vec2 reference, const Letterbox& box) {
    GameObject* exact = exactHit(scene, reference, box.area());
    // A point on something that already handles presses is not passed on to a small control
    // nearby.
    if (exact && pressable(exact)) return exact;
    std::vector<UiNode> nodes;
    for (Canvas* canvas : UiLayout::canvases(scene)) UiLayout::collect(canvas->gameObject(), nodes, box.area());
    auto above = nodes.begin();
    if (exact) above = std::find_if(nodes.begin(), nodes.end(), [&](const UiNode& n) { return n.object == exact; });
    // Starts just after the hit; with no exact hit the search covers the whole list.
    if (above != nodes.end() && exact) ++above;
    GameObject* nearest = exact;
    float best = 0.f;
    for (auto it = above; it != nodes.end(); ++it) {
        if (!Readability::isTapTarget(*it->object)) continue;
        Affine2 inverse;
        if (!it->toCanvas.invert(inverse)) continue;
        const float d = tapDistance(it->rect, inverse.apply(reference), it->toCanvas.uniformScale(), box.scale);
        // While nearest is still exact, the first candidate is taken at any distance, since best
        // has no meaning yet. After that a tie goes to the later drawn: distances 6, 4, 4 end on
        // the third.
        if (d >= 0.f && (nearest == exact || d <= best)) {
            nearest = it->object;
            best = d;
        }
    }
    return nearest;
}

GameObject* UiHits::hit(const Scene& scene, Vec2 reference, const Letterbox& box) {
    if (!current(scene, box)) build(scene, box);
    std::size_t above = 0;
    GameObject* exact = nullptr;
    for (std::size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        if (e.catches && e.placed && e.rect.contains(e.fromCanvas.apply(reference))) {
            exact = e.object;
            above = i + 1;
            break;
        }
    }
    // above is one past the hit, and 0 when there is none, so exact must be tested before indexing
    // with above - 1.
    if (exact && elements_[above - 1].pressed) return exact;
    GameObject* nearest = exact;
    float best = 0.f;
    for (std::size_t i = above; i < elements_.size(); ++i) {
        const Element& e = elements_[i];
        if (!e.tapTarget || !e.placed) continue;
        const float d = tapDistance(e.rect, e.fromCanvas.apply(reference), e.unitScale, box.scale);
        if (d >= 0.f && (nearest == exact || d <= best)) {
            nearest = e.object;
            best = d;
        }
    }
    return nearest;
}

// Slots 0 to 4 hold the object's own transform and 5 to 14 its RectTransform. Without a
// RectTransform the last ten are not written, so the caller must pass a zeroed array for the
// comparison to hold.
void UiHits::read(const Placement& p, float out[15]) {
    const GameObject& o = *p.object;
    const float own[5] = {o.localPosition.x, o.localPosition.y, o.localRotation.z, o.localScale.x, o.localScale.y};
    std::memcpy(out, own, sizeof own);
    if (const RectTransform* r = p.rect) {
        const float placed[10] = {r->anchorMin.x, r->anchorMin.y, r->anchorMax.x, r->anchorMax.y, r->pivot.x,
                                  r->pivot.y, r->anchoredPosition.x, r->anchoredPosition.y, r->sizeDelta.x, r->sizeDelta.y};
        std::memcpy(out + 5, placed, sizeof placed);
    }
}

bool UiHits::current(const Scene& scene, const Letterbox& box) const {
    // This test comes first because the lists below hold raw pointers, which are followed only
    // once the scene and its structure revision are known to be unchanged.
    if (&scene != scene_ || scene.structureRevision() != revision_ || box.width != width_ || box.scale != scale_ ||
        Readability::density() != density_)
        return false;
    for (const auto& [canvas, order] : canvases_)
        if (canvas->sortingOrder != order) return false;
    for (const auto& [graphic, caught] : graphics_)
        if (graphic->raycastTarget != caught) return false;
    // Compared as bits: a value that has not been written again is the same.
    for (const Placement& p : placements_) {
        float now[15] = {};
        read(p, now);
        // Bitwise, a NaN equals itself and does not force a rebuild on each event; a change from 0
        // to -0 merely costs one extra rebuild.
        if (std::memcmp(now, p.values, sizeof now) != 0) return false;
    }
    return true;
}

void UiHits::build(const Scene& scene, const Letterbox& box) {
    ++builds_;
    scene_ = &scene;
    revision_ = scene.structureRevision();
    width_ = box.width;
    scale_ = box.scale;
    density_ = Readability::density();
    elements_.clear();
    placements_.clear();
    graphics_.clear();
    canvases_.clear();
    // One list takes the elements of all canvases in canvas order, so the backward scan in hit()
    // meets the last canvas first.
    std::vector<UiNode> nodes;
    for (Canvas* canvas : UiLayout::canvases(scene)) {
        canvases_.emplace_back(canvas, canvas->sortingOrder);
        UiLayout::collect(canvas->gameObject(), nodes, box.area());
    }
    for (const UiNode& n : nodes) {
        Element e;
        e.object = n.object;
        // A collapsed element stays in the list with placed false, and both passes of hit() skip
        // it.
        e.placed = n.toCanvas.invert(e.fromCanvas);
        e.rect = n.rect;
        e.unitScale = n.toCanvas.uniformScale();
        e.catches = catchesPointer(*n.object);
        e.pressed = e.catches && pressable(n.object);
        e.tapTarget = Readability::isTapTarget(*n.object);
        elements_.push_back(e);
        Placement p;  // values left 0 where it has no RectTransform, as read() leaves them
        p.object = n.object;
        p.rect = n.object->getComponent<RectTransform>();
        // p.rect has to be set by now, as read() takes the RectTransform values through it.
        read(p, p.values);
        placements_.push_back(p);
        for (auto& c : n.object->components())
            if (auto* g = dynamic_cast<const Graphic*>(c.get())) graphics_.emplace_back(g, g->raycastTarget);
    }
}

} // namespace orvo
