// The ad adapter over a scripted service, and once over the house service in the running engine.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/HouseAdOverlay.h"
#include "engine/ads/HouseAdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/ads/ADSManager.h"
#include "support/TestSupport.h"

using namespace orvo;

namespace {

// Runs the adapter in an active scene against a service whose answers the test scripts. The
// service belongs to AdService once installed; `ads` only observes it, and is valid as long as no
// other service takes its place.
class ADSManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedAdService>();
        // Taken before the move, which leaves `owned` empty.
        ads = owned.get();
        AdService::install(std::move(owned));
        scene = &SceneManager::setActiveScene(std::make_unique<Scene>("landing"));
    }
    // addComponent already publishes the adapter through `me`, while the store id and test mode
    // are handed to the service on the first frame. Setting both fields here, before any frame(),
    // is therefore early enough.
    ADSManager& addManager() {
        GameObject& o = scene->createObject("ads");
        ADSManager& m = o.addComponent<ADSManager>();
        m.googlePlayStoreId = "3456789";
        m.isTestMode = true;
        return m;
    }
    static void frame(float dt = 0.1f) { FrameLoop::step(dt); }
    // The reactions capture the fixture and only count, so a test can tell success, failure and no
    // call at all apart.
    void showCounting() {
        ADSManager::showRewardedVideo([this] { ++successes; }, [this] { ++failures; });
    }

    ScriptedAdService* ads = nullptr;
    Scene* scene = nullptr;
    int successes = 0, failures = 0;
};

TEST_F(ADSManagerTest, PublishesItselfThenRegistersAndInitialisesOnItsFirstFrameAndLeavesCleanly) {
    ADSManager& m = addManager();
    EXPECT_EQ(ADSManager::me, &m);
    EXPECT_EQ(ads->initializeCalls, 0);
    EXPECT_FALSE(ads->hasListener(&m));
    frame();
    EXPECT_TRUE(ads->hasListener(&m));
    EXPECT_EQ(ads->initializeCalls, 1);
    EXPECT_EQ(ads->gameId, "3456789");
    EXPECT_TRUE(ads->testMode);
    frame();
    EXPECT_EQ(ads->initializeCalls, 1);  // once per adapter

    // The adapter's departure is checked after one more frame, the same way its registration was.
    scene->destroy(m.gameObject());
    frame();
    EXPECT_EQ(ADSManager::me, nullptr);
    EXPECT_FALSE(ads->hasListener(&m));
}

TEST_F(ADSManagerTest, NotReadyShowsNothingAndCallsNeitherReaction) {
    std::vector<std::string> logged;
    // The sink writes into the local `logged`, so the previous sink has to be back in place before
    // this test returns.
    const Debug::Sink previous = Debug::setSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    addManager();
    frame();
    ads->setReady("rewardedVideo", false);
    EXPECT_FALSE(ADSManager::isReadyToShowThisRewarded());
    showCounting();
    frame();
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(successes + failures, 0);
    Debug::setSink(previous);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "AD not ready"), 1);

    // Without an adapter there is no advertisement either.
    SceneManager::setActiveScene(std::make_unique<Scene>("empty"));
    // The service is ready this time, so only the adapter that left with its scene can be the
    // reason that nothing is shown.
    ads->setReady("rewardedVideo", true);
    showCounting();
    EXPECT_TRUE(ads->shown.empty());
}

TEST_F(ADSManagerTest, TheResultAloneDecidesWhichReactionRuns) {
    struct Case {
        const char* placement;
        ShowResult result;
        int successes, failures;
    };
    // The last row reports a placement other than the one shown and still expects a success: the
    // adapter must not filter by placement.
    const std::vector<Case> cases = {
        {"rewardedVideo", ShowResult::Finished, 1, 0},
        {"rewardedVideo", ShowResult::Skipped, 0, 1},
        {"rewardedVideo", ShowResult::Failed, 0, 1},
        {"video", ShowResult::Finished, 1, 0},  // whatever the placement
    };
    addManager();
    frame();
    ads->setReady("rewardedVideo", true);
    EXPECT_TRUE(ADSManager::isReadyToShowThisRewarded());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + " " + showResultName(c.result));
        // Counts would otherwise add up over the rows, and each row expects exactly one reaction.
        successes = failures = 0;
        showCounting();
        EXPECT_EQ(ads->shown.back(), "rewardedVideo");
        // A start report alone must leave both counters at zero; only the finish report decides.
        ads->reportStarted(c.placement);
        EXPECT_EQ(successes + failures, 0);
        ads->reportFinished(c.placement, c.result);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
    }
}

