// A sponsor page button the release gives nowhere to go is not shown: pressing it would open
// nothing. The others, and the clip button, stay.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CompactLayout.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/CustomVideo.h"

namespace orvo::testing {
namespace {

// Loads a small scene from text, runs one frame and reads which buttons are still active. The page
// addresses are static on CustomVideo, so a test puts them in the state it needs before loading,
// and the tests that set them clear them after unloading. A button is tied to its page only by the
// onClick method it names on "sponsor", which is why two of them sit outside that object. The last
// test adds rectangles and checks how the rows and the plate move when a row goes.
const char* const kScene = R"({"format": 1, "scene": "sponsor", "objects": [
  {"name": "sponsor", "components": {"CustomVideo": {}}, "children": [
    {"name": "clip", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "playADVideo"}]}}},
    {"name": "main", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openMainPage"}]}}},
    {"name": "exchange", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openExchange"}]}}},
    {"name": "blog", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openBlog"}]}}}
  ]},
  {"name": "elsewhere", "children": [
    {"name": "kb", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "corvaneKB"}]}}},
    {"name": "app", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openBeaconAppDownload"}]}}}
  ]}
]})";

TEST(SponsorButtons, APageButtonWithoutAnAddressItWouldOpenIsHidden) {
    // The exchange page does have an address, but a plain http one, and the table expects it
    // hidden just like the two empty ones. Testing for an empty string alone would fail that row.
    CustomVideo::setSponsorPages({.mainPage = "https://corvane.example/",
                                  .exchange = "http://exchange.corvane.example/",  // refused when pressed
                                  .blog = "",
                                  .helpDesk = "https://help.corvane.example/kb/7",
                                  .appDownload = ""});
    Scene& scene = SceneManager::loadSceneFromText("sponsor", kScene);
    FrameLoop::step(1.f / 32.f);
    const struct {
        const char* button;
        bool shown;
    } cases[] = {{"sponsor/clip", true},     {"sponsor/main", true},  {"sponsor/exchange", false},
                 {"sponsor/blog", false},    {"elsewhere/kb", true},  {"elsewhere/app", false}};
    // activeSelf reads the button's own flag, not its parent's, so a row speaks for that button
    // alone. Each path has to match the names in kScene.
    for (const auto& c : cases) EXPECT_EQ(scene.find(c.button)->activeSelf(), c.shown) << c.button;
    SceneManager::unloadAll();
    // The addresses outlive the scene, so leaving them set would carry them into the next test of
    // the same run.
    CustomVideo::resetStatics();
}

TEST(SponsorButtons, WithoutAReleaseEveryPageButtonIsHidden) {
    CustomVideo::resetStatics();
    Scene& scene = SceneManager::loadSceneFromText("sponsor", kScene);
    FrameLoop::step(1.f / 32.f);
    // The clip button plays a video and needs no page, so it tells hiding the page buttons apart
    // from hiding every button.
    EXPECT_TRUE(scene.find("sponsor/clip")->activeSelf());
    for (const char* page : {"sponsor/main", "sponsor/exchange", "sponsor/blog", "elsewhere/kb", "elsewhere/app"})
        EXPECT_FALSE(scene.find(page)->activeSelf()) << page;
    SceneManager::unloadAll();
}

// A panel of three rows 100 apart, the middle page without an address: the rows left close up
// under the first, and the plate loses one row (less a margin) at its bottom, in its own layout and
// in its small-screen one.
const char* const kPanelScene = R"({"format": 1, "scene": "sponsor", "objects": [
  {"name": "sponsor", "components": {"RectTransform": {"anchoredPosition": [0, 0], "sizeDelta": [400, 400]},
                                     "CompactLayout": {"sizeDelta": [500, 460]}, "CustomVideo": {}}, "children": [
    {"name": "clip", "components": {"RectTransform": {"anchoredPosition": [0, 100]},
                                    "Button": {"onClick": [{"target": "sponsor", "method": "playADVideo"}]}}},
    {"name": "main", "components": {"RectTransform": {"anchoredPosition": [0, 0]},
                                    "Button": {"onClick": [{"target": "sponsor", "method": "openMainPage"}]}}},
    {"name": "blog", "components": {"RectTransform": {"anchoredPosition": [0, -100]},
                                    "Button": {"onClick": [{"target": "sponsor", "method": "openBlog"}]}}}
  ]}
]})";

TEST(SponsorButtons, TheButtonsLeftCloseUpAndThePlateEndsUnderTheLastKeepingItsTop) {
    // Only the blog is given, so the main page, the middle row, is the one that goes.
    CustomVideo::setSponsorPages({.blog = "https://blog.corvane.example/"});
    Scene& scene = SceneManager::loadSceneFromText("sponsor", kPanelScene);
    FrameLoop::step(1.f / 32.f);
    auto* plate = scene.find("sponsor")->getComponent<RectTransform>();
    auto* compact = scene.find("sponsor")->getComponent<CompactLayout>();
    // One row step of 100 less a margin of 20 is 80, which takes the plate from 400 to 320.
    const float shrink = 100.f - 20.f;
    // The top edge is the centre plus half the height, here 200. At a height of 320 the centre has
    // to rise to 40 to keep it: 40 + 160 = 200.
    const float top = 0.f + 400.f / 2.f;
    EXPECT_FALSE(scene.find("sponsor/main")->activeSelf());
    EXPECT_FLOAT_EQ(plate->sizeDelta.y, 400.f - shrink);
    EXPECT_FLOAT_EQ(plate->anchoredPosition.y + plate->sizeDelta.y / 2.f, top);
    // Rows are placed relative to the plate, whose centre rose by 40. The clip goes from 100 to 60
    // to stay where it was, and the blog ends at -40, which is the hidden row's old place.
    EXPECT_FLOAT_EQ(scene.find("sponsor/clip")->getComponent<RectTransform>()->anchoredPosition.y, 100.f - shrink / 2.f);
    EXPECT_FLOAT_EQ(scene.find("sponsor/blog")->getComponent<RectTransform>()->anchoredPosition.y, 0.f - shrink / 2.f);
    // The small-screen height loses the same 80, from 460 to 380, with its top kept at 230.
    compact->fit(true);
    EXPECT_FLOAT_EQ(plate->sizeDelta.y, 460.f - shrink);
    EXPECT_FLOAT_EQ(plate->anchoredPosition.y + plate->sizeDelta.y / 2.f, 0.f + 460.f / 2.f);
    // Going back has to give 320 again: neither the full 400 nor a plate shortened twice.
    compact->fit(false);
    EXPECT_FLOAT_EQ(plate->sizeDelta.y, 400.f - shrink);
    SceneManager::unloadAll();
    CustomVideo::resetStatics();
}

} // namespace
} // namespace orvo::testing
