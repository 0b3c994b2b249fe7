// The kept list of what a pointer hits against a fresh walk of the UI, point by point across the
// screen, while the UI changes in every way that moves, hides or changes what takes a pointer.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystemHits.h"
#include "engine/ui/Readability.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

using namespace orvo;
using orvo::test::UiScene;

namespace {

// Holds one UI and one kept list for the whole test, so that a change can find the list out of
// date. The members are public because the steps reach them through a KeptHits reference, which
// protected access would not allow from the derived test class.
class KeptHits : public ::testing::Test {
public:
    void SetUp() override {
        // The density is static and one step changes it, so it is saved first for TearDown to put
        // back.
        density = Readability::density();
        GameObject& c = ui.canvas;
        UiScene::image(c, "plate", 200.f, 200.f, 900.f, 600.f);
        button(c, "big", 1300.f, 600.f, 300.f, 120.f);
        GameObject& panel = UiScene::image(c, "panel", 250.f, 250.f, 700.f, 400.f).gameObject();
        // Small controls side by side, which take taps around themselves on a phone's screen.
        left = &button(panel, "left", 100.f, 100.f, 60.f, 60.f);
        right = &button(panel, "right", 170.f, 100.f, 60.f, 60.f);
        button(panel, "under", 320.f, 110.f, 40.f, 40.f);  // below the label, which lets taps through at first
        label = &UiScene::box(panel, "label", 300.f, 100.f, 200.f, 60.f).addComponent<Text>();
        label->raycastTarget = false;
        GameObject& over = ui.scene.createObject("over");
        overCanvas = &over.addComponent<Canvas>();
        // Puts this canvas above the first one, so the shade hides what moves under it until a
        // step lets it through or sorts the canvas lower.
        overCanvas->sortingOrder = 1;
        shade = &UiScene::image(over, "shade", 1200.f, 0.f, 720.f, 500.f);
        button(over, "corner", 1800.f, 980.f, 50.f, 50.f);
    }
    void TearDown() override { Readability::setDensity(density); }

    static GameObject& button(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
        GameObject& o = UiScene::image(parent, name, x, y, w, h).gameObject();
        o.addComponent<Button>();
        return o;
    }
    GameObject& find(const char* path) { return *ui.scene.find(path); }

    // Points all over the screen where the kept list answers otherwise than the walk; the objects hit.
    std::vector<std::string> differences(std::set<GameObject*>& hit) {
        // The box follows the screen that the current step has set, so the width swept below is
        // 1920 units on full HD and 2400 on the wide screen.
        const Letterbox box = Letterbox::fit(screen);
        std::vector<std::string> out;
        for (float x = -20.f; x < box.width + 20.f; x += 13.f)
            for (float y = -20.f; y < 1100.f; y += 11.f) {
                // Asking is what brings the list up to date: after a change the first point makes
                // it again and the remaining points reuse it.
                GameObject* kept = hits.hit(ui.scene, {x, y}, box);
                GameObject* walked = UiHits::walk(ui.scene, {x, y}, box);
                // Null goes in as well when the walk finds nothing, so the set can hold one entry
                // that is no object.
                hit.insert(walked);
                // Compares the objects themselves; the names only serve the message.
                if (kept != walked)
                    out.push_back(std::to_string(x) + "," + std::to_string(y) + ": " + (kept ? kept->name() : "none") +
                                  " instead of " + (walked ? walked->name() : "none"));
            }
        return out;
    }

