// The pharmacy page of the kingdom scene over a scripted advertising service: potions only for an
// advertisement watched to its end, one advertisement per request, and the refusals.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ScriptedAdService.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/battle/PotionController.h"
#include "game/flow/KingdomStage.h"
#include "game/flow/PharmancyController.h"

namespace orvo::testing {
namespace {

// The scripted service lets a test decide how an advertisement ends, by calling reportFinished.
// Rewards are then checked on two sides: the counts PotionController returns and the texts the
// player sees.
class Pharmacy : public KingdomStage {
public:
    void SetUp() override {
        KingdomStage::SetUp();
        auto service = std::make_unique<ScriptedAdService>();
        // The raw pointer is taken before the move, because service is null once install has been
        // given it.
        ads = service.get();
        AdService::install(std::move(service));
        ads->setReady(AdService::kRewardedPlacement, true);
        savePlayer(HeroJob::Knight);
        // Past the starter grant, with counts of the test's own.
        SettingsStore::current().setInt(PotionController::kFirstUseKey, PotionController::kFirstUseDone);
        // Counts of 10, 20, 30 and 40 all differ, so a label wired to the wrong potion would show
        // the wrong number.
        for (int p = 1; p <= 4; ++p) SettingsStore::current().setInt("potion0" + std::to_string(p), 10 * p);
    }

    // Looked up on every call, so after a reload the reference belongs to the page that is loaded
    // now.
    PharmancyController& pharmacy() const { return at<PharmancyController>("pharmacy"); }
    std::string message() const { return text("hud/pharmacy/plate/message"); }
    static std::array<std::int32_t, 4> counts() {
        return {PotionController::getPotion01Num(), PotionController::getPotion02Num(),
                PotionController::getPotion03Num(), PotionController::getPotion04Num()};
    }
    // Reads the label in the potion bar, while counts() asks PotionController; comparing the two
    // tells whether the label was refreshed.
    std::string shownCount(int p) const { return text("hud/potions/potion" + std::to_string(p) + "/count"); }

    // Opens the page, presses brew and lets the next frame ask for the advertisement.
    void requestOne() {
        click("hud/buttons/pharmacyBtn");
        click("hud/pharmacy/plate/brewBtn");
        step();
    }

