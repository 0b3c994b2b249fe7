// The picture introduction of the landing scene and the spinner of every scene change.
#include "game/flow/LandingStage.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "game/flow/LoadingCircle.h"

namespace orvo::testing {
namespace {

// Checks the picture introduction through taps on the real landing scene, and the loading spinner
// in a small scene of its own. The value stored under kSeenKey decides whether the introduction
// opens, and closing it stores "1"; the fixture removes the mark so that a test begins as on a new
// device. The spinner tests load their scene, run one frame, and then use the static startThis and
// stopThis, which act on the circle in that scene.
class LandingIntroduction : public LandingStage {
protected:
    void SetUp() override {
        // Must come first: the stage's SetUp stores the seen mark, which would undo an earlier
        // deletion.
        LandingStage::SetUp();
        SettingsStore::current().deleteKey(IntroduceController::kSeenKey);
    }
    static std::string page() { return at<Image>("hud/introduction/page").sprite; }
};

TEST_F(LandingIntroduction, ANewDeviceSeesItAndPagesWrapAroundInBothLanguages) {
    openLanding();
    ASSERT_TRUE(shown("hud/introduction"));
    EXPECT_EQ(page(), "intro/en/page1");

    struct Press {
        const char* button;
        const char* page;
    };
    // One running sequence, where each expected page follows from the row before. Back from page 1
    // wraps to 3, forward from 3 wraps to 1, and the language button keeps the page number, as
    // from en/page2 to zh/page2.
    const Press presses[] = {
        {"backBtn", "intro/en/page3"},     {"forwardBtn", "intro/en/page1"}, {"forwardBtn", "intro/en/page2"},
        {"forwardBtn", "intro/en/page3"},  {"forwardBtn", "intro/en/page1"}, {"forwardBtn", "intro/en/page2"},
        {"enTogButton", "intro/zh/page2"}, {"forwardBtn", "intro/zh/page3"}, {"forwardBtn", "intro/zh/page1"},
        {"enTogButton", "intro/en/page1"}, {"backBtn", "intro/en/page3"},
    };
    for (const Press& p : presses) {
        tap(std::string("hud/introduction/") + p.button);
        EXPECT_EQ(page(), p.page) << "after " << p.button;
    }
    // It covers the gate: a tap on the start button's place reaches nothing beneath.
    step(7 * kFramesPerSecond);
    // The wait is longer than the roughly six seconds of the countdown, so that a tap made too
    // early is not what keeps the gate idle.
    tap("hud/adGate/startBtn");
    EXPECT_EQ(landing().isNeedToShowAD, AdProcess::idle);
    EXPECT_EQ(SettingsStore::current().getString(IntroduceController::kSeenKey), "");
}

TEST_F(LandingIntroduction, ClosedOnceItStaysAwayOnTheNextStart) {
    openLanding();
    tap("hud/introduction/closeBtn");
    EXPECT_FALSE(shown("hud/introduction"));
    EXPECT_EQ(SettingsStore::current().getString(IntroduceController::kSeenKey), "1");

    // The settings store is not touched here; it carries the mark over to the next opening.
    SceneManager::unloadAll();
    openLanding();
    EXPECT_FALSE(shown("hud/introduction"));
}

TEST_F(LandingIntroduction, StoredValuesOtherThanOneShowItAndTestModeShowsItAlways) {
    struct Case {
        const char* stored;
        bool isTest;
        bool shownAfter;
        const char* storedAfter;
    };
    // The third row is the one where the stored value changes: test mode turns "1" into "0" and
    // shows the panel. A value such as "yes" does not count as seen and is left as it is.
    for (const Case c : {Case{"0", false, true, "0"}, Case{"yes", false, true, "yes"}, Case{"1", true, true, "0"},
                         Case{"1", false, false, "1"}}) {
        SettingsStore::current().setString(IntroduceController::kSeenKey, c.stored);
        SceneManager::unloadAll();
        // Static state outlives the scene, so it is cleared to keep one row from affecting the
        // next.
        IntroduceController::resetStatics();
        // The switch is scene data: set it on the panel before its first frame.
        const std::string sceneText = *SceneManager::sceneText("landing");
        // openLanding is no use here, since it runs the first frame itself and leaves no moment to
        // set isTest.
        Scene& scene = SceneManager::loadSceneFromText("landing", sceneText);
        scene.find("hud/introduction")->getComponent<IntroduceController>()->isTest = c.isTest;
        step();
        EXPECT_EQ(shown("hud/introduction"), c.shownAfter) << c.stored << (c.isTest ? " in test mode" : "");
        EXPECT_EQ(SettingsStore::current().getString(IntroduceController::kSeenKey), c.storedAfter);
    }
}

// A scene with only a spinner, stepped once per 0.05 s turn step.
class Spinner : public ::testing::Test {
protected:
    static constexpr float kStep = 0.05f;
    LoadingCircle* circle = nullptr;
    Image* fill = nullptr;

