/*
 * Runs the story panel and the drifting cloud frame by frame in a small scene built from text.
 * FirstStoryer puts the picture and text of one page into the panel and changes the page every 16
 * s, while FSCloudMove shifts the cloud each frame. The fixture loads a scene with a chosen number
 * of pages, advances FrameLoop by exact fractions of a second and reads back what the panel shows.
 * A scene must be loaded before any other helper is used, since they all look objects up in it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/FSCloudMove.h"
#include "game/flow/FirstStoryer.h"

namespace orvo::testing {
namespace {

// 1/32 s frames sum exactly: 512 of them are the story's 16 s.
constexpr float kDelta = 1.f / 32.f;
constexpr int kFramesPerStory = 512;

// Page i carries entry i, both when the scene is built and when it is checked. A scene can thus
// have at most three pages unless this list grows.
const char* const kPageText[] = {"The kingdom waits.", "Eleven bosses rise.", "A dragon wakes."};

// The story panel with its first `pages` pages, over a picture and a text that start with the
// scene's own content; and a cloud.
std::string storyScene(int pages) {
    // Two pieces are built side by side: the paths the story refers to and the page objects
    // themselves. For two pages the list is "pages/p1", "pages/p2"; the separator is put before
    // every entry but the first, and zero pages leave both arrays empty but valid.
    std::string list, objects;
    for (int i = 0; i < pages; ++i) {
        const std::string name = "p" + std::to_string(i + 1);
        list += std::string(i ? ", " : "") + "\"pages/" + name + "\"";
        objects += std::string(i ? ", " : "") + R"({"name": ")" + name +
                   R"(", "components": {"StoryWhenDownload": {"backImg": "story/page)" + std::to_string(i + 1) +
                   R"(", "contents": ")" + kPageText[i] + "\"}}}";
    }
    return R"({"format": 1, "scene": "story", "objects": [
      {"name": "pages", "children": [)" +
           objects + R"(]},
      {"name": "panel", "components": {"Canvas": {}}, "children": [
        {"name": "back", "components": {"RectTransform": {}, "Image": {"sprite": "story/intro"}}},
        {"name": "text", "components": {"RectTransform": {}, "Text": {"text": "from the scene"}}}
      ]},
      {"name": "cloud", "position": [4, 2]},
      {"name": "story", "components": {
        "FirstStoryer": {"datas": [)" +
           list + R"(], "backImg": "panel/back", "story": "panel/text"},
        "FSCloudMove": {"cloudBackImgObj": "cloud"}}}
    ]})";
}

class StoryPanel : public ::testing::Test {
protected:
    // Runs no frame, so a test can still change objects, such as the cloud's rotation, before the
    // first update.
    void load(int pages) { scene_ = &SceneManager::loadSceneFromText("story", storyScene(pages)); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    GameObject& object(const std::string& path) const { return *scene_->find(path); }
    int shownIndex() const { return object("story").getComponent<FirstStoryer>()->nowStoryIndex; }
    const std::string& picture() const { return object("panel/back").getComponent<Image>()->sprite; }
    const std::string& text() const { return object("panel/text").getComponent<Text>()->text; }
    void expectShows(int index) const {
        // Stops before a negative index is used on kPageText. It leaves only this helper; the
        // calling test goes on.
        ASSERT_GE(index, 0);
        EXPECT_EQ(picture(), "story/page" + std::to_string(index + 1));
        EXPECT_EQ(text(), kPageText[index]);
    }

    Scene* scene_ = nullptr;
};

TEST_F(StoryPanel, TwoPagesAlternateEverySixteenSeconds) {
    load(2);
    step();
    // Either page may come first, so the test follows whichever was drawn instead of expecting a
    // fixed one.
    const int first = shownIndex();
    ASSERT_TRUE(first == 0 || first == 1) << first;
    expectShows(first);

    for (int turn = 1; turn <= 4; ++turn) {
        // Odd turns start on the first page drawn, even turns on the other.
        const int before = turn % 2 ? first : 1 - first;
        // One frame has already run, so 510 more reach frame 511, the last before the change; the
        // next is frame 512, at 16 s.
        step(kFramesPerStory - 2);
        EXPECT_EQ(shownIndex(), before) << "turn " << turn << ", just before 16 s";
        step();
        EXPECT_EQ(shownIndex(), 1 - before) << "turn " << turn << ", at 16 s";
        expectShows(1 - before);
        // Goes one frame past the change, so every turn starts from the same offset: 513 frames at
        // the start of the second, and 513 + 510 = 1023 is again one short of 1024.
        step();
    }
}

// With fewer than two pages the redraw has nothing else to change to.
TEST_F(StoryPanel, OnePageStaysAndNoPageLeavesTheSceneContent) {
    const struct {
        int pages;
        int index;
        const char* picture;
        const char* text;
    } cases[] = {{1, 0, "story/page1", "The kingdom waits."}, {0, FirstStoryer::kNoPage, "story/intro", "from the scene"}};
    for (const auto& c : cases) {
        load(c.pages);
        // 1537 frames, one past the third change at 48 s, so a late redraw would be noticed too.
        step(3 * kFramesPerStory + 1);
        EXPECT_EQ(shownIndex(), c.index) << c.pages << " pages";
        EXPECT_EQ(picture(), c.picture) << c.pages << " pages";
        EXPECT_EQ(text(), c.text) << c.pages << " pages";
    }
}

// The cloud steps a fixed 0.025 per frame, whatever the frame's length, and turns every 3 s.
TEST_F(StoryPanel, CloudDriftsLeftFirstAndTurnsEveryThreeSeconds) {
    // At 1/32 s, 96 frames are 3 s and 96 x 0.025 = 2.4 to the left; frame 97 already goes back,
    // to -2.375, and frame 192 is at the start again. With frames of 0.5 s the turn comes after
    // only 6 steps, at -0.15. Turned by 90 degrees, the cloud's own left points down, so four
    // steps change y by -0.1.
    const struct {
        float delta;
        int frames;
        float rotation;
        float dx, dy;
    } cases[] = {
        {kDelta, 1, 0, -0.025f, 0},      {kDelta, 96, 0, -2.4f, 0},   {kDelta, 97, 0, -2.375f, 0},
        {kDelta, 192, 0, 0, 0},          {kDelta, 193, 0, -0.025f, 0}, {0.5f, 6, 0, -0.15f, 0},
        {0.5f, 7, 0, -0.125f, 0},        {kDelta, 4, 90, 0, -0.1f},
    };
    for (const auto& c : cases) {
        load(2);
        GameObject& cloud = object("cloud");
        cloud.localRotation.z = c.rotation;
        for (int i = 0; i < c.frames; ++i) FrameLoop::step(c.delta);
        // Measured from the scene's starting position (4, 2). The tolerance covers rounding, as
        // 0.025 has no exact float value.
        EXPECT_NEAR(cloud.localPosition.x - 4.f, c.dx, 1e-4f) << c.frames << " frames of " << c.delta << " s";
        EXPECT_NEAR(cloud.localPosition.y - 2.f, c.dy, 1e-4f) << c.frames << " frames of " << c.delta << " s";
    }
}

} // namespace
} // namespace orvo::testing
