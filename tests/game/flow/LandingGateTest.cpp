// The landing's ad gate: the countdown, the start button and what the advertisement's end does.
#include "game/flow/LandingStage.h"

#include "engine/core/Application.h"
#include "engine/ui/Button.h"

namespace orvo::testing {
namespace {

// Plays the landing's countdown and start button in fixed frames, 32 to the second, and checks
// when the downloads begin. downloadsStarted looks for a request in the static record of the main
// package. One test measures the frames between the numbers of the countdown; the other ends the
// gate under each listed mix of ad readiness, mode and result. The scripted ad service lets the
// test itself decide when an advertisement ends.
class LandingGate : public LandingStage {
protected:
    bool downloadsStarted() const { return LandingPageController::maininfo.uwr != nullptr; }
};

TEST_F(LandingGate, CountsDownFromFiveASecondApartThenTheStartButtonBecomesUsable) {
    openLanding();
    EXPECT_TRUE(Application::keepScreenAwake());
    const Button& start = at<Button>("hud/adGate/startBtn");
    EXPECT_EQ(text("hud/adGate/countdown"), "5");
    EXPECT_FALSE(start.interactable);
    tap("hud/adGate/startBtn");
    EXPECT_EQ(landing().isNeedToShowAD, AdProcess::idle) << "the button does nothing before the countdown ends";

    // Each number stays one second; the button becomes usable one second after "0".
    std::vector<std::string> numbers;
    std::vector<int> changedAt;
    int usableAt = -1;
    // Five number changes and the extra second before the button take about six seconds, so eight
    // leave room to see a late or surplus change.
    for (int frame = 0; frame < 8 * kFramesPerSecond; ++frame) {
        step();
        const std::string& now = text("hud/adGate/countdown");
        // While the list is empty the comparison is with the 5 shown on opening, so that number is
        // not recorded.
        if (now != (numbers.empty() ? "5" : numbers.back())) {
            numbers.push_back(now);
            changedAt.push_back(frame);
        }
        if (usableAt < 0 && start.interactable) usableAt = frame;
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    ASSERT_EQ(changedAt.size(), 5u);
    EXPECT_LT(changedAt[0], kFramesPerSecond) << "the first second began with the first frame";
    for (std::size_t i = 1; i < changedAt.size(); ++i) EXPECT_EQ(changedAt[i] - changedAt[i - 1], kFramesPerSecond);
    // usableAt stays -1 if the button never becomes usable, which makes the difference negative
    // and fails the check.
    EXPECT_EQ(usableAt - changedAt.back(), kFramesPerSecond);
    EXPECT_FALSE(downloadsStarted());
}

// adShown is an expectation and not an input. result counts just when adShown is true; the other
// rows carry a value that is never reported.
struct GateCase {
    const char* name;
    bool adReady;
    bool googleMode;
    bool adShown;
    ShowResult result;  // how the shown advertisement ends
    bool adapterInScene = true;
};

class LandingGateEnds : public LandingGate, public ::testing::WithParamInterface<GateCase> {};

TEST_P(LandingGateEnds, TheDownloadsStartWhenTheGateEndsWhateverTheAdvertisementDid) {
    const GateCase& c = GetParam();
    ads->setReady(AdService::kRewardedPlacement, c.adReady);
    if (c.adapterInScene) {
        openLanding();
    } else {
        std::string text = *SceneManager::sceneText("landing");
        // Has to match the scene file character for character, including the trailing comma, so
        // that cutting it out leaves valid JSON.
        const std::string adapter = R"({"name": "ads", "components": {"ADSManager": {}}},)";
        ASSERT_NE(text.find(adapter), std::string::npos);
        text.erase(text.find(adapter), adapter.size());
        // openLanding would do this, but this branch loads the altered text itself and must
        // install the release first.
        ReleaseConfig::install(release);
        SceneManager::loadSceneFromText("landing", text);
        step();
    }
    landing().isGoogleMode = c.googleMode;
    pressStartWhenUsable();
    if (c.adShown) {
        EXPECT_EQ(ads->shown, std::vector<std::string>{AdService::kRewardedPlacement});
        step(3);
        EXPECT_FALSE(downloadsStarted()) << "the gate waits for the advertisement to end";
        EXPECT_TRUE(shown("hud/adGate"));
        ads->reportFinished(AdService::kRewardedPlacement, c.result);
        step();
    } else {
        EXPECT_TRUE(ads->shown.empty());
    }
    EXPECT_TRUE(downloadsStarted());
    EXPECT_FALSE(shown("hud/adGate"));
    EXPECT_EQ(landing().isNeedToShowAD, AdProcess::show);

    // A second press changes nothing.
    const auto firstRequest = LandingPageController::maininfo.uwr;
    // Called directly, because the gate is hidden by now and a tap would not reach its button.
    landing().showAD();
    step();
    EXPECT_EQ(LandingPageController::maininfo.uwr, firstRequest);
    EXPECT_LE(ads->shown.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Landing, LandingGateEnds,
    ::testing::Values(GateCase{"noAdvertisementReady", false, false, false, ShowResult::Failed},
                      GateCase{"watchedToTheEnd", true, false, true, ShowResult::Finished},
                      GateCase{"skipped", true, false, true, ShowResult::Skipped},
                      GateCase{"failed", true, false, true, ShowResult::Failed},
                      GateCase{"googleModeWithAnAdvertisementReady", true, true, false, ShowResult::Failed},
                      GateCase{"googleModeWithoutAdvertisement", false, true, false, ShowResult::Failed},
                      GateCase{"readyWithoutAnAdapterInTheScene", true, false, false, ShowResult::Failed, false}),
    [](const auto& each) { return std::string(each.param.name); });

} // namespace
} // namespace orvo::testing