    UiScene ui;
    UiHits hits;
    Vec2 screen{1920.f, 1080.f};
    float density = 1.f;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    Text* label = nullptr;
    Canvas* overCanvas = nullptr;
    Image* shade = nullptr;
};

TEST_F(KeptHits, AnswerAsTheWalkDoesAndAreMadeAgainOnlyWhenTheUiChanges) {
    struct Step {
        const char* name;
        std::function<void(KeptHits&)> change;
        bool remade;
    };
    // The steps build on each other, so moving or removing one changes what later ones test. The
    // first is remade because no list exists yet. Writing a value back unchanged must not remake
    // it, so what counts is the value and not the write.
    const std::vector<Step> steps = {
        {"as built", [](KeptHits&) {}, true},
        {"nothing changed", [](KeptHits&) {}, false},
        {"a value written again as it was", [](KeptHits& t) { t.left->localPosition = t.left->localPosition; }, false},
        {"moved", [](KeptHits& t) { t.left->localPosition.x += 25.f; }, true},
        {"turned", [](KeptHits& t) { t.find("canvas/panel").localRotation.z = 20.f; }, true},
        {"scaled", [](KeptHits& t) { t.find("canvas/panel").localScale = {1.5f, 0.8f, 1.f}; }, true},
        {"resized", [](KeptHits& t) { t.right->getComponent<RectTransform>()->sizeDelta = {90.f, 30.f}; }, true},
        {"anchored", [](KeptHits& t) {
             // Anchored to the bottom right corner, its corner lands at 1920 - 400 = 1520 across
             // and 100 up, which puts it under the shade.
             auto* r = t.find("canvas/big").getComponent<RectTransform>();
             r->anchorMin = r->anchorMax = {1.f, 0.f};
             r->anchoredPosition = {-400.f, 100.f};
         }, true},
        {"pivot", [](KeptHits& t) { t.find("canvas/big").getComponent<RectTransform>()->pivot = {1.f, 1.f}; }, true},
        {"hidden", [](KeptHits& t) { t.right->setActive(false); }, true},
        {"shown", [](KeptHits& t) { t.right->setActive(true); }, true},
        {"a parent hidden", [](KeptHits& t) { t.find("canvas/panel").setActive(false); }, true},
        {"a parent shown", [](KeptHits& t) { t.find("canvas/panel").setActive(true); }, true},
        {"a text catches", [](KeptHits& t) { t.label->raycastTarget = true; }, true},
        {"the text lets it through", [](KeptHits& t) { t.label->raycastTarget = false; }, true},
        {"the shade lets it through", [](KeptHits& t) { t.shade->raycastTarget = false; }, true},
        {"a graphic disabled", [](KeptHits& t) { t.find("canvas/plate").getComponent<Image>()->setEnabled(false); }, true},
        {"a button disabled", [](KeptHits& t) { t.left->getComponent<Button>()->setEnabled(false); }, true},
        {"an element added", [](KeptHits& t) { button(t.find("canvas/panel"), "new", 400.f, 300.f, 80.f, 80.f); }, true},
        {"a canvas sorted under", [](KeptHits& t) { t.overCanvas->sortingOrder = -1; }, true},
        {"a canvas disabled", [](KeptHits& t) { t.overCanvas->setEnabled(false); }, true},
        {"a canvas enabled", [](KeptHits& t) { t.overCanvas->setEnabled(true); }, true},
        {"a phone's screen", [](KeptHits& t) { t.screen = {844.f, 390.f}; }, true},
        {"its density", [](KeptHits&) { Readability::setDensity(3.f); }, true},
        {"a small button moved on the phone", [](KeptHits& t) { t.right->localPosition.y -= 40.f; }, true},
        {"a wide screen", [](KeptHits& t) { t.screen = {2400.f, 1080.f}; }, true},
        {"removed", [](KeptHits& t) {
             // The pointer right must not be used by a step placed after this one.
             t.ui.scene.destroy(*t.right);
             t.ui.scene.tick();
         }, true},
        {"nothing changed after all that", [](KeptHits&) {}, false},
    };
    // Keeps names and not pointers, because one of the objects is destroyed along the way.
    std::set<std::string> everHit;
    for (const Step& s : steps) {
        s.change(*this);
        // Read after the change and before the first question, so only a list made for this step's
        // points counts.
        const std::int64_t before = hits.builds();
        std::set<GameObject*> hit;
        const std::vector<std::string> wrong = differences(hit);
        // The message is put together only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(wrong.empty()) << s.name << ": " << wrong.size() << " points differ, the first " << wrong.front();
        EXPECT_EQ(hits.builds() > before, s.remade) << s.name;
        // Guards against a sweep that agrees only because it reaches next to nothing. A null entry
        // counts towards the four.
        EXPECT_GE(hit.size(), 4u) << s.name << ": the points reach several elements";
        for (GameObject* o : hit)
            if (o) everHit.insert(o->name());
    }
    // Every kind of answer came up: own rectangles, tap areas, covered, seen through, on both canvases.
    for (const char* name : {"plate", "big", "panel", "left", "right", "label", "under", "shade", "corner", "new"})
        EXPECT_TRUE(everHit.count(name)) << name;
}

} // namespace
