/*
 * Checks the eleven treasure lists that an equipment manager builds, and their agreement with the
 * item catalog. One test compares the lists with a written-out table, one derives each catalog
 * item's box from its text id, and one follows the shared static lists through several managers.
 * The lists outlive the manager that built them and are built again only after forgetRun, so a
 * test must add a manager before it reads them.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/equipment/LootFixture.h"

using namespace orvo;

namespace {

// The eleven lists as the game must hold them, by text id, in list order.
const std::vector<std::vector<std::string>> kExpectedLists = {
    {"abyssalArmor", "armorOfSkyKingdom", "armorOfTheSoulKing", "blessed", "blessedHelmet", "bootOfSkyKingdom",
     "brilliant", "curse", "cursedSword", "darkArmor", "DarkEnergy", "darkSoul", "dragonSkull", "earthHeart",
     "elvenSword", "energyHelmet", "EyeofHope", "flyer", "ghostHelmet", "giant", "GloriousHeart",
     "gloryOfTheKnightMaster", "gloveOfSkyKingdom", "guardianHelmet", "skillPoint", "heartOfFire", "heartOfWater",
     "helmetOfFireKing", "helmetOfIceKing", "helmetOfSkyKingdom", "kingEdwardArmor", "powerHelmet",
     "ringOfSkyKingdom", "shieldOfSkyKingdom", "box1_Jennys_love_0510", "box1_RoyalGuardian_0510", "soulHelmet",
     "steelArmor", "swordOfBone", "SwordOfElvenKing", "SwordOfHope", "swordOfSkull", "swordOfSkyKingdom",
     "SwordofSoul", "warrenSword", "box1_HillHeavyArmor_0423", "box1_El_Heavy_Shield_0503",
     "box1_heartOfAngel_0514", "box1_KaneGauntlets_0514", "box1_SnowQueen_0518", "box1_cloudWalker_0521",
     "box1_MosterEye_0524"},
    {"box2_Attacker", "box2_Defender", "box2_Dreamer", "box2_FierceTiger", "box2_Ghost", "box2_Glory",
     "box2_HeartOfTheSky", "box2_Vanessa", "box2_Ghost", "box2_Strawberry", "box2_SwordofGhost", "box2_Lion",
     "box2_Lover", "box2_BookOfHill_0423", "box2_El_Heavy_Armor_0503", "box2_John_love_0510",
     "box2_Royal_butler_0510", "box2_starBook_0512", "box2_CannibalGloves_0514", "box2_KingofElements_0514",
     "box2_fireKing_0518", "box2_defender_0521", "box2_DragonEye_0524"},
    {"box3_LoveinOcean", "box3_SwordofDesire", "box3_walker", "box3_Heroshoes", "box3_DragonSophienail",
     "box3_SwordOfVanessa_L", "box3_SwordOfVanessa_R", "box3_SwordOfVJ", "box3_GloveofVanessa",
     "box3_GiantDragon_0413", "box3_NotosWing_0413", "box3_HillKnightShield_0423", "box3_El_Heavy_Helmet_0503",
     "box3_glory_of_royal_knight_0510", "box3_Wind_Elf_0510", "box3_darkBook_0512", "box3_Darkshield_0512",
     "box3_Diamondgloves_0514", "box3_FortifiedSteelGloves_0514", "box3_oceanKing_0518", "box3_earthAngel_0518",
     "box3_fireHeart_0521", "box3_BigFishEye_0524", "box3_MagicSapphire_0524"},
    {"box4_DaggeroftheVampireKing_L", "box4_DaggeroftheVampireKing_R", "box4_GlovesOfGhost",
     "box4_VampireKnightGloves", "box4_Flash", "box4_Knightboots", "box4_Memory_0413", "box4_NotosEye_0413",
     "box4_Holyguardian_0423", "box4_El_Heavy_Gloves_0503", "box4_giant_0510", "box4_giant_ghost_0510",
     "box4_lifeBook_0512", "box4_LightShield_0512", "box4_LifeWall_0514", "box4_skyKing_0518",
     "box4_oceanHeart_0521", "box4_MagicChrysoberyl_0524"},
    {"box5_ChimeraArmor", "box5_GiantWormArmor", "box5_SacredArmor", "box5_NotosBoot_0413", "box5_littleSheep_0423",
     "box5_El_Longsword_0503", "box5_Hope_angel_0510", "box5_illusion_0510", "box5_LifeShield_0512",
     "box5_darkKing_0518", "box5_IceLion_0518", "box5_HolyAngel_0518", "box5_monsterEye_0521",
     "box5_MagicRuby_0524"},
    {"box6_Agilityhelmet", "box6_ElfWarriorHelmet", "box6_Soulhelmet", "box6_NotosDagger_0413", "box6_shadow_0423",
     "box6_Scammer_0503", "box6_Angelstears_0510", "box6_Angel_of_Wrath_0510", "box6_IceDragon_0518",
     "box6_MagicAmethyst_0524"},
    {"box7_ChiefSageDagger", "box7_DeadlyMeteor", "box7_littleDevil", "box7_NotosGlove_0413", "box7_Lightning_0423",
     "box7_Empire_boots_0503", "box7_Claws_of_the_Dragon_Ater_0510", "box7_Crazy_0510", "box7_Annihilator_0518_L",
     "box7_Annihilator_0518_R", "box7_MagicAmethyst_0524"},
    {"box8_AlchemistGloves", "box8_Steelgloves", "box8_Vampireblessing", "box8_DaggeroftheGoblinKing_0423",
     "box8_heavy_Empire_boots_0503", "box8_bone_of_the_dragon_Ater_0510", "box8_peace_0510",
     "box8_Blessingoftheforest_0518", "box8_MagicDiamond_0524"},
    {"box9_AlchemistShell", "box9_tulip", "box9_Violet", "box9_Grandpa_0423", "box9_Empire_Shield_0503",
     "box9_faith_0510", "box9_GiantMerchant_0510", "box9_GiantWormShield_0518", "box9_EthereumAngel_0518",
     "box9_MagicEmerald_0524"},
    {"box10_Hugewall", "box10_MasterofMagicBook", "box10_NecromancerBook", "box10_moonlight_0423",
     "box10_Heavy_Empire_Shield_0503", "box10_courage_0510", "box10_tree_of_Life_0510",
     "box10_BlessedSteelShield_0518", "box10_MagicFireOpal_0524"},
    {"box11_Blessingofthewind", "box11_gambler", "box11_Steelcastle", "box11_AbyssGhost_0423",
     "box11_Empire_Gem_Ring_0503", "box11_Dreamer_0510", "box11_Life_crystal_0510", "box11_Oldheroshield_0518",
     "box11_MagicGarnet_0524"},
};

// Turns a position in kExpectedLists into its box, which relies on the enumerators counting up
// from 0 in list order: index 7 is box8.
BossTreasure boxAt(std::size_t i) { return static_cast<BossTreasure>(i); }

// Keeps order and duplicates, so comparing the results also catches a moved entry or a lost second
// box2_Ghost. Text ids also make a failed comparison readable.
std::vector<std::string> textIds(const std::vector<EquipmentsID>& ids) {
    std::vector<std::string> out;
    for (auto id : ids) out.emplace_back(toTextId(id));
    return out;
}

// The box an item's name says it drops from: N for a "boxN_" prefix, 1 without one.
int boxOfName(const std::string& textId) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. A name such as bootOfSkyKingdom does not match and belongs to box 1.
    if (textId.rfind("box", 0) != 0) return 1;
    // The first underscore ends the number, and later ones belong to the name. For box11_gambler
    // it is at position 5, so two characters from position 3 give 11; for box1_Jennys_love_0510 it
    // is at 4 and gives 1.
    const auto underscore = textId.find('_');
    // Throws when no digits follow the prefix, so a new item whose name merely begins with "box"
    // would end the test with an exception.
    return std::stoi(textId.substr(3, underscore - 3));
}

class TreasureListTest : public test::LootFixture {};

TEST_F(TreasureListTest, ElevenListsExactlyAsTheGameDefinesThem) {
    addManager();
    // Fatal, because comparing list by list says little once the number of lists is wrong.
    ASSERT_EQ(EquipmentManager::treasures.size(), 11u);
    for (std::size_t i = 0; i < kExpectedLists.size(); ++i) {
        SCOPED_TRACE(std::string(toText(boxAt(i))));
        // Fatal as well, since the next line reads the list with at(), which needs the box to be
        // present.
        ASSERT_TRUE(EquipmentManager::treasures.contains(boxAt(i)));
        EXPECT_EQ(textIds(EquipmentManager::treasures.at(boxAt(i))), kExpectedLists[i]);
    }
}

TEST_F(TreasureListTest, EveryCatalogItemStandsInTheListItsNameNames) {
    addManager();
    // A vector rather than a set, so that an item listed twice in one box is seen as two entries.
    std::map<EquipmentsID, std::vector<int>> boxesOf;  // every list an identity stands in, once per entry
    std::size_t entries = 0;
    for (const auto& [box, list] : EquipmentManager::treasures) {
        entries += list.size();
        // The enumerators start at 0 and the names at 1, hence the + 1 that makes both sides
        // comparable.
        for (auto id : list) boxesOf[id].push_back(static_cast<int>(box) + 1);
    }
    // The 187 catalog items, plus the second entry of box2_Ghost, plus skillPoint, which is no
    // catalog item. Adding an item to a list changes this number and normally the catalog size
    // below too.
    EXPECT_EQ(entries, 189u);

    const EquipmentLab& catalog = Equipment::getTotalEquipmentList();
    ASSERT_EQ(catalog.size(), 187u);
    for (const auto& [id, item] : catalog) {
        SCOPED_TRACE(item.getId());
        // The parentheses matter: they ask for a count and a value, so box2_Ghost expects {2, 2}
        // and gambler {11}. Braces would make a list of the two numbers instead.
        const std::vector<int> expected(id == EquipmentsID::box2_Ghost ? 2 : 1, boxOfName(item.getId()));
        // For an item that stands in no list, the index operator creates an empty vector, which
        // then fails the comparison. Such an added key is a catalog id, so it cannot reach the set
        // of outsiders below.
        EXPECT_EQ(boxesOf[id], expected);
    }
    // Beyond the catalog, the lists hold one extra skill point in the first box and nothing else.
    std::set<EquipmentsID> outside;
    // Runs the check in the other direction, from lists to catalog, and so finds entries that the
    // loop over the catalog cannot see.
    for (const auto& [id, boxes] : boxesOf)
        if (!catalog.contains(id)) outside.insert(id);
    EXPECT_EQ(outside, std::set<EquipmentsID>{EquipmentsID::skillPoint});
    EXPECT_EQ(boxesOf[EquipmentsID::skillPoint], std::vector<int>{1});
}

// The instance pointers move on to the newest manager while the lists stay. A changed list serves
// as the marker: if it survives a second manager, nothing was rebuilt.
TEST_F(TreasureListTest, ListsAreBuiltOncePerRunAndKeptByLaterManagers) {
    auto& first = addManager();
    EXPECT_EQ(EquipmentManager::me, &first);
    EXPECT_TRUE(EquipmentManager::isAlreadCreateTreasure);
    EXPECT_EQ(Equipment::me, first.gameObject().getComponent<Equipment>()) << "the catalog sits on the manager's object";

    // Replaces nine entries by one, so a rebuilt list could not be mistaken for the marked one.
    EquipmentManager::treasures[BossTreasure::box8] = {EquipmentsID::flyer};  // marks the run's lists
    auto& second = addManager();
    EXPECT_EQ(EquipmentManager::me, &second);
    EXPECT_EQ(Equipment::me, second.gameObject().getComponent<Equipment>());
    EXPECT_EQ(EquipmentManager::treasures.at(BossTreasure::box8), std::vector{EquipmentsID::flyer});

    // Ends the run, so the manager added next has to build the lists afresh and the marker
    // disappears.
    EquipmentManager::forgetRun();
    addManager();
    EXPECT_EQ(EquipmentManager::treasures.at(BossTreasure::box8).size(), 9u) << "a new run builds them again";
}

} // namespace