    // Writes the mode into the scene text so that it holds from the start, then runs one frame. In
    // tested mode that frame already makes the first turn step, so a test sees 0.41 and not the
    // 0.4 of the scene.
    void open(bool testedMode) {
        Scene& scene = SceneManager::loadSceneFromText(
            "probe", std::string(R"({"format": 1, "objects": [
                {"name": "loading", "children": [{"name": "circle", "components": {"Image": {"fillMethod": "Radial360", "fillAmount": 0.4}}}]},
                {"name": "spinner", "components": {"LoadingCircle": {"topLevelLoadingImgObj": "loading",
                    "circleImg": "loading/circle:Image", "isInTestedMode": )") +
                         (testedMode ? "true" : "false") + "}}}]}");
        circle = scene.find("spinner")->getComponent<LoadingCircle>();
        fill = scene.find("loading/circle")->getComponent<Image>();
        FrameLoop::step(kStep);
    }
};

TEST_F(Spinner, OneTurnIsAHundredStepsAndStartsAgainFromEmpty) {
    open(true);
    ASSERT_TRUE(circle->isStartThis);
    EXPECT_TRUE(circle->gameObject().scene()->find("loading")->activeInHierarchy());
    std::vector<float> fills{fill->fillAmount};
    // With the first value this gives 171 entries. The fill is full at index 59, is 0.01 at index
    // 60 and is full again at index 159, so 170 steps reach past the second turn.
    for (int i = 0; i < 170; ++i) {
        FrameLoop::step(kStep);
        fills.push_back(fill->fillAmount);
    }
    // Steps of 0.01 from the 0.4 the scene drew, full after 60 of them, then from empty again.
    const auto full = std::find(fills.begin(), fills.end(), 1.f);
    ASSERT_NE(full, fills.end());
    EXPECT_NEAR(fills[0], 0.41f, 1e-5f);
    EXPECT_EQ(full - fills.begin(), 59);
    EXPECT_NEAR(*(full + 1), 0.01f, 1e-6f);
    const auto secondFull = std::find(full + 1, fills.end(), 1.f);
    ASSERT_NE(secondFull, fills.end());
    EXPECT_EQ(secondFull - full, 100);

    LoadingCircle::stopThis();
    EXPECT_FALSE(circle->isStartThis);
    EXPECT_EQ(fill->fillAmount, 0.f);
    EXPECT_FALSE(circle->gameObject().scene()->find("loading")->activeInHierarchy());
    // One more step shows that the timer no longer adds to the fill after the stop.
    FrameLoop::step(kStep);
    EXPECT_EQ(fill->fillAmount, 0.f);
}

TEST_F(Spinner, OutsideTestedModeItStartsHiddenAndEmptyUntilAsked) {
    open(false);
    EXPECT_FALSE(circle->isStartThis);
    EXPECT_EQ(fill->fillAmount, 0.f);
    EXPECT_FALSE(circle->gameObject().scene()->find("loading")->activeInHierarchy());
    LoadingCircle::startThis();
    EXPECT_TRUE(circle->gameObject().scene()->find("loading")->activeInHierarchy());
    FrameLoop::step(kStep);
    // 0.01 and not 0.41: the turn begins from empty, whatever fill the scene drew.
    EXPECT_NEAR(fill->fillAmount, 0.01f, 1e-6f);
}

} // namespace
} // namespace orvo::testing
