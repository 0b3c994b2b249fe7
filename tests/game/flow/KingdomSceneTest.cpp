// The kingdom scene as a player meets it: the introduction on the first visit only, and the three
// ways out through the scene packages.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/KingdomStage.h"
#include "support/ScenePackages.h"

namespace orvo::testing {
namespace {

using KingdomScene = KingdomStage;

TEST_F(KingdomScene, TheIntroductionShowsUntilItIsClosedOnce) {
    loadKingdom();
    EXPECT_TRUE(shown("hud/introduction"));
    loadKingdom();
    EXPECT_TRUE(shown("hud/introduction"));  // seen but not closed
    click("hud/introduction/plate/okBtn");
    EXPECT_FALSE(shown("hud/introduction"));
    EXPECT_EQ(SettingsStore::current().getInt("indrodKingdom"), 99);
    loadKingdom();
    EXPECT_FALSE(shown("hud/introduction"));
}

TEST_F(KingdomScene, EachExitLoadsItsScene) {
    test::installBuiltPackages();
    struct Case {
        const char* button;
        const char* scene;
    };
    const Case cases[] = {
        {"hud/buttons/menuBtn", "main"},
        {"hud/buttons/fightBtn", "battle"},
        {"hud/buttons/learnBtn", "learning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        savePlayer(HeroJob::Knight);
        loadKingdom();
        click(c.button);
        ASSERT_TRUE(runUntil([] { return SceneManager::activeScene()->name() != "kingdom"; }, 200));
        EXPECT_EQ(SceneManager::activeScene()->name(), c.scene);
    }
}

} // namespace
} // namespace orvo::testing