    // Not owned: the installed AdService holds the object, so this is usable only as long as that
    // service lives.
    ScriptedAdService* ads = nullptr;
};

TEST_F(Pharmacy, AFinishedAdvertisementBrewsOneToFourOfOneKindShownAtOnce) {
    // Nothing puts the counts back between seeds, so each pass takes its own starting counts after
    // loading.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        loadKingdom();
        const auto before = counts();
        requestOne();
        ASSERT_EQ(ads->shown.size(), 1u);
        EXPECT_EQ(pharmacy().nowADSituation, AdProcess::show);
        // Seeded after the request and right before the report, so that random numbers drawn while
        // loading or opening the page cannot shift those of the reward.
        Random::initState(seed);
        ads->reportFinished(AdService::kRewardedPlacement, ShowResult::Finished);

        // No frame runs between the report and these reads: the grant, the labels and the reward
        // plate must all be done by the time reportFinished returns.
        const auto after = counts();
        int kinds = 0;
        for (int p = 0; p < 4; ++p) {
            const std::int32_t added = after[p] - before[p];
            EXPECT_EQ(shownCount(p + 1), std::to_string(after[p]));
            // The label of a potion that gained nothing has been checked by now; the reward plate
            // is compared only with the kind that grew.
            if (added == 0) continue;
            ++kinds;
            EXPECT_GE(added, 1);
            EXPECT_LE(added, 4);
            EXPECT_EQ(text("hud/pharmacy/plate/reward/count"), std::to_string(added));
            EXPECT_EQ(at<Image>("hud/pharmacy/plate/reward/picture").sprite, "potion/potion" + std::to_string(p + 1));
        }
        EXPECT_EQ(kinds, 1);
        EXPECT_TRUE(shown("hud/pharmacy/plate/reward"));
        EXPECT_EQ(message(), PharmancyController::kSuccessMessage);
        EXPECT_EQ(pharmacy().nowADSituation, AdProcess::idle);
        // The service outlives the reload, so its list is emptied here; otherwise the next seed
        // would find two entries instead of one.
        ads->shown.clear();
    }
}

TEST_F(Pharmacy, TheQuantityFollowsTheDrawOfOneToTen) {
    // Indexed by draw - 1. Draws 1 and 2 give one potion, 3 to 6 two, 7 and 8 three, 9 and 10
    // four; a draw of 7 reads expected[6], which is 3.
    const std::int32_t expected[] = {1, 1, 2, 2, 2, 2, 3, 3, 4, 4};
    for (std::int32_t draw = 1; draw <= 10; ++draw)
        EXPECT_EQ(PharmancyController::quantityOfDraw(draw), expected[draw - 1]) << draw;
}

TEST_F(Pharmacy, NothingIsBrewedUnlessTheAdvertisementFinished) {
    struct Case {
        const char* what;
        bool ready;
        bool googleMode;
        // Empty where the request is refused outright: no advertisement may be shown, so there is
        // no result to report.
        std::optional<ShowResult> result;
        const std::string& message;
    };
    const Case cases[] = {
        {"skipped", true, false, ShowResult::Skipped, PharmancyController::kFailMessage},
        {"failed", true, false, ShowResult::Failed, PharmancyController::kFailMessage},
        {"none ready", false, false, std::nullopt, PharmancyController::kNotReadyMessage},
        {"store without advertisements", true, true, std::nullopt, PharmancyController::kNotReadyMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ads->setReady(AdService::kRewardedPlacement, c.ready);
        ads->shown.clear();
        loadKingdom();
        // Set after loading, because the flag belongs to the page object of this scene. In the
        // last row an advertisement is ready, so the flag alone must cause the refusal.
        pharmacy().isGoogleMode = c.googleMode;
        const auto before = counts();
        requestOne();
        EXPECT_EQ(ads->shown.size(), c.result ? 1u : 0u);
        if (c.result) ads->reportFinished(AdService::kRewardedPlacement, *c.result);
        EXPECT_EQ(counts(), before);
        EXPECT_EQ(message(), c.message);
        EXPECT_FALSE(shown("hud/pharmacy/plate/reward"));
        EXPECT_EQ(text("hud/pharmacy/plate/reward/count"), "0");
        EXPECT_EQ(pharmacy().nowADSituation, AdProcess::idle);
        // A request after a refusal is taken again.
        click("hud/pharmacy/plate/brewBtn");
        // Still start and not show: no frame has run since the click, and the advertisement is
        // asked for in the next one.
        EXPECT_EQ(pharmacy().nowADSituation, AdProcess::start);
    }
}

// The three presses meet different states: the first is taken, the second comes before the frame
// that asks for the advertisement, the third while it is showing.
TEST_F(Pharmacy, PressesWhileAnAdvertisementRunsAreIgnored) {
    loadKingdom();
    click("hud/buttons/pharmacyBtn");
    click("hud/pharmacy/plate/brewBtn");
    click("hud/pharmacy/plate/brewBtn");
    step();
    click("hud/pharmacy/plate/brewBtn");
    step(3);
    EXPECT_EQ(ads->shown.size(), 1u);
    const auto before = counts();
    ads->reportFinished(AdService::kRewardedPlacement, ShowResult::Finished);
    const auto after = counts();
    std::int32_t added = 0;
    // Summed over all four kinds, since which one is brewed is left to chance here; one reward
    // adds 1 to 4 in total.
    for (int p = 0; p < 4; ++p) added += after[p] - before[p];
    EXPECT_GE(added, 1);
    EXPECT_LE(added, 4);
}

TEST_F(Pharmacy, ThePageOpensWithTheWelcomeAndLeavesWithTheCountsRefreshed) {
    loadKingdom();
    EXPECT_FALSE(shown("hud/pharmacy"));
    EXPECT_EQ(shownCount(3), "30");
    click("hud/buttons/pharmacyBtn");
    EXPECT_TRUE(shown("hud/pharmacy"));
    EXPECT_EQ(message(), PharmancyController::kWelcomeMessage);
    // The call adds to the count instead of replacing it: 30 + 5 gives the 35 expected after
    // leaving.
    PotionController::setPotion03(5);  // spent or won elsewhere while the page is open
    click("hud/pharmacy/plate/leaveBtn");
    EXPECT_FALSE(shown("hud/pharmacy"));
    EXPECT_EQ(shownCount(3), "35");
}

TEST_F(Pharmacy, OpeningPlaysTheEnteringAndClosingSoundsAndTheSwitchAddsASecondEntering) {
    struct Case {
        bool playSound;
        int sounds;
    };
    for (const Case c : {Case{false, 2}, Case{true, 3}}) {
        loadKingdom();
        const AudioSource& player = at<AudioSource>("audio/pharmacy");
        ASSERT_EQ(player.oneShotsPlaying(), 0);
        // Called directly, without the button, to choose the switch. No frame runs before the
        // count is read, so every sound started by this call is still counted as playing.
        pharmacy().startThis(c.playSound);
        EXPECT_EQ(player.oneShotsPlaying(), c.sounds) << c.playSound;
    }
}

TEST_F(Pharmacy, ANewPlayerGetsTheStarterPotionsOnTheFirstVisit) {
    // SetUp has stored both the first-use mark and the four counts, so both must go before the
    // scene loads for the player to look new.
    SettingsStore::current().deleteKey(PotionController::kFirstUseKey);
    for (int p = 1; p <= 4; ++p) SettingsStore::current().deleteKey("potion0" + std::to_string(p));
    loadKingdom();
    for (int p = 1; p <= 4; ++p) EXPECT_EQ(shownCount(p), "3") << p;
}

} // namespace
} // namespace orvo::testing
