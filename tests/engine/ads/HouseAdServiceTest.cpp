// The house advertising service: readiness, the full-screen clip with its close button and
// progress bar, and every outcome reported on a later frame through the listener.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/HouseAdOverlay.h"
#include "engine/ads/HouseAdService.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/Camera.h"
#include "engine/render/PixelProbe.h"
#include "engine/resources/ResourceTestSupport.h"
#include "engine/resources/Resources.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Text.h"

using namespace orvo;
using orvo::test::pixel;
using orvo::test::Rgb;

namespace {

// A quarter of a second has an exact float value, so sums of frames carry no rounding error: six
// frames make the 1.5 s close delay and sixteen make the 4 s clip.
constexpr float kFrame = 0.25f;

// Every report with the frame it arrived on.
struct Recorder : AdListener {
    std::vector<std::string> events;
    // Grows in step with events, so frames[i] belongs to events[i]. A test that reads frames must
    // clear both vectors together or the indexes drift apart.
    std::vector<std::int64_t> frames;
    void add(std::string e) {
        events.push_back(std::move(e));
        frames.push_back(Time::frameCount());
    }
    void onAdReady(const std::string& p) override { add("ready " + p); }
    // The message is dropped, so tests check that an error came and in what order, not its
    // wording.
    void onAdError(const std::string&) override { add("error"); }
    void onAdStarted(const std::string& p) override { add("started " + p); }
    void onAdFinished(const std::string& p, ShowResult r) override { add("finished " + p + " " + showResultName(r)); }
};

// Builds a one-colour 16:9 picture, the same shape as the 960x540 surface used in the drawing
// test. The fill is pasted in unescaped, so pass a plain colour.
std::string frameSvg(const char* fill) {
    return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"9\"><rect width=\"16\" "
                       "height=\"9\" fill=\"") +
           fill + "\"/></svg>";
}

// Gives each test its own resource folder, an active scene with a camera and a listener. The
// resource root, the active scene and the installed service are process-wide, which is why
// TearDown has to undo all three.
class HouseAdServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Resources::root();
        Resources::setRoot(folder.path());
        // Entries cached under the previous root must not answer for paths in the new folder.
        Resources::clearCache();
        // A 4 s clip of eight red frames, and one whose description is broken.
        for (int i = 0; i < 8; ++i) folder.write("Spot/f" + std::to_string(i) + ".svg", frameSvg("#ff0000"));
        // At 2 frames a second the eight pictures last 8 / 2 = 4 s, the length the progress check
        // divides by.
        folder.write("Spot/video.json", R"({"frameRate": 2})");
        // The file has to exist: the clip then counts as present and the service reports ready, so
        // the failure shows up only in show().
        folder.write("Broken/video.json", "{ not json");
        SceneManager::setActiveScene(std::make_unique<Scene>("stage")).createObject("camera").addComponent<Camera>();
    }
    void TearDown() override {
        // Scenes go while the service is still installed, so an advertisement left playing is
        // removed before its service. The service goes next, because it refers to heard and to
        // day, which die with the fixture.
        SceneManager::unloadAll();
        AdService::install(nullptr);
        Resources::setRoot(saved_);
        Resources::clearCache();
    }

    // Installs a fresh service in place of any earlier one and returns a reference that holds
    // until the next install. The close delay is forced to 1.5 s whatever the caller passed.
    HouseAdService& install(HouseAdSettings settings = {}) {
        // Clips equal to the defaults count as not chosen and become the test clip. A test that
        // wants other clips must name them.
        if (settings.clips == HouseAdSettings{}.clips) settings.clips = {"Spot"};
        settings.closeDelaySeconds = 1.5f;
        // The lambda reads day at each call, so a test moves the service to another date just by
        // assigning the member.
        auto owned = std::make_unique<HouseAdService>(settings, [this] { return day; });
        // Taken before the move. Ownership changes hands but the object stays where it is on the
        // heap.
        HouseAdService& s = *owned;
        AdService::install(std::move(owned));
        s.addListener(&heard);
        return s;
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::step(kFrame);
    }

    test::ResourceFolder folder;
    Recorder heard;
    std::int32_t day = 100;

private:
    std::filesystem::path saved_;
};

