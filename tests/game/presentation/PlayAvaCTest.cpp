/*
 * Checks that the battle's portraits show the right sprite names: the hero's from the stored look
 * when the stage loads, the boss's from a static call during the fight.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/battle/BattleStageFixture.h"
#include "game/persistence/DataController.h"
#include "game/presentation/PlayAvaC.h"

namespace orvo::testing {
namespace {

class Portraits : public BattleStage {};

TEST_F(Portraits, TheHeroPortraitIsTheStoredLooksAtTheFirstFrame) {
    for (int look : {0, 7, 17}) {
        // Stored before load, as the portrait is read from it then; look 7 becomes look07, look 17
        // stays look17.
        DataController::setHeroRole(look);
        load();
        EXPECT_EQ(at<Image>("hud/hero/portrait/picture").sprite,
                  std::string("portrait/look") + (look < 10 ? "0" : "") + std::to_string(look));
    }
}

TEST_F(Portraits, TheBossPortraitFollowsTheBossAndIgnoresUnknownOnes) {
    load();
    Image& boss = at<Image>("hud/boss/portrait/picture");
    const struct {
        avaBoss boss;
        const char* sprite;
    } cases[] = {{avaBoss::b1, "portrait/BOSS_01"}, {avaBoss::b4, "portrait/BOSS_04"},
                 {avaBoss::b11, "portrait/BOSS_11"}, {static_cast<avaBoss>(11), "portrait/BOSS_11"},
                 {static_cast<avaBoss>(-1), "portrait/BOSS_11"}};
    // Order matters: the two unknown values come last and must leave the sprite set by b11.
    for (const auto& c : cases) {
        PlayAvaC::setBossSprite(c.boss);
        EXPECT_EQ(boss.sprite, c.sprite) << static_cast<int>(c.boss);
    }
}

} // namespace
} // namespace orvo::testing
