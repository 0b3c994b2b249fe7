// What the battle tells a new player around the fight: the next step after a defeat, where the
// first chest's item is worn, the hint over the three buttons, and the hero's level as the
// kingdom counts it. None of it changes the fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/FirstBattleHint.h"
#include "game/equipment/Equipment.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/IoController_EquipmentInventory.h"
#include "game/persistence/SaveTransfer.h"

namespace orvo::testing {
namespace {

// Drives the battle scene with taps, keys and frames and reads back what the screen tells the
// player. Most tests save a player, load the scene, step a frame, act, and then look at texts and
// active objects by their path in the scene. What a player has already been shown or has pressed
// lives in SettingsStore, which outlasts a scene, so it has to be written before load, and tests
// that loop over states unload the scene after each one. The last test needs no scene and sends
// the same marks through a save document.
constexpr Vec2 kAttack{1780.f, 920.f};
// Screen points of the attack and life buttons. The third button is pressed by key in these tests,
// so it needs no point.
constexpr Vec2 kLife{1340.f, 920.f};

class Guidance : public BattleStage {
protected:
    // Returns a reference into the live Text component, so use it before the scene is unloaded.
    const std::string& text(const char* path) const { return at<Text>(path).text; }
    bool shown(const char* path) const { return object(path).activeInHierarchy(); }
    static std::int32_t pressedParts() { return SettingsStore::current().getInt(FirstBattleHint::kPressedKey); }
    // The hint parts shown, as "attack life energy" in that order.
    std::string hintsShown() const {
        std::string parts;
        // The fixed order makes the result one comparable string: with life gone it is "attack
        // energy", and with nothing shown it is empty.
        for (const char* part : {"attack", "life", "energy"}) {
            if (!shown((std::string("hud/buttonHints/") + part).c_str())) continue;
            parts += (parts.empty() ? "" : " ") + std::string(part);
        }
        return parts;
    }
    // The next chest holds exactly this reward (besides its magic or skill point).
    static void nextChestGives(EquipmentsID id, BossTreasure box) { EquipmentManager::treasures[box] = {id}; }
};

TEST_F(Guidance, ADefeatNamesTheNextStepBesideTheTrainingText) {
    // The second row sets the order of advice: it has unspent points, magic and an unworn item all
    // at once, and the item wins. Magic is named in the row with no points left, and the general
    // line comes when none of the three applies.
    const struct {
        const char* state;
        std::int32_t unspent;
        std::int32_t magic;
        bool ownsAnItem;
        const char* line;
    } rows[] = {
        {"a new player", 60, 0, false, "60 skill points to spend: LEARN"},
        {"an item won and never worn", 60, 1, true, "New items to wear: EQUIPMENT"},
        {"points spent, magic won", 0, 2, false, "Magic to forge: EQUIPMENT"},
        {"nothing left to do", 0, 0, false, "Bosses fall faster with better items: keep fighting"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        // Clears the previous row's points, magic and items, so it must come before savePlayer
        // writes this row's state.
        SettingsStore::current().deleteAll();
        savePlayer(HeroJob::Knight, row.unspent);
        EquipmentDataIoController::setMagicPoint(row.magic);
        if (row.ownsAnItem) IoController_EquipmentInventory{}.setEquipmentIntoInventory(EquipmentsID::flyer);
        load();
        step();
        EXPECT_EQ(text("hud/mainInfo/nextStep"), "");

        UIController::showReStart();  // what the hero's death calls
        EXPECT_TRUE(shown("hud/mainInfo"));
        EXPECT_EQ(text("hud/mainInfo/text"), "you need more training");
        EXPECT_EQ(text("hud/mainInfo/nextStep"), row.line);
        SceneManager::unloadAll();
    }
}

TEST_F(Guidance, TheHerosDeathShowsTheLineAndTheWinDoesNot) {
    savePlayer(HeroJob::Knight);
    load();
    step();
    // A reference to the hero's own attributes, so the write below changes the running fight. With
    // one life left, the boss's attacks finish the hero without help from the test.
    RoleAttribute& hero = at<BattleFieldController>("battle").hero_knight->getThisRoleAttr();
    hero.lifeValue = 1.f;
    ASSERT_TRUE(runUntil([&] { return shown("hud/mainInfo"); }, 60 * 60)) << "the boss fells the hero";
    EXPECT_EQ(text("hud/mainInfo/nextStep"), "60 skill points to spend: LEARN");

    // The win uses the same panel with its own text, so it has to clear the advice line the defeat
    // left there.
    UIController::showReStart("Congratulations !! \n You Win!!");
    EXPECT_EQ(text("hud/mainInfo/nextStep"), "");
}

TEST_F(Guidance, OnlyTheFirstChestWithAnItemSaysWhereTheItemIsWorn) {
    savePlayer(HeroJob::Knight);
    load();
    const char* hint = "hud/chest/reward/wearHint";

    // The three wins open box1, box2 and box3 in turn, so each reward goes into the box of the
    // coming win before that boss falls.
    nextChestGives(EquipmentsID::skillPoint, BossTreasure::box1);
    felledByNextBlow();
    step();
    openChestAndContinue();
    EXPECT_EQ(text(hint), "") << "a skill point is not worn";
    // A chest without a wearable item must leave the mark unset, or the hint would be used up
    // before the first real item.
    EXPECT_EQ(SettingsStore::current().getInt(TreasureBox::kWearHintShownKey), 0);
    seconds(1.f);

    nextChestGives(EquipmentsID::flyer, BossTreasure::box2);
    felledByNextBlow();
    step();
    // Opened by hand instead of through openChestAndContinue, so that the hint is read while the
    // reward is up, before continue is clicked.
    pointerDown(kChest);
    seconds(2.2f);
    pointerUp(kChest);
    step();
    ASSERT_TRUE(TreasureBox::me->isAlreadyCompleteThis);
    EXPECT_EQ(text(hint), "Wear it in EQUIPMENT: BOOTS");
    EXPECT_EQ(SettingsStore::current().getInt(TreasureBox::kWearHintShownKey), 1);
    at<Button>("hud/chest/reward/continue").click();
    seconds(1.f);

    nextChestGives(EquipmentsID::guardianHelmet, BossTreasure::box3);
    felledByNextBlow();
    step();
    openChestAndContinue();
    // This item could be worn too, but the stored mark is already 1. The text must also be cleared
    // of the BOOTS line from the chest before.
    EXPECT_EQ(text(hint), "") << "once per player";
}

TEST_F(Guidance, TheWearHintNamesEachSlotAsTheEquipmentPageDoes) {
    const struct {
        EquipmentType slot;
        const char* text;
    } rows[] = {
        {EquipmentType::head, "Wear it in EQUIPMENT: HEAD"},     {EquipmentType::body, "Wear it in EQUIPMENT: BODY"},
        {EquipmentType::weapon, "Wear it in EQUIPMENT: WEAPON"},
        {EquipmentType::otherHand, "Wear it in EQUIPMENT: OFF HAND"},
        {EquipmentType::glove, "Wear it in EQUIPMENT: GLOVES"},  {EquipmentType::ring, "Wear it in EQUIPMENT: RING"},
        {EquipmentType::boot, "Wear it in EQUIPMENT: BOOTS"},
    };
    // Needs no battle, as the text depends on the slot alone. The labels are not just the enum
    // names in capitals: otherHand reads OFF HAND, glove GLOVES and boot BOOTS.
    for (const auto& row : rows) EXPECT_EQ(TreasureBox::wearHintFor(row.slot), row.text);
}

TEST_F(Guidance, TheChestsHintAndOddsGoWhenItOpens) {
    savePlayer(HeroJob::Knight);
    load();
    felledByNextBlow();
    step();
    EXPECT_TRUE(shown("hud/chest/hint"));
    EXPECT_TRUE(shown("hud/chest/odds"));
    pointerDown(kChest);
    seconds(2.2f);
    // Checked with the pointer still down: the hint and odds go when the chest opens, not on
    // release or on continue.
    ASSERT_TRUE(TreasureBox::me->isAlreadyCompleteThis);
    EXPECT_TRUE(shown("hud/chest/reward"));
    EXPECT_FALSE(shown("hud/chest/hint"));
    EXPECT_FALSE(shown("hud/chest/odds"));
    pointerUp(kChest);
    at<Button>("hud/chest/reward/continue").click();
    seconds(1.f);

    felledByNextBlow();
    step();
    EXPECT_TRUE(shown("hud/chest/hint")) << "the next chest waits with both again";
    EXPECT_TRUE(shown("hud/chest/odds"));
}

TEST_F(Guidance, EachButtonsHintGoesAtItsFirstPressAndStaysGoneInLaterBattles) {
    savePlayer(HeroJob::Knight);
    load();
    step();
    EXPECT_EQ(hintsShown(), "attack life energy");

    tap(kLife);
    EXPECT_EQ(hintsShown(), "attack energy");
    pointerDown(kAttack);
    seconds(1.f);  // held: many presses, one change
    pointerUp(kAttack);
    step();
    EXPECT_EQ(hintsShown(), "energy");
    EXPECT_EQ(pressedParts(), FirstBattleHint::kAttackBit | FirstBattleHint::kLifeBit);

    SceneManager::unloadAll();
    // Clears the state that statics carry from one run to the next but leaves the settings store
    // alone, so only the stored presses can keep the hints away in the new battle.
    resetRunStatics();
    load();
    step();
    EXPECT_EQ(hintsShown(), "energy") << "a new battle remembers the presses";
    pressKey(Key::L);
    EXPECT_EQ(hintsShown(), "") << "a key presses the same button";
    EXPECT_EQ(pressedParts(), FirstBattleHint::kAllBits);
}

TEST_F(Guidance, TheHintStepsAsideForTheChestTheFinisherAndTheEndPanel) {
    savePlayer(HeroJob::Knight);
    load();
    step();
    for (const char* panel : {"hud/chest", "hud/finisherBar", "hud/mainInfo"}) {
        SCOPED_TRACE(panel);
        // Switched on directly instead of being reached through a fight; the step after it lets
        // the hint react. All three parts come back afterwards, because stepping aside does not
        // count as a press.
        object(panel).setActive(true);
        step();
        EXPECT_EQ(hintsShown(), "");
        object(panel).setActive(false);
        step();
        EXPECT_EQ(hintsShown(), "attack life energy");
    }
}

TEST_F(Guidance, AStoredValueOutsideTheThreePartsCountsOnlyByItsBits) {
    const struct {
        std::int32_t stored;
        const char* shown;
    } rows[] = {{0, "attack life energy"}, {5, "life"}, {8, "attack life energy"}, {-1, ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        SettingsStore::current().setInt(FirstBattleHint::kPressedKey, row.stored);
        savePlayer(HeroJob::Knight);
        load();
        step();
        EXPECT_EQ(hintsShown(), row.shown);
        SceneManager::unloadAll();
    }
}

TEST_F(Guidance, ThePortraitShowsTheKingdomsLevelAndNoLifeMarkers) {
    const struct {
        std::int32_t unspent;
        std::int32_t spentOnSkillOne;
        const char* level;
    } rows[] = {{60, 0, "12"}, {60, 4, "12"}, {60, 5, "13"}, {4, 0, "0"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.unspent) + " unspent, " + std::to_string(row.spentOnSkillOne) + " spent");
        savePlayer(HeroJob::Knight, row.unspent);
        DataController::setPointNumData(SKILLPOINT::skill01Point, row.spentOnSkillOne);
        load();
        EXPECT_EQ(text("hud/hero/portrait/level"), row.level);
        for (const char* marker : {"hud/hero/life01", "hud/hero/life02", "hud/hero/life03"})
            EXPECT_FALSE(shown(marker)) << marker;
        SceneManager::unloadAll();
    }
}

TEST_F(Guidance, TheOneTimeMarksGoWithTheSaveAndOnlyWithValuesTheBattleWrites) {
    SettingsStore& store = SettingsStore::current();
    store.setInt(TreasureBox::kWearHintShownKey, 1);
    store.setInt(FirstBattleHint::kPressedKey, FirstBattleHint::kAttackBit | FirstBattleHint::kEnergyBit);
    const std::string document = SaveTransfer::exportDocument(store);

    // A separate, empty store, so the values read from it can only have come from the document.
    MemorySettingsStore other;
    std::string error;
    ASSERT_TRUE(SaveTransfer::importDocument(document, "save.json", other, error)) << error;
    EXPECT_EQ(other.getInt(TreasureBox::kWearHintShownKey), 1);
    EXPECT_EQ(other.getInt(FirstBattleHint::kPressedKey), 5);

    // Each value is one above the largest the battle writes: the wear mark is 0 or 1, and the
    // three press bits add up to 7 at most.
    const std::pair<const char*, int> outOfRange[] = {{TreasureBox::kWearHintShownKey, 2},
                                                      {FirstBattleHint::kPressedKey, 8}};
    for (const auto& [key, value] : outOfRange) {
        SCOPED_TRACE(key);
        // Format and version stay valid and there is a single key, so the refusal can only be
        // about its value.
        const std::string bad = R"({"format": "orvo-save", "version": 2, "keys": {")" + std::string(key) + R"(": )" +
                                std::to_string(value) + "}}";
        EXPECT_FALSE(SaveTransfer::importDocument(bad, "save.json", other, error));
        EXPECT_NE(error.find(key), std::string::npos) << error;
    }
}

} // namespace
} // namespace orvo::testing
