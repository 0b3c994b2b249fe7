// A sponsor page button the release gives nowhere to go is not shown: pressing it would open
// nothing. The others, and the clip button, stay.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/CustomVideo.h"

namespace orvo::testing {
namespace {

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
    for (const auto& c : cases) EXPECT_EQ(scene.find(c.button)->activeSelf(), c.shown) << c.button;
    SceneManager::unloadAll();
    CustomVideo::resetStatics();
}

TEST(SponsorButtons, WithoutAReleaseEveryPageButtonIsHidden) {
    CustomVideo::resetStatics();
    Scene& scene = SceneManager::loadSceneFromText("sponsor", kScene);
    FrameLoop::step(1.f / 32.f);
    EXPECT_TRUE(scene.find("sponsor/clip")->activeSelf());
    for (const char* page : {"sponsor/main", "sponsor/exchange", "sponsor/blog", "elsewhere/kb", "elsewhere/app"})
        EXPECT_FALSE(scene.find(page)->activeSelf()) << page;
    SceneManager::unloadAll();
}

} // namespace
} // namespace orvo::testing