TEST_F(HouseAdServiceTest, ReadinessFollowsInitialisationPlacementSettingsAndTheDailyLimit) {
    struct Case {
        const char* name;
        HouseAdSettings settings;
        std::int32_t shownToday;
        bool video, rewarded, banner;
    };
    HouseAdSettings noRewarded;
    noRewarded.rewardedReady = false;
    HouseAdSettings limitTwo;
    limitTwo.dailyLimit = 2;
    HouseAdSettings noClips;
    noClips.clips = {"NoSuchClip"};
    const std::vector<Case> cases = {
        {"defaults", {}, 0, true, true, true},
        {"rewarded switched off", noRewarded, 0, true, false, true},
        {"one left today", limitTwo, 1, true, true, true},
        {"limit reached", limitTwo, 2, false, false, true},
        {"no clip among the resources", noClips, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored day and count are written before the service exists, so each case starts from
        // a known allowance instead of what the previous one left.
        SettingsStore::current().setInt(HouseAdService::kDayKey, day);
        SettingsStore::current().setInt(HouseAdService::kShownTodayKey, c.shownToday);
        HouseAdService& s = install(c.settings);
        EXPECT_FALSE(s.isReady("rewardedVideo"));  // nothing before initialisation
        s.initialize("1234567", true);
        EXPECT_TRUE(s.isInitialized());
        EXPECT_EQ(s.isReady("video"), c.video);
        EXPECT_EQ(s.isReady("rewardedVideo"), c.rewarded);
        // The banner is ready in all five cases: neither the daily limit, the rewarded switch nor
        // a missing clip touches it.
        EXPECT_EQ(s.isReady("Android_Banner"), c.banner);
        EXPECT_FALSE(s.isReady("interstitial"));
    }
    // Yesterday's count does not hold today.
    day = 101;
    HouseAdSettings limitTwoAgain;
    limitTwoAgain.dailyLimit = 2;
    // The stored count equals the limit, 2 of 2, but under day 100 while the clock says 101, so it
    // is not held against the new day.
    SettingsStore::current().setInt(HouseAdService::kDayKey, 100);
    SettingsStore::current().setInt(HouseAdService::kShownTodayKey, 2);
    HouseAdService& s = install(limitTwoAgain);
    s.initialize("1234567", false);
    EXPECT_TRUE(s.isReady("rewardedVideo"));
}

TEST_F(HouseAdServiceTest, ReadyReportsComeOnTheNextFrameNotInsideInitialise) {
    HouseAdService& s = install();
    s.initialize("1234567", false);
    EXPECT_TRUE(heard.events.empty());
    // Read after initialize(), so a report with a greater frame number cannot have come from
    // inside that call.
    const std::int64_t before = Time::frameCount();
    frames(1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"ready video", "ready rewardedVideo", "ready Android_Banner"}));
    EXPECT_GT(heard.frames.front(), before);
}

TEST_F(HouseAdServiceTest, AClipWatchedToTheEndFinishesAndTheCloseButtonWaitsForItsDelay) {
    HouseAdService& s = install();
    s.initialize("1234567", false);
    frames(1);
    heard.events.clear();
    heard.frames.clear();

    s.show("rewardedVideo");
    EXPECT_TRUE(heard.events.empty());  // nothing from inside show()
    // A borrowed pointer, good only while playing() still returns it. The loop below checks that
    // before each use.
    HouseAdPlayer* ad = s.playing();
    ASSERT_NE(ad, nullptr);
    EXPECT_FALSE(s.isReady("rewardedVideo"));  // one at a time
    // The viewing is counted as soon as the clip starts, not when it ends.
    EXPECT_EQ(s.shownToday(), 1);
    frames(1);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"started rewardedVideo"}));

    // Before its delay the close button is hidden, closing does nothing, and the corner counts down.
    const Text* wait = SceneManager::activeScene()->find("HouseAdvertisement/wait/text")->getComponent<Text>();
    ASSERT_NE(wait, nullptr);
    // Runs while the next frame would still fall short of 1.5 s, so it stops at 1.25 s and the
    // single frame after it reaches the delay exactly. The cap of 100 keeps a stuck clock from
    // hanging the test.
    for (int i = 0; i < 100 && ad->elapsed() + kFrame < 1.5f; ++i) {
        frames(1);
        ASSERT_EQ(s.playing(), ad);
        EXPECT_FALSE(ad->closeShown()) << ad->elapsed();
        // The corner shows the seconds left, rounded up: at 0.25 s there are 1.25 s to go and it
        // reads 2; from 0.5 s there is 1 s or less and it reads 1.
        EXPECT_EQ(wait->text, ad->elapsed() < 0.5f ? "Skip in 2" : "Skip in 1") << ad->elapsed();
        ad->close();
        ASSERT_EQ(s.playing(), ad) << "closed before its delay, at " << ad->elapsed();
    }
    frames(1);
    EXPECT_TRUE(ad->closeShown()) << ad->elapsed();
    EXPECT_EQ(wait->text, "");
    // Until the clip's end the button says what closing costs: the viewing counts as skipped.
    const Text* word = ad->closeButton()->child("text")->getComponent<Text>();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->text, "Skip (no reward)");
    EXPECT_NEAR(ad->progress()->value(), ad->elapsed() / 4.f, 1e-5f);

    while (s.playing() && Time::frameCount() < 1000) frames(1);
    // The frame on which playing() became null. The finish report must carry a later number.
    const std::int64_t endedOn = Time::frameCount();
    EXPECT_EQ(heard.events.size(), 1u);  // reported a frame after the end
    frames(1);
    ASSERT_EQ(heard.events.size(), 2u);
    EXPECT_EQ(heard.events[1], "finished rewardedVideo Finished");
    EXPECT_GT(heard.frames[1], endedOn);
    EXPECT_EQ(SceneManager::activeScene()->find("HouseAdvertisement"), nullptr);
    EXPECT_TRUE(s.isReady("rewardedVideo"));
}

