// Every word on a control reads against the control: a contrast of at least 4.5:1 (WCAG AA) between
// the label's colour and the colour most of its rectangle covers on the control's picture.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Picture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiLayout.h"
#include "game/persistence/DataController.h"
#include "support/ScenePackages.h"

namespace orvo::testing {
namespace {

constexpr double kLeastContrast = 4.5;

double channel(float c) {
    const double v = std::clamp(static_cast<double>(c), 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double luminance(Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color over(Color top, Color below) {
    auto mix = [&](float t, float b) { return t * top.a + b * (1.f - top.a); };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), 1.f};
}

TEST(Contrast, TableOfKnownPairs) {
    struct Case {
        Color a, b;
        double expected;
    };
    const Case cases[] = {
        {Color::rgba(0, 0, 0), Color::rgba(255, 255, 255), 21.0},
        {Color::rgba(255, 255, 255), Color::rgba(255, 255, 255), 1.0},
        {Color::rgba(118, 118, 118), Color::rgba(255, 255, 255), 4.54},  // the lightest grey that passes on white
        {Color::rgba(255, 0, 0), Color::rgba(255, 255, 255), 4.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrast(c.a, c.b), c.expected, 0.01);
        EXPECT_NEAR(contrast(c.b, c.a), c.expected, 0.01);
    }
}

// The colour most of the label's rectangle lies on: the commonest opaque pixel of the picture under
// it, tinted by the image's colour; the image's own colour where it has no picture.
// About where the words of a one-line label lie in its rectangle, by its alignment (a character of
// DejaVu Sans Bold is about 0.7 of the font size wide, a capital 0.73 tall).
Rect wordsIn(const Text& label, const Rect& box) {
    const std::string shown = stripRichText(label.text);
    const float w = std::min(box.w, 0.7f * static_cast<float>(label.fontSize * static_cast<int>(shown.size())));
    const float h = std::min(box.h, 0.73f * static_cast<float>(label.fontSize));
    const int column = static_cast<int>(label.alignment) % 3, row = static_cast<int>(label.alignment) / 3;
    const float x = box.x + (box.w - w) * (column == 0 ? 0.f : column == 1 ? 0.5f : 1.f);
    const float y = box.y + (box.h - h) * (row == 0 ? 1.f : row == 1 ? 0.5f : 0.f);
    return {x, y, w, h};
}

// beside: the label lies on no opaque pixel of the picture (a caption beside an icon).
Color backgroundOf(const Image& image, const UiNode& imageNode, const Text& label, const UiNode& labelNode,
                   std::string& problem,
                   bool& beside) {
    if (image.sprite.empty()) return image.color;
    const Picture* picture = Resources::picture(image.sprite);
    SDL_Surface* s = picture ? picture->surface() : nullptr;
    if (!s || s->format->BytesPerPixel != 4) {
        problem = "picture " + image.sprite + " cannot be read";
        return {};
    }
    Affine2 toImage;
    imageNode.toCanvas.invert(toImage);
    const Affine2 labelToImage = toImage * labelNode.toCanvas;
    const Rect words = wordsIn(label, labelNode.rect);
    const Vec2 a = labelToImage.apply(words.min()), b = labelToImage.apply(words.max());
    const Rect& r = imageNode.rect;
    auto column = [&](float x) { return std::clamp(static_cast<int>((x - r.x) / r.w * s->w), 0, s->w - 1); };
    auto row = [&](float y) { return std::clamp(static_cast<int>((1.f - (y - r.y) / r.h) * s->h), 0, s->h - 1); };
    const int x0 = column(std::min(a.x, b.x)), x1 = column(std::max(a.x, b.x));
    const int y0 = row(std::max(a.y, b.y)), y1 = row(std::min(a.y, b.y));
    std::map<Uint32, int> counts;
    SDL_LockSurface(s);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
            Uint8 cr, cg, cb, ca;
            SDL_GetRGBA(p, s->format, &cr, &cg, &cb, &ca);
            if (ca == 255) ++counts[(Uint32(cr) << 16) | (Uint32(cg) << 8) | cb];
        }
    SDL_UnlockSurface(s);
    if (counts.empty()) {
        beside = true;
        return {};
    }
    Uint32 most = counts.begin()->first;
    for (const auto& [rgb, n] : counts)
        if (n > counts[most]) most = rgb;
    const Color face = Color::rgba((most >> 16) & 255, (most >> 8) & 255, most & 255);
    return {face.r * image.color.r, face.g * image.color.g, face.b * image.color.b, image.color.a};
}

// The nearest image at or above the label, up to the control itself.
const Image* imageUnder(const GameObject& label, const GameObject& control, const GameObject*& at) {
    for (const GameObject* o = &label; o; o = o->parent()) {
        if (const Image* i = o->getComponent<Image>()) {
            at = o;
            return i;
        }
        if (o == &control) break;
    }
    return nullptr;
}

void textsBelow(GameObject& o, std::vector<GameObject*>& out) {
    for (auto& c : o.children()) {
        if (c->getComponent<Text>()) out.push_back(c.get());
        textsBelow(*c, out);
    }
}

// The alpha of the picture's middle pixel, tinted by the image's colour.
float middleAlpha(const Image& image) {
    if (image.sprite.empty()) return image.color.a;
    const Picture* picture = Resources::picture(image.sprite);
    SDL_Surface* s = picture ? picture->surface() : nullptr;
    if (!s || s->format->BytesPerPixel != 4) return -1.f;
    SDL_LockSurface(s);
    const Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch +
                                                      (s->w / 2) * 4);
    SDL_UnlockSurface(s);
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return static_cast<float>(a) / 255.f * image.color.a;
}

// The plate of a panel over the scene, as the scenes name it: what lies under it must not show.
const GameObject* plateOf(const GameObject& control) {
    for (const GameObject* o = control.parent(); o; o = o->parent())
        if (o->name() == "plate" && o->getComponent<Image>()) return o;
    return nullptr;
}

class ControlLabels : public ::testing::Test {
protected:
    void SetUp() override {
        Input::setScreenSize({1920.f, 1080.f});
        test::installBuiltPackages();
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        DataController::initAllData();
        DataController::setHeroRole(4);
        DataController::setSaveNowHeroJob(HeroJob::Fighter);
        DataController::setPlayerName("Mira");
    }
    void TearDown() override { SceneManager::unloadAll(); }
};

TEST_F(ControlLabels, EveryLabelOfEveryControlInEverySceneReadsAgainstItsControl) {
    int checked = 0;
    for (const char* sceneName : {"landing", "main", "herochoice", "battle", "kingdom", "learning"}) {
        Scene& scene = SceneManager::loadScene(sceneName);
        FrameLoop::step(1.f / 32.f);
        std::vector<GameObject*> controls;
        for (auto& r : scene.roots())
            r->visit([&](GameObject& o) {
                if (UiLayout::canvasRoot(o) && (o.getComponent<Button>() || o.getComponent<Toggle>())) controls.push_back(&o);
            });
        for (GameObject* control : controls) {
            if (const GameObject* plate = plateOf(*control)) {
                EXPECT_EQ(middleAlpha(*plate->getComponent<Image>()), 1.f)
                    << sceneName << " " << plate->path() << " lets what is under it show through";
            }
            std::vector<GameObject*> labels;
            textsBelow(*control, labels);
            for (GameObject* label : labels) {
                const GameObject* imageAt = nullptr;
                const Image* image = imageUnder(*label, *control, imageAt);
                ASSERT_NE(image, nullptr) << label->path() << " lies on no picture of " << control->path();
                UiNode imageNode, labelNode;
                ASSERT_TRUE(UiLayout::locate(const_cast<GameObject&>(*imageAt), imageNode));
                ASSERT_TRUE(UiLayout::locate(*label, labelNode));
                std::string problem;
                bool beside = false;
                const Color below =
                    backgroundOf(*image, imageNode, *label->getComponent<Text>(), labelNode, problem, beside);
                ASSERT_TRUE(problem.empty()) << sceneName << " " << label->path() << ": " << problem;
                if (beside) continue;
                // What shows through a see-through control is the dark of the scene's panels.
                const Color back = over(below, Color::rgba(29, 21, 40));
                const Color word = over(label->getComponent<Text>()->color, back);
                const double ratio = contrast(word, back);
                ++checked;
                EXPECT_GE(ratio, kLeastContrast) << sceneName << " " << label->path() << " on " << imageAt->path();
                if (ratio < kLeastContrast) std::printf("%s %s: %.2f\n", sceneName, label->path().c_str(), ratio);
            }
        }
        SceneManager::unloadAll();
    }
    EXPECT_GT(checked, 0) << "no control with a label was found";
}

} // namespace
} // namespace orvo::testing
