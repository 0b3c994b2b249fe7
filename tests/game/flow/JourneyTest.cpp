// A new device's first run through the real scenes: the landing fetches the build's packages,
// the main menu sends the new player to the hero choice, and the new hero reaches the battle.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/ads/AdService.h"
#include "engine/ads/ScriptedAdService.h"
#include "engine/net/PackageDownloader.h"
#include "engine/net/Release.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleFieldController.h"
#include "game/combat/RoleTemplate.h"
#include "game/flow/LandingPageController.h"
#include "game/flow/MainSceneController.h"
#include "game/flow/MenuSceneFixture.h"
#include "game/flow/ReleaseConfig.h"
#include "game/heroes/HeroKnight.h"
#include "game/persistence/DataController.h"
#include "support/TestSupport.h"

namespace orvo::testing {
namespace {

// Sets up what the scenes need to run outside the game: the content folder as scene source, the
// default release, a package downloader and an advertisement service.
class FirstRun : public MenuScenes {
protected:
    // As a member it outlives TearDown, where the downloader that uses its path is taken away.
    test::TempFolder cacheFolder{"orvo-journey-cache"};

    void SetUp() override {
        Input::setScreenSize({1920.f, 1080.f});
        SceneManager::addSource("content", folderSceneSource(std::string(ORVO_CONTENT_DIR) + "/scenes"));
        std::string error;
        auto release = Release::load(ORVO_DEFAULT_RELEASE, error);
        // A failure here skips the test body, though TearDown still runs. It also guards the
        // dereference of release below.
        ASSERT_TRUE(release) << error;
        ReleaseConfig::install(*release);
        PackageDownloader::install(std::make_unique<PackageDownloader>(PackageDownloader::Settings{cacheFolder.path()}));
        AdService::install(std::make_unique<ScriptedAdService>());  // no advertisement ready
    }
    void TearDown() override {
        // Scenes go first, while their source and the downloader are still installed.
        SceneManager::unloadAll();
        SceneManager::removeSource("content");
        PackageDownloader::install(nullptr);
    }

    // Steps until the named scene is up, giving the package reads up to 20 s of wall time.
    bool arrivesAt(const std::string& sceneName) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Looks at the name before stepping, so a scene that is already up costs no step. The
        // steady clock keeps the limit independent of changes to the system time.
        while (activeName() != sceneName && std::chrono::steady_clock::now() < deadline) {
            step();
            // Lets real time pass between steps, so that the loop does not spin through frames
            // while reads are still under way.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asks again instead of trusting the loop's end, so an arrival on the very last step still
        // counts.
        return activeName() == sceneName;
    }
};

TEST_F(FirstRun, LandingMainMenuHeroChoiceBattle) {
    SceneManager::loadScene("landing");
    step();
    ASSERT_TRUE(shown("hud/introduction")) << "a new device sees the introduction";
    tap("hud/introduction/closeBtn");
    step(7 * 32);  // past the countdown
    tap("hud/adGate/startBtn");
    // The message is built only on failure, when the landing's info text can explain what held it
    // up.
    ASSERT_TRUE(arrivesAt("main")) << "still in '" << activeName() << "': "
                                  << at<LandingPageController>("landing").info->text;
    step();

    tap("hud/buttons/playBtn");
    ASSERT_TRUE(arrivesAt("herochoice")) << "in '" << activeName() << "'";
    step();
    tap("hud/looks/grid/look11");
    tap("hud/jobs/knight");
    // The field has to be tapped before typing, so that the text goes into it.
    tap("hud/nameInput");
    type("Tova");
    tap("hud/createBtn");
    ASSERT_TRUE(arrivesAt("battle")) << "in '" << activeName() << "'";
    step();

    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::Knight);
    EXPECT_EQ(DataController::getHeroRoleIndex(), 11);
    EXPECT_EQ(DataController::getPlayerName(), "Tova");
    EXPECT_EQ(MainSceneController::getLastPushBtnName(), MainSceneBtn::playBtn);
    // Fatal, because the checks below go through this pointer.
    ASSERT_NE(BattleFieldController::me, nullptr);
    // Compares addresses, so the current hero must be the battle's own knight object and not
    // merely one of the same job.
    EXPECT_EQ(BattleFieldController::getNowHero(), static_cast<RoleTemplate*>(BattleFieldController::me->hero_knight));
    EXPECT_EQ(BattleFieldController::me->rank, 1);
}

} // namespace
} // namespace orvo::testing
