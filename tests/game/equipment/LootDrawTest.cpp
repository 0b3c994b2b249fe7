/*
 * Tests opening boss treasure boxes, from the random draw to the stored result. An opening picks
 * one entry of the box's list and adds a gem or a skill point, then grants both at once: items go
 * to the inventory text, points to their own counters. The statistical tests seed the generator
 * first, so a run can be repeated, and compare the counts with the lists themselves. Other tests
 * call the granting, display and reset functions directly. The calls that draw or grant need a
 * living EquipmentManager, which the fixture adds to its scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/resources/Picture.h"
#include "engine/resources/ResourceTestSupport.h"
#include "engine/resources/Resources.h"
#include "game/equipment/LootFixture.h"
#include "game/persistence/EquipmentDataIoController.h"

using namespace orvo;

namespace {

using IO = EquipmentDataIoController;

class LootDrawTest : public test::LootFixture {
protected:
    // The base set-up has to come first, since the manager is added to what it prepares.
    void SetUp() override {
        LootFixture::SetUp();
        addManager();
    }
};

// Each list drawn 200 times per entry: the first reward must follow the list's own weights (an
// entry listed twice twice as likely) and the second must be gem or skill point half and half.
// Pearson's statistic against a bound 6 standard deviations above its mean fails a wrong draw
// (a skipped entry, an off-by-one range, a fixed seed) and passes a fair one.
TEST_F(LootDrawTest, DrawsFollowTheListWeightsAndHalveTheExtraReward) {
    Random::seedRun(20240601);
    // The expected weights are taken from the lists in use, so editing a list needs no change
    // here.
    for (const auto& [box, list] : EquipmentManager::treasures) {
        SCOPED_TRACE(std::string(toText(box)));
        // Scaling by the list length gives each entry about 200 expected hits whatever the box.
        // The 23 entries of box2 mean 4600 openings, with 400 hits expected for an item listed
        // twice.
        const int openings = 200 * static_cast<int>(list.size());
        std::map<EquipmentsID, int> first;
        int gems = 0;
        for (int i = 0; i < openings; ++i) {
            const auto pair = EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(box);
            // Stops at once on a wrong size, because the next lines index both elements.
            ASSERT_EQ(pair.size(), 2u);
            ASSERT_NE(std::find(list.begin(), list.end(), pair[0]), list.end());
            ASSERT_TRUE(pair[1] == EquipmentsID::gem || pair[1] == EquipmentsID::skillPoint);
            ++first[pair[0]];
            gems += pair[1] == EquipmentsID::gem;
        }
        // Counts how often each id is listed, which turns repeated entries into a single weight.
        std::map<EquipmentsID, int> weight;
        for (auto id : list) ++weight[id];
        // Checked before the sum, so that the loop below compares the same set of ids on both
        // sides.
        ASSERT_EQ(first.size(), weight.size()) << "every entry must come up";
        double chi2 = 0;
        for (const auto& [id, w] : weight) {
            const double expected = openings * double(w) / double(list.size());
            chi2 += std::pow(first[id] - expected, 2) / expected;
        }
        // The statistic has a mean of df and a variance of 2 * df. With 9 different rewards df is
        // 8, and the bound is 8 + 6 * 4 = 32.
        const double df = double(weight.size() - 1);
        EXPECT_LT(chi2, df + 6 * std::sqrt(2 * df));
        // A fair half-and-half count has a standard deviation of sqrt(n / 4). For 10400 openings
        // that is about 51, so roughly 306 either side of 5200 is accepted.
        EXPECT_NEAR(gems, openings / 2.0, 6 * std::sqrt(openings / 4.0));
    }
}

TEST_F(LootDrawTest, GhostComesUpAboutTwiceAsOftenAsLion) {
    Random::seedRun(7);
    int ghost = 0, lion = 0;
    // The list has 23 entries, so 23000 openings give 1000 expected hits for each entry.
    for (int i = 0; i < 23000; ++i) {
        const auto first = EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(BossTreasure::box2)[0];
        ghost += first == EquipmentsID::box2_Ghost;
        lion += first == EquipmentsID::box2_Lion;
    }
    // Expected 2000 and 1000; the ratio's spread is about 0.08 here.
    EXPECT_NEAR(double(ghost) / lion, 2.0, 0.35);
}

TEST_F(LootDrawTest, TheSameSeedOpensTheSameRewards) {
    // Seeds inside the lambda, so both runs start from the same generator state. The second run
    // starts with the first run's rewards already granted, so equality also shows that the draw
    // does not depend on what the player owns.
    auto run = [] {
        Random::seedRun(99);
        std::vector<EquipmentsID> out;
        for (int box = 0; box < kBossTreasureCount; ++box)
            for (auto id : EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(static_cast<BossTreasure>(box)))
                out.push_back(id);
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(LootDrawTest, AnOpeningIsGrantedAndStoredAtOnce) {
    Random::seedRun(3);
    const auto pair = EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(BossTreasure::box8);
    ASSERT_EQ(pair.size(), 2u);
    // The inventory is compared as raw stored text: a JSON array holding just the first reward.
    // The second reward raises exactly one of the two counters below.
    EXPECT_EQ(IO::getGettingEquipments(), "[\"" + std::string(toTextId(pair[0])) + "\"]");
    EXPECT_EQ(IO::getMagicPoint(), pair[1] == EquipmentsID::gem ? 1 : 0);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), pair[1] == EquipmentsID::skillPoint ? 1 : 0);
}

TEST_F(LootDrawTest, FirstBoxCanGiveTwoSkillPoints) {
    Random::seedRun(11);
    // The first entry must be the skill point, 1 of 52, and so must the extra reward, 1 of 2,
    // which gives 1 in 104. Missing it 20000 times in a row is practically impossible for a fair
    // draw.
    for (int i = 0; i < 20000; ++i) {
        // Read before each opening so that the gain of this one opening can be checked on its own.
        const int before = DataController::getTotalUnUsedSkillPoint();
        const auto pair = EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(BossTreasure::box1);
        if (pair == std::vector{EquipmentsID::skillPoint, EquipmentsID::skillPoint}) {
            EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), before + 2);
            return;
        }
        store().setInt("totalUnUsedSkillPoint", 0);  // stay below the grant ceiling
    }
    FAIL() << "no double skill point in 20000 openings (chance 1/104 each)";
}

// Rewards handed straight to the granting function, without a draw, and the stored state they must
// leave. An empty inventory string means that no item was written.
struct GrantCase {
    const char* name;
    std::vector<EquipmentsID> rewards;
    int unspentBefore;
    std::string inventory;
    int magicPoints;
    int unspentAfter;
};

TEST_F(LootDrawTest, GrantsEachRewardInOrder) {
    using enum EquipmentsID;
    // The rewards are handled one by one. An item already owned is skipped without a substitute, a
    // skill point at 501 unspent is dropped while the gem after it still counts, and none changes
    // nothing.
    const std::vector<GrantCase> cases = {
        {"item and gem", {flyer, gem}, 0, R"(["flyer"])", 1, 0},
        {"item and skill point", {box2_Glory, skillPoint}, 3, R"(["box2_Glory"])", 0, 4},
        {"two skill points", {skillPoint, skillPoint}, 0, "", 0, 2},
        {"an owned item gives nothing else", {flyer, flyer}, 0, R"(["flyer"])", 0, 0},
        {"order of the list is the order of acquisition", {giant, gem, flyer, gem}, 0, R"(["giant","flyer"])", 2, 0},
        {"a skill point above the ceiling is lost", {skillPoint, gem}, 501, "", 1, 501},
        {"none grants nothing", {none}, 0, "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wipe has to come before the starting count is stored, or it would erase that count
        // as well.
        store().deleteAll();
        store().setInt("totalUnUsedSkillPoint", c.unspentBefore);
        EquipmentManager::me->setGettingEquipmentsToInventroy(c.rewards);
        EXPECT_EQ(IO::getGettingEquipments(), c.inventory);
        EXPECT_EQ(IO::getMagicPoint(), c.magicPoints);
        EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), c.unspentAfter);
    }
}

TEST_F(LootDrawTest, WithoutAManagerNothingIsDrawnOrGranted) {
    scene.reset();  // the manager goes with its scene
    ASSERT_EQ(EquipmentManager::me, nullptr);
    // An unchanged generator state shows that no random number was used up, so a refused opening
    // does not shift later draws.
    const auto state = Random::state();
    EXPECT_TRUE(EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(BossTreasure::box1).empty());
    EXPECT_EQ(Random::state(), state);
    EXPECT_FALSE(store().hasKey("inventoryeqs"));
    EXPECT_TRUE(logged("without a loot manager"));
}

TEST_F(LootDrawTest, DisplayRecordsForThePointsAndTheItems) {
    const auto gem1 = EquipmentManager::getTragetEquipmentInstance(EquipmentsID::gem);
    const auto gem2 = EquipmentManager::getTragetEquipmentInstance(EquipmentsID::gem);
    ASSERT_TRUE(gem1 && gem2);
    // The two records are equal in value but are separate objects, so changing one cannot affect
    // the other.
    EXPECT_EQ(*gem1, *gem2);
    EXPECT_NE(&*gem1, &*gem2);
    EXPECT_EQ(gem1->getThisName(), "magic point");
    EXPECT_EQ(gem1->getStory(), "");
    EXPECT_EQ(gem1->getAttrIndoString(), "");
    EXPECT_EQ(gem1->getThisType(), EquipmentType::otherHand);
    EXPECT_EQ(gem1->getImageName(), "gem");
    EXPECT_EQ(gem1->getId(), "gem");
    EXPECT_EQ(*gem1, EquipmentInstance("magic point", "", "", EquipmentType::otherHand, EquipmentImageName::gem,
                                       EquipmentsID::gem))
        << "every number 0";

    const auto point = EquipmentManager::getTragetEquipmentInstance(EquipmentsID::skillPoint);
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, EquipmentInstance("skill point", "", "", EquipmentType::otherHand,
                                        EquipmentImageName::skillPoint, EquipmentsID::skillPoint));

    const auto sword = EquipmentManager::getTragetEquipmentInstance(EquipmentsID::swordOfSkyKingdom);
    ASSERT_TRUE(sword);
    // For a catalog item, the display record must match its catalog row in full.
    EXPECT_EQ(*sword, *Equipment::findEquipment(EquipmentsID::swordOfSkyKingdom));

    // An id with neither a point record nor a catalog row gives an empty result and a log entry,
    // so callers have to check before they dereference.
    EXPECT_FALSE(EquipmentManager::getTragetEquipmentInstance(EquipmentsID::none));
    EXPECT_TRUE(logged("no display record"));
}

TEST_F(LootDrawTest, PicturesByResourceName) {
    // The folder tells points from items, and none gives an empty name. The picture need not match
    // the item's name: box10_MasterofMagicBook uses boots_A_1.
    const std::vector<std::pair<EquipmentsID, std::string>> cases = {
        {EquipmentsID::gem, "point/gem"},
        {EquipmentsID::skillPoint, "point/skillPoint"},
        {EquipmentsID::swordOfSkyKingdom, "equipment/Sword_8"},
        {EquipmentsID::box1_Jennys_love_0510, "equipment/helmet_15"},
        {EquipmentsID::box10_MasterofMagicBook, "equipment/boots_A_1"},
        {EquipmentsID::none, ""},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(EquipmentManager::getTargetEquipmentSpriteName(id), name) << int(id);
}

TEST_F(LootDrawTest, PicturesAreLoadedByThatName) {
    test::ResourceFolder folder;
    // The resource root is shared by the whole process, so it is remembered here and put back at
    // the end.
    const auto savedRoot = Resources::root();
    Resources::setRoot(folder.path());
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
    // Just two pictures are written. The gem has none in this folder, so its lookup must return
    // null and log the name it tried.
    folder.write("equipment/Sword_8.svg", svg);
    folder.write("point/skillPoint.svg", svg);

    const Picture* sword = EquipmentManager::getTargetEquipmentSprite(EquipmentsID::swordOfSkyKingdom);
    const Picture* point = EquipmentManager::getTargetEquipmentSprite(EquipmentsID::skillPoint);
    ASSERT_TRUE(sword && point);
    EXPECT_EQ(sword->name(), "equipment/Sword_8");
    EXPECT_EQ(point->name(), "point/skillPoint");
    EXPECT_EQ(EquipmentManager::getTargetEquipmentSprite(EquipmentsID::gem), nullptr);
    EXPECT_TRUE(logged("point/gem"));
    Resources::setRoot(savedRoot);
}

TEST_F(LootDrawTest, FullResetClearsItemsAndSlotsButKeepsPoints) {
    const std::vector<std::string> cleared = {"inventoryeqs", "headitem",  "bodyitem",     "decorationitem",
                                              "weaponitem",   "bootitem",  "gloveitem",    "otherhanditem"};
    // Fills the inventory and the seven worn slots, so that a key the reset forgets would still be
    // present afterwards.
    for (const auto& key : cleared) store().setString(key, "flyer");
    store().setString("inventoryeqs", R"(["flyer","giant"])");
    // Points and hero power are set to different non-zero values, so a reset that clears or mixes
    // them up is noticed.
    IO::setMagicPoint(4);
    store().setInt("heropower", 9);
    store().setInt("totalUnUsedSkillPoint", 12);

    EquipmentManager::me->cleanWearedAndUnWearedAllItemOfInventory();

    // The keys must be gone, not merely set to an empty text.
    for (const auto& key : cleared) EXPECT_FALSE(store().hasKey(key)) << key;
    EXPECT_EQ(IO::getMagicPoint(), 4);
    EXPECT_EQ(IO::getTotalHeroPower(), 9);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 12);
}

TEST_F(LootDrawTest, SingleGrantsForSceneControls) {
    auto& manager = *EquipmentManager::me;
    // These calls grant one thing each without a draw, so the exact result can be checked with no
    // seed.
    manager.addTargetEquipmentToInventoryAndSaveToDisc(EquipmentsID::box7_littleDevil);
    manager.addOneGem();
    manager.addOneSkillPoint();
    EXPECT_EQ(IO::getGettingEquipments(), R"(["box7_littleDevil"])");
    EXPECT_EQ(IO::getMagicPoint(), 1);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 1);
    // Compares addresses: the manager must pass on the catalog's own list, not a copy of it.
    EXPECT_EQ(&manager.getEquipmentTotalInstances(), &Equipment::getTotalEquipmentList());
}

} // namespace
