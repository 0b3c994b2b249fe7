// Every scene and every panel it can open, laid out on the screens players have: the smallest text
// drawn and the smallest tap area, found by walking the UI tree as the renderer and the event
// system lay it out, and every text drawn larger to stay readable still inside its rectangle.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/FontCache.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CompactLayout.h"
#include "engine/ui/Readability.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiLayout.h"
#include "game/persistence/DataController.h"
#include "support/ScenePackages.h"

namespace orvo::testing {
namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
    float density;  // drawn pixels per point
};

// Phone held sideways in a window and on the page (844x390 CSS pixels at the page's density),
// a small laptop, full HD and a wide phone-shaped window.
const Screen kScreens[] = {
    {"844x390", {844.f, 390.f}, 1.f},
    {"page 844x390 @2.27", {1916.f, 885.f}, 2.27f},
    {"1280x720", {1280.f, 720.f}, 1.f},
    {"1920x1080", {1920.f, 1080.f}, 1.f},
    {"2400x1080", {2400.f, 1080.f}, 1.f},
};

const char* const kScenes[] = {"landing", "main", "herochoice", "battle", "kingdom", "learning"};

struct Smallest {
    std::string name;
    float size = 1e9f;  // points
    void offer(float s, const GameObject& o, const std::string& view) {
        if (s < size) {
            size = s;
            name = o.path() + (view.empty() ? "" : " (with " + view + " open)");
        }
    }
};

struct Findings {
    Smallest text, tap;
    std::map<std::string, std::string> overflowing;  // texts whose grown lines run out of their rectangle
};

// The text's lines as drawn at this many pixels per unit, in units.
TextLayoutResult drawnLines(FontCache& fonts, const Text& t, int fontSize, const Rect& box, float pixelsPerUnit) {
    const int pixels = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit)));
    TTF_Font* regular = fonts.font(false, pixels);
    if (!regular) return {};
    TextMeasure measure;
    measure.width = [&](std::string_view s, bool bold) {
        int w = 0, h = 0;
        TTF_SizeUTF8(fonts.font(bold, pixels, s), std::string(s).c_str(), &w, &h);
        return static_cast<float>(w) / pixelsPerUnit;
    };
    measure.lineHeight = static_cast<float>(TTF_FontLineSkip(regular)) / pixelsPerUnit;
    TextLayoutOptions o;
    o.boxWidth = box.w;
    o.boxHeight = box.h;
    o.alignment = t.alignment;
    o.wrap = t.wrap;
    o.lineSpacing = t.lineSpacing;
    o.breakWords = fontSize == t.fontSize;
    return layoutText(t.runs(), o, measure);
}

// A grown text runs out of its rectangle when its lines are taller than the rectangle by more than
// a line's own room above and below its letters, or its widest line is wider.
constexpr float kTallerAllowed = 1.25f;
constexpr float kWiderAllowed = 1.02f;

std::string overflow(const TextLayoutResult& lines, const Rect& box) {
    float widest = 0.f;
    for (const TextLine& line : lines.lines) widest = std::max(widest, line.width);
    auto units = [](float v) { return std::to_string(std::lround(v)); };
    std::string out;
    if (lines.height > box.h * kTallerAllowed) out = units(lines.height) + " of " + units(box.h) + " units tall";
    if (widest > box.w * kWiderAllowed)
        out += (out.empty() ? "" : ", ") + units(widest) + " of " + units(box.w) + " units wide";
    return out;
}

bool drawsWords(const Text& t) {
    if (!t.isActiveAndEnabled() || t.drawnColor().a <= 0.f) return false;
    const std::string shown = t.richText ? stripRichText(t.text) : t.text;
    return shown.find_first_not_of(" \n") != std::string::npos;
}

// One view of the scene (what is open now) laid out on the screen.
void walk(const Scene& scene, const std::string& view, Findings& f) {
    static FontCache fonts;
    const Letterbox box = Letterbox::fit(Input::screenSize());
    std::vector<UiNode> nodes;
    for (Canvas* canvas : UiLayout::canvases(scene)) UiLayout::collect(canvas->gameObject(), nodes, box.area());
    for (const UiNode& node : nodes) {
        const float pixelsPerUnit = node.toCanvas.uniformScale() * box.scale;
        if (const Text* t = node.object->getComponent<Text>(); t && drawsWords(*t)) {
            const int drawn = Readability::readableFontSize(t->fontSize, box.scale);
            f.text.offer(Readability::capHeightPoints(static_cast<float>(drawn), pixelsPerUnit), *node.object, view);
            if (drawn > t->fontSize) {
                const std::string how = overflow(drawnLines(fonts, *t, drawn, node.rect, pixelsPerUnit), node.rect);
                if (!how.empty())
                    f.overflowing.emplace(node.object->path(), "font " + std::to_string(drawn) + " for " +
                                                                   std::to_string(t->fontSize) + ": " + how +
                                                                   (view.empty() ? "" : " (with " + view + " open)"));
            }
        }
        if (Readability::isTapTarget(*node.object)) {
            const Rect area = Readability::tapArea(node.rect, pixelsPerUnit);
            const float side = std::min(std::fabs(area.w), std::fabs(area.h)) * pixelsPerUnit / Readability::density();
            f.tap.offer(side, *node.object, view);
        }
    }
}