TEST_F(HouseAdServiceTest, ClosingEarlyOrLeavingTheSceneSkips) {
    HouseAdService& s = install();
    s.initialize("1234567", false);

    s.show("video");
    frames(8);  // 2 s: closable, not over
    HouseAdPlayer* ad = s.playing();
    ASSERT_NE(ad, nullptr);
    // Goes through the button's click instead of calling close(), so the link between button and
    // player is tested too.
    ad->closeButton()->getComponent<Button>()->click();
    EXPECT_EQ(heard.events.back(), "started video");
    frames(1);
    EXPECT_EQ(heard.events.back(), "finished video Skipped");
    EXPECT_EQ(s.playing(), nullptr);

    s.show("rewardedVideo");
    // Half a second is less than the close delay: leaving the scene ends the clip even while the
    // button would still refuse.
    frames(2);
    // The service outlives the scene. It drops the player at once but holds the report back until
    // the next frame.
    SceneManager::setActiveScene(std::make_unique<Scene>("next"));
    EXPECT_EQ(s.playing(), nullptr);
    frames(1);
    EXPECT_EQ(heard.events.back(), "finished rewardedVideo Skipped");
}

TEST_F(HouseAdServiceTest, AClipThatCannotLoadFailsOnALaterFrame) {
    HouseAdSettings broken;
    broken.clips = {"Broken"};
    HouseAdService& s = install(broken);
    s.initialize("1234567", false);
    // Readiness does not parse the description, so a clip that is present but broken still counts
    // as ready.
    ASSERT_TRUE(s.isReady("rewardedVideo"));
    frames(1);
    heard.events.clear();

    s.show("rewardedVideo");
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(s.playing(), nullptr);
    frames(1);
    // The error comes first, and a finish still follows, so a caller waiting for the end of a show
    // gets one on failure too.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"error", "finished rewardedVideo Failed"}));
    EXPECT_EQ(s.shownToday(), 0);  // a failure does not use up the day's allowance
}

TEST_F(HouseAdServiceTest, TheAdvertisementAndTheBannerAreDrawnOverTheScene) {
    HouseAdService& s = install();
    s.initialize("1234567", false);
    Scene& scene = *SceneManager::activeScene();

    s.setBannerPosition(BannerPosition::TopCenter);
    s.showBanner("Android_Banner");
    frames(1);
    SurfacePtr banner = renderSceneToSurface(scene, 960, 540);
    ASSERT_TRUE(banner);
    // The banner is centred and narrower than the screen: x 250 lies on it and x 20 lies outside.
    const Rgb strip = pixel(banner.get(), 250, 20), beside = pixel(banner.get(), 20, 20);
    EXPECT_TRUE(strip.b > strip.r && strip.b > 25) << strip;  // the banner's dark blue at the top centre
    EXPECT_EQ(beside, (Rgb{0, 0, 0})) << beside;              // the scene beside it
    s.hideBanner();
    frames(1);
    EXPECT_EQ(scene.find("HouseBanner"), nullptr);

    s.show("rewardedVideo");
    frames(9);  // about half the clip, close button up
    SurfacePtr ad = renderSceneToSurface(scene, 960, 540);
    ASSERT_TRUE(ad);
    // Nine frames are at most 2.25 s of 4 s, about 56 percent, so on the bar in the bottom rows x
    // 100 is played and x 900 is still to come.
    const Rgb middle = pixel(ad.get(), 480, 270), barDone = pixel(ad.get(), 100, 536), barToGo = pixel(ad.get(), 900, 536);
    EXPECT_GT(middle.r, 200) << middle;  // the clip's frame fills the screen
    EXPECT_LT(middle.g, 40) << middle;
    EXPECT_GT(barDone.g, 150) << barDone;  // green where the clip has played
    EXPECT_LT(barToGo.g, 80) << barToGo;   // dark where it has not
    const Rgb closeButton = pixel(ad.get(), 712, 14);  // an edge of the button, beside its word
    EXPECT_LT(closeButton.r, 100) << closeButton;  // the button's dark panel over the red clip
    // On a screen wider than 16:9 the bar still runs to the right edge.
    SurfacePtr wide = renderSceneToSurface(scene, 1200, 540);
    ASSERT_TRUE(wide);
    // This pixel is 5 from the right edge and has the bar's unplayed grey. A bar kept to a centred
    // 16:9 area would end well before it.
    EXPECT_EQ(pixel(wide.get(), 1195, 536), (Rgb{40, 40, 40}));
}

} // namespace
