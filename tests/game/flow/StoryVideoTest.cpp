/*
 * Plays sponsor clips through CustomVideo and checks the skill point they earn, then the pages its
 * buttons may open. The clips are written into a temporary folder that becomes the resource root,
 * so their length is chosen by the test and no real video is needed. Playing shows the panel and
 * sets a waiting time; once enough frames have passed, the panel closes and DataController holds
 * one more point. The fixture must choose the clips before the clip is played, and it puts the old
 * root back at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/flow/CustomVideo.h"
#include "game/persistence/DataController.h"
#include "support/TestSupport.h"

namespace orvo::testing {
namespace {

// A power of two, so frame times add up without rounding and 32 frames are exactly one second.
constexpr float kDelta = 1.f / 32.f;
constexpr int kFramesPerSecond = 32;

// Each button is bound by method name to the one CustomVideo object, so invoking onClick runs the
// same call as a press. The video player sits inside the panel that is shown and hidden.
const char* const kSponsorScene = R"({"format": 1, "scene": "sponsor", "objects": [
  {"name": "panel", "children": [
    {"name": "video", "components": {"VideoPlayer": {}}}
  ]},
  {"name": "sponsor", "components": {"CustomVideo": {"videoPlayer": "panel/video", "canvasVideoPlat": "panel"}}},
  {"name": "buttons", "children": [
    {"name": "main", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openMainPage"}]}}},
    {"name": "exchange", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openExchange"}]}}},
    {"name": "blog", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openBlog"}]}}},
    {"name": "kb", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "corvaneKB"}]}}},
    {"name": "app", "components": {"Button": {"onClick": [{"target": "sponsor", "method": "openBeaconAppDownload"}]}}}
  ]}
]})";

class SponsorPanel : public ::testing::Test {
protected:
    void SetUp() override { oldRoot_ = Resources::root(); }
    // The resource root is shared by the whole process, so it is restored for the tests that
    // follow. The scene is unloaded first, while the root it was using is still set.
    void TearDown() override {
        SceneManager::unloadAll();
        Resources::setRoot(oldRoot_);
    }

    // The three sponsor clips, each `seconds` long, or none.
    void useClips(float seconds) {
        // All three clips get the same length, so the expected time holds whichever of them is
        // played. Each has a single tiny picture; the length comes from the description and not
        // from the number of frames.
        for (const char* name : {"Beacons", "Beacons2", "Beacons3"}) {
            const std::string folder = std::string(name) + "/";
            resources_.write(folder + "f000.svg",
                             R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
            resources_.write(folder + "video.json", R"({"frameRate": 1, "frames": ["f000"], "length": )" +
                                                        std::to_string(seconds) + "}");
        }
        Resources::setRoot(resources_.path());
    }
    // The temporary folder is still empty, so looking for a clip there finds none.
    void useNoClips() { Resources::setRoot(resources_.path()); }

    void load() {
        scene_ = &SceneManager::loadSceneFromText("sponsor", kSponsorScene);
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }
    bool panelShown() const { return scene_->find("panel")->activeSelf(); }

    Scene* scene_ = nullptr;
    test::TempFolder resources_{"orvo-sponsor"};
    std::filesystem::path oldRoot_;
};

TEST_F(SponsorPanel, AThirtySecondClipGrantsOnePointThirtyThreeSecondsAfterItStarts) {
    useClips(30.f);
    load();
    EXPECT_FALSE(panelShown());
    // The static pointer must name this scene's component, because playADVideo is called without
    // an object.
    ASSERT_EQ(CustomVideo::me, scene_->find("sponsor")->getComponent<CustomVideo>());
    const int before = DataController::getTotalUnUsedSkillPoint();

    CustomVideo::playADVideo();
    EXPECT_TRUE(panelShown());
    // The clip's 30 s plus 3 s more.
    EXPECT_FLOAT_EQ(CustomVideo::me->videoPlayTime, 33.f);
    // 33 x 32 - 1 = 1055 frames, one short of the grant; the single step below is number 1056, at
    // exactly 33 s.
    step(33 * kFramesPerSecond - 1);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), before) << "just before 33 s";
    EXPECT_TRUE(panelShown());

    step();
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), before + 1) << "at 33 s";
    EXPECT_FALSE(panelShown());
    // Another minute of frames, longer than a whole further round, must not add a second point.
    step(60 * kFramesPerSecond);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), before + 1) << "only once";
}

TEST_F(SponsorPanel, AMissingClipIsReportedAndGrantsNothing) {
    useNoClips();
    load();
    // Opened after loading, so the one message counted below comes from trying to play and not
    // from the scene.
    test::LogCapture log;
    CustomVideo::playADVideo();
    // The panel has to stay closed and the points at zero even after waiting; the failed start
    // must leave no countdown behind.
    step(10 * kFramesPerSecond);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 0);
    EXPECT_EQ(log.count("CustomVideo: sponsor clip"), 1);
}

TEST_F(SponsorPanel, OnlyHttpsPagesOfTheReleaseAreOpened) {
    load();
    CustomVideo::setSponsorPages({.mainPage = "https://corvane.example/",
                                  .exchange = "http://exchange.corvane.example/",
                                  .blog = "",
                                  .helpDesk = "HTTPS://help.corvane.example/kb/7",
                                  .appDownload = "https://app.corvane.example/get it"});
    // One page per rule: a plain http page, an empty one and one with a space in it are refused,
    // while a scheme in capitals is accepted and the address is passed on unchanged.
    const struct {
        const char* button;
        const char* opened;
    } cases[] = {{"main", "https://corvane.example/"},
                 {"exchange", ""},
                 {"blog", ""},
                 {"kb", "HTTPS://help.corvane.example/kb/7"},
                 {"app", ""}};
    for (const auto& c : cases) {
        // Clears the last opened page, so an empty result means that this press opened nothing.
        // With a log of its own for each press, a refusal must write exactly one line and an
        // opened page none.
        Application::reset();
        test::LogCapture log;
        scene_->find(std::string("buttons/") + c.button)->getComponent<Button>()->onClick.invoke();
        EXPECT_EQ(Application::lastOpenedUrl(), c.opened) << c.button;
        EXPECT_EQ(log.lines().size(), std::string(c.opened).empty() ? 1u : 0u) << c.button;
    }
}

} // namespace
} // namespace orvo::testing
