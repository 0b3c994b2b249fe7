/*
 * Finds where UI objects lie by working down from a root canvas: child() turns a parent's node
 * into its child's. locate() does this along one object's chain of parents and collect() for a
 * whole canvas, depth first. Both begin with the same root node, so for the same area they agree.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace orvo {
namespace {

// The canvas object's own position, rotation and scale are not used: its space is the reference
// space.
UiNode rootNode(GameObject& canvasObject, const Rect& area) { return {&canvasObject, Affine2{}, area}; }

// The parent is a copy: out grows while its children are added.
void collectBelow(const UiNode parent, std::vector<UiNode>& out) {
    for (auto& c : parent.object->children()) {
        // Skipping an inactive child skips its whole subtree.
        if (!c->activeSelf()) continue;
        const UiNode node = UiLayout::child(*c, parent);
        out.push_back(node);
        collectBelow(node, out);
    }
}

} // namespace

GameObject* UiLayout::canvasRoot(const GameObject& object) {
    GameObject* root = nullptr;
    // Goes on to the top instead of stopping at the first Canvas, so a nested one is never the
    // root.
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->getComponent<Canvas>()) root = const_cast<GameObject*>(o);
    return root;
}

UiNode UiLayout::child(GameObject& object, const UiNode& parent) {
    const Vec2 local{object.localPosition.x, object.localPosition.y};
    const Vec2 scale{object.localScale.x, object.localScale.y};
    const float angle = object.localRotation.z;
    UiNode node{&object, {}, parent.rect};
    const RectTransform* rt = object.getComponent<RectTransform>();
    if (!rt) {
        node.toCanvas = parent.toCanvas * Affine2::trs(local, angle, scale);
        // Moving the rectangle back by the local position keeps it over the parent's when there is
        // no rotation or scaling: parent x -50 and local x 10 give -60, which maps to -50 again.
        node.rect = {parent.rect.x - local.x, parent.rect.y - local.y, parent.rect.w, parent.rect.h};
        return node;
    }
    const Rect& p = parent.rect;
    const Vec2 lo{p.x + rt->anchorMin.x * p.w, p.y + rt->anchorMin.y * p.h};
    const Vec2 hi{p.x + rt->anchorMax.x * p.w, p.y + rt->anchorMax.y * p.h};
    // With a parent at x -100 of width 200, anchors 0.5 and 0.5, sizeDelta 40, pivot 0.5 and
    // anchoredPosition 30 give width 40 with the pivot at 30. Anchors 0 and 1 with sizeDelta -20
    // stretch to 180.
    const Vec2 size{hi.x - lo.x + rt->sizeDelta.x, hi.y - lo.y + rt->sizeDelta.y};
    const Vec2 pivotAt{lo.x + (hi.x - lo.x) * rt->pivot.x + rt->anchoredPosition.x + local.x,
                       lo.y + (hi.y - lo.y) * rt->pivot.y + rt->anchoredPosition.y + local.y};
    node.toCanvas = parent.toCanvas * Affine2::trs(pivotAt, angle, scale);
    node.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
    return node;
}

bool UiLayout::locate(GameObject& object, UiNode& out, const Rect& area) {
    GameObject* root = canvasRoot(object);
    if (!root) return false;
    std::vector<GameObject*> chain;
    // Gathered from the object upwards and walked in reverse below; for the root itself it stays
    // empty.
    for (GameObject* o = &object; o != root; o = o->parent()) chain.push_back(o);
    out = rootNode(*root, area);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out = child(**it, out);
    return true;
}

void UiLayout::collect(GameObject& canvasObject, std::vector<UiNode>& out, const Rect& area) {
    if (!canvasObject.activeInHierarchy()) return;
    const UiNode root = rootNode(canvasObject, area);
    out.push_back(root);
    collectBelow(root, out);
}

std::vector<Canvas*> UiLayout::canvases(const Scene& scene) {
    std::vector<Canvas*> found;
    for (Canvas* c : scene.findObjectsOfType<Canvas>()) {
        GameObject& o = c->gameObject();
        if (o.getComponent<Canvas>() == c && c->isActiveAndEnabled() && canvasRoot(o) == &o) found.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order in which the scene found them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return found;
}

} // namespace orvo
