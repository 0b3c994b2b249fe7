/*
 * Compares the built catalog with three hand-written tables of different depth. kFullRows fixes
 * the texts and numbers of selected items, kListedRows fixes the id, picture, name and position of
 * the whole catalog, and kBounds fixes, for each bonus and slot, the extremes and the number of
 * rows that carry it. The tests read the items through lab() of the shared fixture, which builds a
 * new catalog for each test. A new catalog row therefore needs an entry at its build position in
 * kListedRows, and higher counts in kBounds for its non-zero bonuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "CatalogFixture.h"

namespace orvo::test {
namespace {

using Id = EquipmentsID;
using Slot = EquipmentType;

// One item checked in full. The texts are compared as they stand, while the bonuses are compared
// as numbers; neither is worked out from the other, so both columns must be edited when a design
// change touches both.
struct FullRow {
    Id id;
    // Held apart from id because the enum name alone would not show a renumbering: if
    // helmetOfSkyKingdom moved away from 3, the rest of its row could still match.
    int number;
    Slot slot;
    const char* picture;
    const char* name;
    const char* story;
    // Compared as text and not parsed. For box3_GiantDragon_0413 it reads life:+800 and def:+16,
    // while the item must return 1050 and 20.
    const char* attrInfo;
    // Fields that a row leaves out are 0 through the defaults in Bonuses, and that 0 is compared
    // too. The first row names atk, def and s1, so the other thirteen bonuses of
    // helmetOfSkyKingdom must be exactly 0. Designated initializers must follow the declaration
    // order in Bonuses, which is why .dmg stands before .s3 and .speed comes last.
    Bonuses bonuses;
};

// Rows whose texts and numbers are fixed by the game's design, down to odd spacing and the
// attribute lines that disagree with the numbers.
const FullRow kFullRows[] = {
    {Id::helmetOfSkyKingdom, 3, Slot::head, "helmet_15", "helmet of sky kingdom",
     "sky kingdom....",
     "atk:+5 ; def:+10 ; skill01:+5 ;",
     {.atk = 5, .def = 10, .s1 = 5}},
    {Id::ghostHelmet, 30, Slot::head, "helmet_10", "ghost helmet",
     "This is actually an item found from the cemetery..",
     "miss:+30 atk:+0(8) def:-10",
     {.def = -10, .miss = 30, .dmg = 8}},
    {Id::box1_Jennys_love_0510, 133, Slot::head, "helmet_15", "Jenny's love",
     "Jenny really hopes John can show her his heart...",
     "def:+2 miss:+10 speed:+80",
     {.def = 2, .miss = 10, .speed = 80}},
    {Id::armorOfSkyKingdom, 4, Slot::body, "armor_A_15", "armor of sky kingdom",
     "sky kingdom...",
     "life:+500 ; def:+15(10) ; skill02:+5 ;",
     {.life = 500, .def = 15, .arm = 10, .s2 = 5}},
    {Id::box11_gambler, 92, Slot::body, "armor_A_12", "Gambler",
     "What gamblers want to do is to get rich in one day...",
     "def:-30 cri:+35",
     {.def = -30, .cri = 35}},
    {Id::box3_GiantDragon_0413, 98, Slot::body, "armor_A_13", "Giant Dragon",
     "very very heavy...",
     "def:+16 life:+800 miss:-8",
     {.life = 1050, .def = 20, .miss = -8}},
    {Id::ringOfSkyKingdom, 5, Slot::ring, "r60", "ring of sky kingdom",
     "sky kingdom...",
     "miss:+1 ; hp :+2 ; atk:+0(3) ; speed:+10 ; skill06:+1 ;",
     {.hp = 2, .miss = 1, .dmg = 3, .s6 = 1, .speed = 10}},
    {Id::box6_Scammer_0503, 116, Slot::ring, "r18", "Scammer",
     "This jewelry was identified by the owner of the pork shop. How could this power be possible?...",
     "atk:+99(99) Speed:+999 skillAll:+99 life:+9999 def:999(999)",
     {.atk = 16, .miss = 8, .s3 = 8, .speed = 120}},
    {Id::box11_MagicGarnet_0524, 188, Slot::ring, "r34", "MagicGarnet",
     "Noble jewelry..",
     "miss:+8 hp:+2 skill04:+30",
     {.hp = 2, .miss = 8, .s4 = 30}},
    {Id::swordOfSkyKingdom, 6, Slot::weapon, "Sword_8", "sword of sky kingdom",
     "sky kingdom...",
     "atk:+30(10) ; cri:+5 ;skill03:+5 ; speed:+55 ;",
     {.atk = 30, .cri = 5, .dmg = 10, .s3 = 5, .speed = 55}},
    {Id::swordOfBone, 14, Slot::weapon, "Sword_1", "sword of bone",
     "just some bones...",
     "atk:+15(1) ; cri:+6 ; speed:+102 ;",
     {.atk = 15, .cri = 6, .dmg = 1, .speed = 102}},
    {Id::box11_Dreamer_0510, 143, Slot::weapon, "Staff_v2_19", "Dreamer",
     "Dream...",
     "atk:+10 def:+16 skill01:+1 skill02:+2 skill03:+3 skill04:+4 skill05:+5 skill06:+6",
     {.atk = 10, .def = 16, .s1 = 1, .s2 = 2, .s3 = 3, .s4 = 4, .s5 = 5, .s6 = 6}},
    {Id::bootOfSkyKingdom, 7, Slot::boot, "boots_A_15", "boot of sky kingdom",
     "sky kingdom...",
     "miss:+5 ; hp:+2 ; def:+5 ; skill05:+2",
     {.def = 5, .hp = 2, .miss = 5, .s5 = 2}},
    {Id::box4_oceanHeart_0521, 176, Slot::boot, "boots_A_19", "Ocean Heart",
     "A ship sank a long time ago. There was a woman on the ship who had a good relationship with a man...",
     "def:9(7) cri:+8 miss:+8 speed:+40 energy:+30",
     {.energy = 40, .def = 9, .cri = 8, .miss = 8, .arm = 7, .speed = 30}},
    {Id::box5_monsterEye_0521, 177, Slot::boot, "boots_A_20", "Monster Tongue",
     "Do you know that this is actually the tongue of a ooze monster?..",
     "def:+5(5) skill06:+16 miss:+8",
     {.def = 5, .miss = 8, .arm = 5, .s6 = 16}},
    {Id::gloveOfSkyKingdom, 8, Slot::glove, "gloves_14", "glove of sky kingdom",
     "sky kingdom...",
     "def:+15 ; miss:+1 ; shill04:+5",
     {.def = 15, .miss = 1, .s4 = 5}},
    {Id::box8_AlchemistGloves, 83, Slot::glove, "gloves_4", "Alchemist's Gloves",
     "The ancient alchemists seem to have made some deals with unknown forces, no appraiser can appraise this item...",
     "??? ",
     {.def = 12, .s1 = 2, .s2 = 2, .s3 = 2, .s4 = 2}},
    {Id::box3_Diamondgloves_0514, 155, Slot::glove, "gloves_17", "Diamond Gloves",
     "from the dark....",
     "def:8 life:-120 cri:+12 speed:+90 skill01:+5",
     {.life = -120, .def = 8, .cri = 12, .s1 = 5, .speed = 90}},
    {Id::shieldOfSkyKingdom, 9, Slot::otherHand, "Shield_7", "shield of sky kingdom",
     "sky kingdom...",
     "def:+25(10) ; life:+100 ; skill02:+5",
     {.life = 100, .def = 25, .arm = 10, .s2 = 5}},
    {Id::box10_NecromancerBook, 89, Slot::otherHand, "boots_A_2", "Necromancer's Book",
     "Everyone who read this book seems to be crazy...",
     "skill03:-5 skill01:-10 skill04:+25 def:-10(+20)",
     {.def = -10, .arm = 20, .s1 = -10, .s3 = -5, .s4 = 25}},
    {Id::box11_Oldheroshield_0518, 168, Slot::otherHand, "Shield_17", "Old Hero Shield",
     "Shield hanging on the wall of grandpa's room...",
     "def:+6(16) life:+2200 hp:+10 miss:+3",
     {.life = 2200, .def = 6, .hp = 10, .miss = 3, .arm = 16}},
};

using CatalogRows = CatalogFixture;

TEST_F(CatalogRows, FixedRowsAreExact) {
    for (const auto& row : kFullRows) {
        SCOPED_TRACE(toTextId(row.id));
        EXPECT_EQ(static_cast<int>(row.id), row.number);
        const EquipmentInstance* item = lab().find(row.id);
        // The lines below dereference the pointer, so a null result has to end the test here; rows
        // after the missing one are then not checked in that run. The other checks let the loop go
        // on.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getThisType(), row.slot);
        EXPECT_EQ(item->getImageName(), row.picture);
        EXPECT_EQ(item->getThisName(), row.name);
        EXPECT_EQ(item->getStory(), row.story);
        EXPECT_EQ(item->getAttrIndoString(), row.attrInfo);
        // One comparison covers all sixteen bonuses. Exact float equality works here because the
        // expected values are small whole numbers, which a float stores without rounding; a bonus
        // that came out of arithmetic with fractions could miss by a tiny amount. On failure the
        // << operator of Bonuses prints both records, with the six skills parted by slashes.
        EXPECT_EQ(bonusesOf(*item), row.bonuses);
    }
}

// What is checked for the whole catalog: which item stands at this position, and how it is shown.
// The 187 entries equal the count of item numbers from 3 to 189. They run in seven groups, each
// opened by the sky kingdom item of its slot.
struct ListedRow {
    Id id;
    const char* picture;
    // Names repeat, such as Annihilator for the _L and _R items of box7, and so do pictures, such
    // as helmet_15. Neither can identify a row; the id does.
    const char* name;
};

// Every row in build order with its picture and display name.
const ListedRow kListedRows[] = {
    {Id::helmetOfSkyKingdom, "helmet_15", "helmet of sky kingdom"},
    {Id::helmetOfFireKing, "helmet_1", "helmet of fire king"},
    {Id::helmetOfIceKing, "helmet_2", "helmet of ice king"},
    {Id::dragonSkull, "helmet_3", "dragon skull"},
    {Id::guardianHelmet, "helmet_4", "guardian helmet"},
    {Id::powerHelmet, "helmet_5", "power helmet"},
    {Id::energyHelmet, "helmet_6", "energy helmet"},
    {Id::blessedHelmet, "helmet_7", "blessed helmet"},
    {Id::blessed, "helmet_8", "blessed"},
    {Id::soulHelmet, "helmet_9", "soul helmet"},
    {Id::ghostHelmet, "helmet_10", "ghost helmet"},
    {Id::darkSoul, "helmet_11", "dark soul"},
    {Id::earthHeart, "helmet_12", "earth heart"},
    {Id::box6_ElfWarriorHelmet, "helmet_13", "Elf Warrior Helme"},
    {Id::box6_Soulhelmet, "helmet_14", "Soul helmet"},
    {Id::box6_Agilityhelmet, "helmet_12", "Agility helmet"},
    {Id::box3_El_Heavy_Helmet_0503, "helmet_13", "El Heavy Helmet"},
    {Id::box2_John_love_0510, "helmet_14", "John's love"},
    {Id::box1_Jennys_love_0510, "helmet_15", "Jenny's love"},
    {Id::armorOfSkyKingdom, "armor_A_15", "armor of sky kingdom"},
    {Id::kingEdwardArmor, "armor_A_1", "Armor of King Edward"},
    {Id::gloryOfTheKnightMaster, "armor_A_2", "Glory of the Knight Master"},
    {Id::darkArmor, "armor_A_3", "Dark Armor"},
    {Id::steelArmor, "armor_A_4", "Steel Armor"},
    {Id::armorOfTheSoulKing, "armor_A_5", "Armor of the Soul King"},
    {Id::abyssalArmor, "armor_A_6", "Abyssal Armor"},
    {Id::box5_GiantWormArmor, "armor_A_7", "Giant Worm Armor"},
    {Id::box5_SacredArmor, "armor_A_8", "Sacred Armor"},
    {Id::box5_ChimeraArmor, "armor_A_9", "Chimera armor"},
    {Id::box11_Blessingofthewind, "armor_A_10", "Blessing of the wind"},
    {Id::box11_Steelcastle, "armor_A_11", "Steel Castle"},
    {Id::box11_gambler, "armor_A_12", "Gambler"},
    {Id::box3_GiantDragon_0413, "armor_A_13", "Giant Dragon"},
    {Id::box3_NotosWing_0413, "armor_A_14", "Notos Wing"},
    {Id::box1_HillHeavyArmor_0423, "armor_A_15", "Hill Heavy Armor"},
    {Id::box2_El_Heavy_Armor_0503, "armor_A_16", "El Heavy Armor"},
    {Id::box1_RoyalGuardian_0510, "armor_A_17", "Royal Guardian"},
    {Id::box2_Royal_butler_0510, "armor_A_18", "Royal butler"},
    {Id::ringOfSkyKingdom, "r60", "ring of sky kingdom"},
    {Id::heartOfFire, "r1", "heart of fire"},
    {Id::heartOfWater, "r2", "heart of water"},
    {Id::EyeofHope, "r3", "Eye of Hope"},
    {Id::brilliant, "r4", "brilliant"},
    {Id::GloriousHeart, "r5", "Glorious Heart"},
    {Id::DarkEnergy, "r6", "Dark Energy"},
    {Id::box2_Defender, "r7", "Defender"},
    {Id::box2_Attacker, "r8", "Attacker"},
    {Id::box2_Dreamer, "r9", "Dreamer"},
    {Id::box2_Glory, "r10", "Glory"},
    {Id::box2_Vanessa, "r11", "Vanessa"},
    {Id::box2_HeartOfTheSky, "r11", "Heart of the Sky"},
    {Id::box2_FierceTiger, "r12", "Fierce Tiger"},
    {Id::box2_Ghost, "r13", "Ghost"},
    {Id::box2_Strawberry, "r14", "Strawberry"},
    {Id::box4_NotosEye_0413, "r15", "Notos Eye"},
    {Id::box4_Memory_0413, "r16", "Memory"},
    {Id::box10_moonlight_0423, "r17", "Moonlight"},
    {Id::box6_Scammer_0503, "r18", "Scammer"},
    {Id::box11_Empire_Gem_Ring_0503, "r19", "Empire Gem Ring"},
    {Id::box3_Wind_Elf_0510, "r20", "Wind Elf"},
    {Id::box4_giant_0510, "r21", "giant"},
    {Id::box11_Life_crystal_0510, "r50", "Life_Crystal"},
    {Id::box1_MosterEye_0524, "r22", "MosterEye"},
    {Id::box2_DragonEye_0524, "r23", "DragonEye"},
    {Id::box3_BigFishEye_0524, "r24", "BigFishEye"},
    {Id::box3_MagicSapphire_0524, "r25", "MagicSapphire"},
    {Id::box4_MagicChrysoberyl_0524, "r26", "MagicChrysoberyl"},
    {Id::box5_MagicRuby_0524, "r27", "MagicRuby"},
    {Id::box6_MagicAmethyst_0524, "r28", "MagicAmethyst"},
    {Id::box7_MagicAmethyst_0524, "r29", "MagicAquamarine"},
    {Id::box8_MagicDiamond_0524, "r30", "MagicDiamond"},
    {Id::box9_MagicEmerald_0524, "r32", "MagicEmerald"},
    {Id::box10_MagicFireOpal_0524, "r33", "MagicFireOpal"},
    {Id::box11_MagicGarnet_0524, "r34", "MagicGarnet"},
    {Id::swordOfSkyKingdom, "Sword_8", "sword of sky kingdom"},
    {Id::swordOfBone, "Sword_1", "sword of bone"},
    {Id::elvenSword, "Sword_2", "elven sword"},
    {Id::SwordOfElvenKing, "Sword_4", "sword of Elven King"},
    {Id::cursedSword, "Sword_5", "cursed sword"},
    {Id::curse, "Sword_6", "curse"},
    {Id::warrenSword, "Sword_7", "warren's sword"},
    {Id::SwordOfHope, "Sword_3", "Sword of Hope"},
    {Id::SwordofSoul, "Sword_9", "Sword of Soul"},
    {Id::swordOfSkull, "Sword_10", "Sword of Skull"},
    {Id::box2_Lover, "Sword_11", "Lover"},
    {Id::box2_SwordofGhost, "Sword_12", "Sword of Ghost"},
    {Id::box2_Lion, "Sword_5", "Lion"},
    {Id::box3_LoveinOcean, "Sword_14", "Love in Ocean"},
    {Id::box3_SwordofDesire, "Sword_13", "Sword of Desire"},
    {Id::box3_SwordOfVanessa_R, "Sword_15", "Sword of Vanessa R"},
    {Id::box4_DaggeroftheVampireKing_R, "Dagger_15", "Dagger of the Vampire King R"},
    {Id::box7_littleDevil, "Dagger_1", "little devil"},
    {Id::box7_DeadlyMeteor, "Dagger_2", "Deadly meteor"},
    {Id::box7_Lightning_0423, "Dagger_3", "Lightning"},
    {Id::box9_Grandpa_0423, "Dagger_4", "Grandpa"},
    {Id::box5_El_Longsword_0503, "Sword_15", "El Longsword"},
    {Id::box3_glory_of_royal_knight_0510, "Dagger_4", "Glory of Royal Knight"},
    {Id::box4_giant_ghost_0510, "Dagger_5", "Giant Ghost"},
    {Id::box10_courage_0510, "Axe_10", "Courage"},
    {Id::box10_tree_of_Life_0510, "Hammer_9", "Tree of Life"},
    {Id::box11_Dreamer_0510, "Staff_v2_19", "Dreamer"},
    {Id::box2_starBook_0512, "Book_7", "Star Book"},
    {Id::box3_darkBook_0512, "Book_8", "Dark Book"},
    {Id::box4_lifeBook_0512, "Book_9", "Life Book"},
    {Id::box7_Annihilator_0518_R, "w4", "Annihilator"},
    {Id::box5_HolyAngel_0518, "Staff_v2_15", "Holy Angel"},
    {Id::box9_EthereumAngel_0518, "Staff_v2_6", "Ethereum Angel"},
    {Id::box3_earthAngel_0518, "Staff_v2_12", "Earth Angel"},
    {Id::bootOfSkyKingdom, "boots_A_15", "boot of sky kingdom"},
    {Id::flyer, "boots_A_1", "flyer"},
    {Id::giant, "boots_A_2", "giant"},
    {Id::box3_walker, "boots_A_3", "walker"},
    {Id::box3_Heroshoes, "boots_A_4", "Hero's shoes"},
    {Id::box3_DragonSophienail, "boots_A_5", "Dragon-Sophie's nail"},
    {Id::box4_Flash, "boots_A_6", "Flash"},
    {Id::box4_Knightboots, "boots_A_7", "Knight's boots"},
    {Id::box5_NotosBoot_0413, "boots_A_8", "Notos Boots"},
    {Id::box5_littleSheep_0423, "boots_A_9", "Notos Boots"},
    {Id::box7_Empire_boots_0503, "boots_A_10", "Empire boots"},
    {Id::box8_heavy_Empire_boots_0503, "boots_A_11", "Empire boots"},
    {Id::box5_Hope_angel_0510, "boots_A_12", "Hope Angel"},
    {Id::box6_Angelstears_0510, "boots_A_13", "Angel Stears"},
    {Id::box9_faith_0510, "boots_A_14", "Faith"},
    {Id::box9_GiantMerchant_0510, "boots_A_15", "GiantMerchant"},
    {Id::box1_cloudWalker_0521, "boots_A_16", "Cloud Walker"},
    {Id::box2_defender_0521, "boots_A_17", "Defender"},
    {Id::box3_fireHeart_0521, "boots_A_18", "Fire Heart"},
    {Id::box4_oceanHeart_0521, "boots_A_19", "Ocean Heart"},
    {Id::box5_monsterEye_0521, "boots_A_20", "Monster Tongue"},
    {Id::gloveOfSkyKingdom, "gloves_14", "glove of sky kingdom"},
    {Id::box3_GloveofVanessa, "gloves_7", "Glove of Vanessa"},
    {Id::box4_VampireKnightGloves, "gloves_1", "Vampire Knight's Gloves"},
    {Id::box4_GlovesOfGhost, "gloves_1", "Gloves Of Ghost"},
    {Id::box8_Vampireblessing, "gloves_2", "Vampire's blessing"},
    {Id::box8_Steelgloves, "gloves_3", "Steel gloves"},
    {Id::box8_AlchemistGloves, "gloves_4", "Alchemist's Gloves"},
    {Id::box7_NotosGlove_0413, "gloves_5", "Notos Glove "},
    {Id::box6_shadow_0423, "gloves_6", "Shadow"},
    {Id::box4_El_Heavy_Gloves_0503, "gloves_7", "El Heavy Gloves"},
    {Id::box5_illusion_0510, "gloves_8", "Illusion"},
    {Id::box6_Angel_of_Wrath_0510, "gloves_9", "Angel of Wrath"},
    {Id::box8_bone_of_the_dragon_Ater_0510, "gloves_10", "Dragon Ater's Bone"},
    {Id::box8_peace_0510, "gloves_11", "Peace"},
    {Id::box1_heartOfAngel_0514, "gloves_12", "Heart Of Angel"},
    {Id::box1_KaneGauntlets_0514, "gloves_13", "Kane's Gauntlets"},
    {Id::box2_KingofElements_0514, "gloves_14", "King of Element"},
    {Id::box2_CannibalGloves_0514, "gloves_15", "Cannibal Gloves"},
    {Id::box3_FortifiedSteelGloves_0514, "gloves_16", "Fortified Steel Gloves"},
    {Id::box3_Diamondgloves_0514, "gloves_17", "Diamond Gloves"},
    {Id::shieldOfSkyKingdom, "Shield_7", "shield of sky kingdom"},
    {Id::box3_SwordOfVanessa_L, "Sword_15", "Sword of Vanessa L"},
    {Id::box3_SwordOfVJ, "Sword_13", "Sword of V.J."},
    {Id::box4_DaggeroftheVampireKing_L, "Dagger_15", "Dagger of the Vampire King R"},
    {Id::box7_ChiefSageDagger, "Dagger_14", "Chief Sage Dagger"},
    {Id::box9_AlchemistShell, "Shield_1", "Shield of the Sage"},
    {Id::box9_Violet, "Shield_2", "Violet"},
    {Id::box9_tulip, "Shield_3", "Tulip"},
    {Id::box10_Hugewall, "Shield_4", "Huge wall"},
    {Id::box10_MasterofMagicBook, "boots_A_1", "Master of Magic's Book"},
    {Id::box10_NecromancerBook, "boots_A_2", "Necromancer's Book"},
    {Id::box6_NotosDagger_0413, "Dagger_14", "Notos dagger"},
    {Id::box8_DaggeroftheGoblinKing_0423, "Dagger_13", "Dagger of the Goblin King"},
    {Id::box11_AbyssGhost_0423, "Shield_5", "AbyssGhost"},
    {Id::box4_Holyguardian_0423, "Shield_6", "Holy Guardian"},
    {Id::box3_HillKnightShield_0423, "Shield_7", "Hill Knight Shield"},
    {Id::box2_BookOfHill_0423, "Book_3", "Book of Hill"},
    {Id::box1_El_Heavy_Shield_0503, "Shield_8", "El_Heavy_Shield"},
    {Id::box9_Empire_Shield_0503, "Shield_9", "Empire Shield"},
    {Id::box10_Heavy_Empire_Shield_0503, "Shield_12", "Empire Shield"},
    {Id::box7_Claws_of_the_Dragon_Ater_0510, "Shield_10", "Dragon Ater's Claw"},
    {Id::box7_Crazy_0510, "Shield_11", "Crazy"},
    {Id::box3_Darkshield_0512, "Shield_12", "Dark Shield"},
    {Id::box4_LightShield_0512, "Shield_13", "Light Shield"},
    {Id::box5_LifeShield_0512, "Book_5", "Life Book"},
    {Id::box4_LifeWall_0514, "Shield_15", "life wall"},
    {Id::box1_SnowQueen_0518, "Dagger_13", "Snow Queen"},
    {Id::box2_fireKing_0518, "Dagger_12", "Fire King"},
    {Id::box3_oceanKing_0518, "Dagger_11", "Ocean King"},
    {Id::box4_skyKing_0518, "Dagger_10", "Sky King"},
    {Id::box5_darkKing_0518, "Dagger_9", "Dark King"},
    {Id::box5_IceLion_0518, "Dagger_8", "Ice Lion"},
    {Id::box6_IceDragon_0518, "Axe_13", "Frost Dragon"},
    {Id::box7_Annihilator_0518_L, "w4", "Annihilator"},
    {Id::box8_Blessingoftheforest_0518, "Shield_14", "Blessing of Forest King"},
    {Id::box10_BlessedSteelShield_0518, "Shield_14", "Blessed Steel Shield"},
    {Id::box9_GiantWormShield_0518, "Shield_16", "Giant Worm Shield"},
    {Id::box11_Oldheroshield_0518, "Shield_17", "Old Hero Shield"},
};

// Walks the table and the catalog side by side, one step each, so position counts as much as
// content. Build order is not number order: box1_Jennys_love_0510 with 133 comes directly before
// armorOfSkyKingdom with 4. The catalog must therefore keep its items in the order they were
// added; a container sorted by id would put armorOfSkyKingdom second, where helmetOfFireKing is
// expected.
TEST_F(CatalogRows, EveryRowHasItsListedPictureAndNameInBuildOrder) {
    // Equal sizes keep the iterator valid, as the loop below advances it once per table entry.
    // With a shorter catalog it would reach end() and be dereferenced there, so a mismatch stops
    // the test here. One added item thus shows up as 188 against 187 and not as a long run of
    // shifted rows.
    ASSERT_EQ(lab().size(), std::size(kListedRows));
    auto it = lab().begin();
    for (const auto& row : kListedRows) {
        SCOPED_TRACE(toTextId(row.id));
        // A mismatch does not stop the walk. Two neighbours built in swapped order fail at two
        // positions and the rows after them still match, whereas an item moved further down makes
        // each entry from its old place to its new one fail.
        EXPECT_EQ(it->first, row.id);
        EXPECT_EQ(it->second.getImageName(), row.picture);
        EXPECT_EQ(it->second.getThisName(), row.name);
        ++it;
    }
}

// Least and greatest non-zero value of one bonus in one slot, and how many rows have it; count 0 is
// a bonus that no row of the slot has.
struct Range {
    // Whole numbers, although the catalog returns floats; the scan checks that nothing is lost in
    // the change. For example, {-80, 380, 8} in the head slot for addMaxLifeValue says that eight
    // head items change maximum life, the lowest by -80 and the highest by 380.
    int least, greatest, count;
};
// Serves both as the expected entry for an absent bonus and as the starting value of a scan, so a
// slot in which nothing is found compares equal to it. It cannot be mistaken for a real range,
// whose count is at least 1.
constexpr Range kNone{0, 0, 0};

struct BonusBounds {
    const char* bonus;
    // A plain function pointer is enough, since the lambdas in the table capture nothing. Taking
    // the value from Bonuses means that the bounds and the full rows read an item through the same
    // bonusesOf.
    float (*value)(const Bonuses&);
    // Indexed by the number of the slot, so the seven ranges must stay in the order of
    // EquipmentType. The outer pair of braces in each table row belongs to std::array and the next
    // to the plain array inside it. Some ends are values that kFullRows fixes as well: def -10 and
    // miss 30 for the head slot are those of ghostHelmet, so a change to that item can call for
    // edits in both tables.
    std::array<Range, kEquipmentTypeCount> perSlot;  // head, body, ring, weapon, boot, glove, otherHand
};

// clang-format off
const BonusBounds kBounds[] = {
    {"addMaxLifeValue", [](const Bonuses& b) { return b.life; },
     {{{-80, 380, 8}, {-60, 1050, 7}, {-100, 1000, 7}, {-120, 680, 7}, {100, 800, 3}, {-120, 800, 8}, {-200, 2200, 15}}}},
    {"addMaxEnergyValue", [](const Bonuses& b) { return b.energy; },
     {{{12, 35, 4}, {25, 25, 1}, {12, 120, 8}, {20, 110, 8}, {25, 100, 4}, {20, 80, 4}, {25, 120, 7}}}},
    {"addAtk", [](const Bonuses& b) { return b.atk; },
     {{{5, 12, 4}, {8, 8, 1}, {1, 16, 9}, {1, 38, 33}, kNone, {1, 6, 2}, {2, 30, 14}}}},
    {"addDef", [](const Bonuses& b) { return b.def; },
     {{{-10, 20, 18}, {-30, 30, 19}, {-20, 15, 10}, {-20, 18, 11}, {1, 20, 20}, {1, 16, 19}, {-10, 60, 24}}}},
    {"addCriticalProbability", [](const Bonuses& b) { return b.cri; },
     {{{5, 10, 2}, {5, 35, 4}, {4, 18, 14}, {5, 20, 14}, {5, 8, 4}, {12, 12, 2}, {5, 16, 8}}}},
    {"addLifeGenerationRate", [](const Bonuses& b) { return b.hp; },
     {{{6, 12, 4}, {4, 12, 5}, {2, 30, 10}, {-5, 6, 7}, {2, 12, 6}, {-1, 8, 4}, {-6, 10, 17}}}},
    {"addMissRate", [](const Bonuses& b) { return b.miss; },
     {{{5, 30, 3}, {-8, 20, 6}, {1, 16, 16}, {-2, 19, 6}, {3, 16, 12}, {-5, 18, 12}, {-10, 25, 14}}}},
    {"addAdditionalDamage", [](const Bonuses& b) { return b.dmg; },
     {{{8, 10, 2}, {5, 25, 3}, {2, 16, 8}, {1, 40, 20}, kNone, {6, 18, 3}, {2, 35, 12}}}},
    {"addAdditionalDef", [](const Bonuses& b) { return b.arm; },
     {{{6, 20, 8}, {4, 22, 9}, {8, 20, 3}, {12, 12, 1}, {5, 16, 9}, {2, 18, 7}, {6, 30, 19}}}},
    {"skill01Point", [](const Bonuses& b) { return b.s1; },
     {{{5, 5, 1}, {6, 6, 1}, {2, 3, 3}, {1, 10, 7}, kNone, {2, 5, 2}, {-10, 10, 3}}}},
    {"skill02Point", [](const Bonuses& b) { return b.s2; },
     {{{2, 2, 1}, {5, 5, 1}, {3, 6, 2}, {2, 5, 2}, {2, 6, 3}, {2, 2, 1}, {2, 8, 5}}}},
    {"skill03Point", [](const Bonuses& b) { return b.s3; },
     {{kNone, kNone, {3, 8, 4}, {3, 15, 7}, {2, 5, 2}, {2, 8, 3}, {-5, 10, 7}}}},
    {"skill04Point", [](const Bonuses& b) { return b.s4; },
     {{{2, 2, 1}, kNone, {30, 30, 1}, {4, 6, 2}, {4, 5, 2}, {2, 5, 3}, {5, 25, 5}}}},
    {"skill05Point", [](const Bonuses& b) { return b.s5; },
     {{{5, 5, 1}, kNone, {2, 8, 3}, {4, 8, 4}, {2, 2, 1}, {2, 5, 2}, {2, 6, 5}}}},
    {"skill06Point", [](const Bonuses& b) { return b.s6; },
     {{kNone, kNone, {1, 8, 5}, {4, 10, 4}, {1, 16, 3}, {5, 5, 1}, {2, 10, 5}}}},
    {"atkSpeed", [](const Bonuses& b) { return b.speed; },
     {{{6, 80, 4}, {60, 105, 4}, {10, 160, 14}, {55, 110, 16}, {30, 100, 10}, {36, 120, 9}, {35, 125, 12}}}},
};
// clang-format on

std::string describe(const Range& r) {
    // An absent bonus reads better as none than as 0 to 0 (0). Other ranges come out as, for
    // instance, -80 to 380 (8), with the row count in brackets.
    if (r.count == 0) return "none";
    std::ostringstream os;
    os << r.least << " to " << r.greatest << " (" << r.count << ")";
    return os.str();
}

// For each of the sixteen bonuses and seven slots, scans the whole catalog once and condenses what
// it finds into one Range to set against the table. This reaches items outside kFullRows: a bonus
// gained or lost changes a count, and a value beyond the extremes moves an end. A change that
// stays between the two ends leaves the Range as it was.
TEST_F(CatalogRows, EverySlotKeepsItsBonusBounds) {
    // Without this stop an empty catalog would fail once for each of the 103 table entries that
    // expect a range, burying the plain cause.
    ASSERT_FALSE(lab().empty());
    for (const auto& bound : kBounds) {
        for (int s = 0; s < kEquipmentTypeCount; ++s) {
            const auto slot = static_cast<Slot>(s);
            Range seen = kNone;
            for (const auto& [id, item] : lab()) {
                if (item.getThisType() != slot) continue;
                const float v = bound.value(bonusesOf(item));
                // Zero means that the item lacks the bonus, so it must not count. The table
                // expects 1 to 20 (20) for addDef on boots; a single boot without defence, if
                // taken in, would turn that into 0 to 20 (21).
                if (v == 0) continue;
                // The cast cuts toward zero, so a fraction shows as a difference: 2.5 becomes 2
                // and fails. Without the check such a value would slip into the range as 2 and
                // could still match the table. The failure names the item, which the range message
                // further down does not.
                EXPECT_EQ(v, static_cast<float>(static_cast<int>(v))) << toTextId(id) << " " << bound.bonus;
                const int whole = static_cast<int>(v);
                // The first value sets both ends. Starting from the zeros in kNone would leave 0
                // as an end, for example a least of 0 for boots, whose life bonuses run from 100
                // to 800. Found values 8, 5 and 12 give {8, 8, 1}, then {5, 8, 2}, then {5, 12,
                // 3}. The new Range is complete before seen is assigned, so the old ends are still
                // there to be read.
                seen = seen.count == 0 ? Range{whole, whole, 1}
                                       : Range{std::min(seen.least, whole), std::max(seen.greatest, whole),
                                               seen.count + 1};
            }
            const Range& want = bound.perSlot[static_cast<std::size_t>(s)];
            // Range defines no equality, so the three fields are compared one by one, and one
            // message shows expected and found together. ADD_FAILURE lets the loops go on: an
            // altered item that upsets the ranges of several bonuses has them reported in a single
            // run.
            if (seen.least != want.least || seen.greatest != want.greatest || seen.count != want.count)
                ADD_FAILURE() << "slot " << toText(slot) << ", bonus " << bound.bonus << ": expected "
                              << describe(want) << ", catalog has " << describe(seen);
        }
    }
}

} // namespace
} // namespace orvo::test