// Words in the world (over the fighters), shown or waiting to be shown, at the camera's scale.
void walkWorld(Scene& scene, Findings& f) {
    const Letterbox box = Letterbox::fit(Input::screenSize());
    const float pixelsPerUnit = Camera::worldToReference(scene, box.width).uniformScale() * box.scale;
    for (auto& root : scene.roots())
        root->visit([&](GameObject& o) {
            const TextMesh* mesh = o.getComponent<TextMesh>();
            if (!mesh || UiLayout::canvasRoot(o)) return;
            const int drawn = Readability::readableFontSize(mesh->fontSize, pixelsPerUnit);
            f.text.offer(Readability::capHeightPoints(static_cast<float>(drawn), pixelsPerUnit), o, "");
        });
}

// Opens each panel in turn: every object under a canvas that is hidden while its parent shows,
// and within it the panels it hides in turn.
void walkPanels(const Scene& scene, GameObject& object, const std::string& view, Findings& f) {
    for (auto& child : object.children()) {
        GameObject& c = *child;
        if (c.activeSelf()) {
            walkPanels(scene, c, view, f);
            continue;
        }
        // Left out of the layout of this screen, not a panel the game opens.
        if (const CompactLayout* layout = c.getComponent<CompactLayout>(); layout && layout->hidden && layout->isApplied())
            continue;
        c.setActive(true);
        const std::string opened = view.empty() ? c.name() : view + " > " + c.name();
        walk(scene, opened, f);
        walkPanels(scene, c, opened, f);
        c.setActive(false);
    }
}

class ReadableScenes : public ::testing::Test {
protected:
    static constexpr float kDelta = 1.f / 32.f;

    void SetUp() override {
        test::installBuiltPackages();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        // A player who has chosen a hero, so every scene opens as in play.
        DataController::initAllData();
        DataController::setHeroRole(4);
        DataController::setSaveNowHeroJob(HeroJob::Fighter);
        DataController::setPlayerName("Mira");
    }
    void TearDown() override {
        orvo::Readability::setDensity(1.f);
        SceneManager::unloadAll();
    }
};

TEST_F(ReadableScenes, EveryTextAndTapTargetOfEverySceneAndPanelIsBigEnoughOnEveryScreen) {
    for (const char* sceneName : kScenes) {
        Input::setScreenSize(kScreens[0].pixels);
        SceneManager::loadScene(sceneName);
        for (int i = 0; i < 240; ++i) FrameLoop::step(kDelta);
        Scene* scene = SceneManager::activeScene();
        ASSERT_NE(scene, nullptr) << sceneName;
        for (const Screen& screen : kScreens) {
            SCOPED_TRACE(std::string(sceneName) + " on " + screen.name);
            Input::setScreenSize(screen.pixels);
            orvo::Readability::setDensity(screen.density);
            FrameLoop::step(kDelta);  // the frame that lays the scene out for this screen
            Findings f;
            walk(*scene, "", f);
            walkWorld(*scene, f);
            for (Canvas* canvas : UiLayout::canvases(*scene)) walkPanels(*scene, canvas->gameObject(), "", f);
            std::printf("%-10s %-20s text %5.1f pt %s\n%-10s %-20s tap  %5.1f pt %s\n", sceneName, screen.name,
                        f.text.size, f.text.name.c_str(), "", "", f.tap.size, f.tap.name.c_str());
            for (const auto& [path, how] : f.overflowing) ADD_FAILURE() << path << " grown past its rectangle: " << how;
            EXPECT_GE(f.text.size, orvo::Readability::kMinCapHeight - 0.01f) << "smallest text: " << f.text.name;
            EXPECT_GE(f.tap.size, orvo::Readability::kMinTapSide - 0.01f) << "smallest tap area: " << f.tap.name;
        }
    }
}

} // namespace
} // namespace orvo::testing