TEST_F(ADSManagerTest, EachShowReplacesTheReactionsEvenFromInsideOne) {
    addManager();
    frame();
    ads->setReady("rewardedVideo", true);
    std::vector<std::string> calls;
    // The first success reaction asks for another show while it is still running. The Finished
    // report thus runs "first success" and stores the second pair, and the Skipped report then
    // runs "second fail". An adapter that cleared its reactions after calling them would lose the
    // second pair.
    ADSManager::showRewardedVideo(
        [&] {
            calls.push_back("first success");
            ADSManager::showRewardedVideo([&] { calls.push_back("second success"); }, [&] { calls.push_back("second fail"); });
        },
        [&] { calls.push_back("first fail"); });
    ads->reportFinished("rewardedVideo", ShowResult::Finished);
    ads->reportFinished("rewardedVideo", ShowResult::Skipped);
    EXPECT_EQ(calls, (std::vector<std::string>{"first success", "second fail"}));
    EXPECT_EQ(ads->shown.size(), 2u);
}

TEST_F(ADSManagerTest, ABannerAskedForBeforeInitialisationShowsWithinHalfASecondAfterIt) {
    // Holds initialisation back until completeInitialization(), so the request really does come
    // first. The ten frames that follow, one second in all, must keep the task waiting without
    // showing a banner.
    ads->initializesAtOnce = false;
    addManager();
    frame();
    ADSManager::showBannerAD(BannerPosition::TopCenter);
    EXPECT_EQ(ads->bannerPosition, BannerPosition::TopCenter);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(ads->bannersShown.empty());
    EXPECT_TRUE(ADSManager::me->isBannerTaskRunning());

    ads->completeInitialization();
    float waited = 0.f;
    // The 2 s limit ends the loop if the banner never comes, and the check below then fails
    // instead of hanging.
    while (ads->bannersShown.empty() && waited < 2.f) {
        frame();
        waited += 0.1f;
    }
    // The small margin absorbs the rounding of adding 0.1f repeatedly.
    EXPECT_LE(waited, 0.5f + 1e-4f);
    EXPECT_EQ(ads->bannersShown, (std::vector<std::string>{"Android_Banner"}));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(ads->bannersShown.size(), 1u);  // the task has ended
    EXPECT_FALSE(ADSManager::me->isBannerTaskRunning());
}

// Uses no fixture, because it needs the real house service and a content folder of its own. The
// resource root is process-wide, so it is saved first and put back at the end, with the cache
// cleared both times to keep the two roots' resources apart.
TEST(ADSManagerOverHouseAds, AWatchedHouseAdvertisementRewardsOnALaterFrame) {
    test::TempFolder folder;
    const auto savedRoot = Resources::root();
    Resources::setRoot(folder.path());
    Resources::clearCache();
    // Four pictures at the 2 per second set below give the clip its length.
    for (int i = 0; i < 4; ++i) folder.write("Beacons/f" + std::to_string(i) + ".svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="9"><rect width="16" height="9"/></svg>)");
    folder.write("Beacons/video.json", R"({"frameRate": 2})");  // 2 s
    AdService::install(std::make_unique<HouseAdService>());
    Scene& scene = SceneManager::setActiveScene(std::make_unique<Scene>("pharmacy"));
    scene.createObject("ads").addComponent<ADSManager>();
    FrameLoop::step(0.1f);
    ASSERT_TRUE(ADSManager::isReadyToShowThisRewarded());

    int successes = 0, failures = 0;
    std::int64_t rewardedOn = -1;
    // Notes the frame of the reward as well as the count, so the test can prove that it did not
    // come within the show call.
    ADSManager::showRewardedVideo([&] { ++successes, rewardedOn = Time::frameCount(); }, [&] { ++failures; });
    const std::int64_t shownOn = Time::frameCount();
    EXPECT_FALSE(ADSManager::isReadyToShowThisRewarded());  // on screen now
    // Three seconds of frames, enough for the 2 s clip to end and for the service to become ready
    // again.
    for (int i = 0; i < 30; ++i) FrameLoop::step(0.1f);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_GT(rewardedOn, shownOn + 20);  // after the clip's 2 s, not at once
    EXPECT_TRUE(ADSManager::isReadyToShowThisRewarded());

    SceneManager::unloadAll();
    Resources::setRoot(savedRoot);
    Resources::clearCache();
}

} // namespace
