/*
 * Switches objects between their own layout and a compact one, by how many points a reference unit
 * covers on the screen. A layout fits itself as it wakes, and a system in the frame loop refits
 * the active scene when that number changes. Both end in fit, which trades the object's values
 * with kept_ through swap, so one operation serves for putting on and taking off, and applied_
 * tells which side is showing.
 */
#include "engine/ui/CompactLayout.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Readability.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace orvo {
namespace {

constexpr const char* kSystemName = "orvo.ui.compactLayout";

bool isSet(Vec2 v) { return !std::isnan(v.x) && !std::isnan(v.y); }

// The screen last fitted to: the layouts are walked again only when it changes. A layout that
// joins later fits itself when it wakes.
float& pointsPerUnitFitted() {
    static float fitted = -1.f;
    return fitted;
}

void fitWhenTheScreenChanges() {
    const float now = CompactLayout::pointsPerUnit();
    if (now == pointsPerUnitFitted()) return;
    pointsPerUnitFitted() = now;
    if (Scene* scene = SceneManager::activeScene()) CompactLayout::fitScene(*scene);
}

} // namespace

void CompactLayout::describe(Fields& f) {
    f.field("below", below);
    f.field("anchorMin", anchorMin);
    f.field("anchorMax", anchorMax);
    f.field("pivot", pivot);
    f.field("anchoredPosition", anchoredPosition);
    f.field("sizeDelta", sizeDelta);
    f.field("scale", scale);
    f.field("fontSize", fontSize);
    f.field("lineSpacing", lineSpacing);
    f.field("hidden", hidden);
    auto refuse = [this](const char* field, const char* expected) {
        throw std::invalid_argument("object '" + gameObject().path() + "', field '" + field +
                                    "' of CompactLayout: expected " + expected);
    };
    // The negated comparison refuses NaN too. In the next two checks 0 passes, as it means the
    // text keeps its own value.
    if (!(below > 0.f)) refuse("below", "a number of points above 0");
    if (fontSize < 0) refuse("fontSize", "a whole number above 0");
    if (lineSpacing < 0.f) refuse("lineSpacing", "a number above 0");
}

float CompactLayout::pointsPerUnit() {
    // 844x390 at density 1 gives 390 / 1080 = 0.36, under the default 0.5, so compact; 2532x1170
    // at density 3 gives 1.083 / 3, the same 0.36.
    return Letterbox::fit(Input::screenSize()).scale / Readability::density();
}

void CompactLayout::awake() {
    // After the scene's hooks, so a resize seen this frame is laid out before the frame is drawn.
    FrameLoop::addSystemAfterScene(kSystemName, fitWhenTheScreenChanges);
    fit(pointsPerUnit() < below);
}

void CompactLayout::fitScene(Scene& scene) { fitScene(scene, pointsPerUnit()); }

// Leaves pointsPerUnitFitted alone: after a fit for another size the per-frame check sees no
// change, so the caller has to fit the scene back itself.
void CompactLayout::fitScene(Scene& scene, float points) {
    for (auto& root : scene.roots())
        root->visit([points](GameObject& o) {
            if (auto* layout = o.getComponent<CompactLayout>()) layout->fit(points < layout->below);
        });
}

// Each field set here swaps with the object's own; the second swap puts the own one back.
void CompactLayout::swap() {
    GameObject& o = gameObject();
    // Tests the scene's value, which no swap alters, so both swaps pick the same fields.
    auto exchange = [](Vec2& field, Vec2& kept, const Vec2& layout) {
        if (isSet(layout)) std::swap(field, kept);
    };
    if (auto* rt = o.getComponent<RectTransform>()) {
        exchange(rt->anchorMin, kept_.anchorMin, anchorMin);
        exchange(rt->anchorMax, kept_.anchorMax, anchorMax);
        exchange(rt->pivot, kept_.pivot, pivot);
        exchange(rt->anchoredPosition, kept_.anchoredPosition, anchoredPosition);
        exchange(rt->sizeDelta, kept_.sizeDelta, sizeDelta);
    }
    if (isSet(scale)) {
        Vec2 shown{o.localScale.x, o.localScale.y};
        std::swap(shown, kept_.scale);
        o.localScale = {shown.x, shown.y, o.localScale.z};
    }
    if (auto* text = o.getComponent<Text>()) {
        // With 30 of its own and 44 here, the text shows 44 while 30 is kept; the second swap
        // returns 30.
        if (fontSize > 0) std::swap(text->fontSize, kept_.fontSize);
        if (lineSpacing > 0.f) std::swap(text->lineSpacing, kept_.lineSpacing);
    }
}

void CompactLayout::fit(bool compact) {
    // A second swap undoes the first, so a repeated request must stop here.
    if (compact == applied_) return;
    if (!applied_) {
        kept_ = {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale, fontSize, lineSpacing, true};
        swap();
        // Read before hiding, or the object would be remembered as inactive and stay hidden
        // afterwards.
        kept_.active = gameObject().activeSelf();
        applied_ = true;
        if (hidden) gameObject().setActive(false);
    } else {
        swap();
        applied_ = false;
        if (hidden) gameObject().setActive(kept_.active);
    }
}

} // namespace orvo
