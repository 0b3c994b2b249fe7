/*
 * Defines the item identities once, as a list macro of name and number pairs, and derives the rest
 * from it. The enum below expands the list into members, and EquipmentsID.cpp expands it again
 * into a table of names, so one row feeds both. Stored text comes in through fromTextId and goes
 * out through toTextId; for a member the two undo each other. The three entries that are not
 * equipment stand first, so isEquipmentItem can decide with a range check instead of a lookup.
 * kEquipmentsIDCount is kept by hand and must follow the list.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvo {

// Every identity with its number, in declaration order. A member name is the item's stored text id,
// so the names are part of the saved format: never rename or reorder one. A box<N>_ prefix names the
// treasure box the item drops from; items without it drop from the first box.
#define ORVO_EQUIPMENTS_ID_LIST(X)             \
    X(none, 0)                                 \
    X(gem, 1)                                  \
    X(skillPoint, 2)                           \
    X(helmetOfSkyKingdom, 3)                   \
    X(armorOfSkyKingdom, 4)                    \
    X(ringOfSkyKingdom, 5)                     \
    X(swordOfSkyKingdom, 6)                    \
    X(bootOfSkyKingdom, 7)                     \
    X(gloveOfSkyKingdom, 8)                    \
    X(shieldOfSkyKingdom, 9)                   \
    X(helmetOfFireKing, 10)                    \
    X(helmetOfIceKing, 11)                     \
    X(dragonSkull, 12)                         \
    X(swordOfSkull, 13)                        \
    X(swordOfBone, 14)                         \
    X(heartOfFire, 15)                         \
    X(heartOfWater, 16)                        \
    X(elvenSword, 17)                          \
    X(SwordOfElvenKing, 18)                    \
    X(cursedSword, 19)                         \
    X(warrenSword, 20)                         \
    X(curse, 21)                               \
    X(flyer, 22)                               \
    X(giant, 23)                               \
    X(guardianHelmet, 24)                      \
    X(powerHelmet, 25)                         \
    X(energyHelmet, 26)                        \
    X(blessedHelmet, 27)                       \
    X(blessed, 28)                             \
    X(soulHelmet, 29)                          \
    X(ghostHelmet, 30)                         \
    X(darkSoul, 31)                            \
    X(earthHeart, 32)                          \
    X(kingEdwardArmor, 33)                     \
    X(gloryOfTheKnightMaster, 34)              \
    X(darkArmor, 35)                           \
    X(steelArmor, 36)                          \
    X(armorOfTheSoulKing, 37)                  \
    X(abyssalArmor, 38)                        \
    X(EyeofHope, 39)                           \
    X(brilliant, 40)                           \
    X(GloriousHeart, 41)                       \
    X(DarkEnergy, 42)                          \
    X(SwordOfHope, 43)                         \
    X(SwordofSoul, 44)                         \
    X(box2_Defender, 45)                       \
    X(box2_Attacker, 46)                       \
    X(box2_Dreamer, 47)                        \
    X(box2_Glory, 48)                          \
    X(box2_FierceTiger, 49)                    \
    X(box2_HeartOfTheSky, 50)                  \
    X(box2_Vanessa, 51)                        \
    X(box2_Ghost, 52)                          \
    X(box2_Strawberry, 53)                     \
    X(box2_Lover, 54)                          \
    X(box2_SwordofGhost, 55)                   \
    X(box2_Lion, 56)                           \
    X(box3_LoveinOcean, 57)                    \
    X(box3_SwordofDesire, 58)                  \
    X(box3_walker, 59)                         \
    X(box3_Heroshoes, 60)                      \
    X(box3_DragonSophienail, 61)               \
    X(box3_SwordOfVanessa_R, 62)               \
    X(box3_SwordOfVanessa_L, 63)               \
    X(box3_SwordOfVJ, 64)                      \
    X(box3_GloveofVanessa, 65)                 \
    X(box4_DaggeroftheVampireKing_R, 66)       \
    X(box4_DaggeroftheVampireKing_L, 67)       \
    X(box4_VampireKnightGloves, 68)            \
    X(box4_GlovesOfGhost, 69)                  \
    X(box4_Flash, 70)                          \
    X(box4_Knightboots, 71)                    \
    X(box5_GiantWormArmor, 72)                 \
    X(box5_SacredArmor, 73)                    \
    X(box5_ChimeraArmor, 74)                   \
    X(box6_ElfWarriorHelmet, 75)               \
    X(box6_Soulhelmet, 76)                     \
    X(box6_Agilityhelmet, 77)                  \
    X(box7_littleDevil, 78)                    \
    X(box7_DeadlyMeteor, 79)                   \
    X(box7_ChiefSageDagger, 80)                \
    X(box8_Vampireblessing, 81)                \
    X(box8_Steelgloves, 82)                    \
    X(box8_AlchemistGloves, 83)                \
    X(box9_AlchemistShell, 84)                 \
    X(box9_Violet, 85)                         \
    X(box9_tulip, 86)                          \
    X(box10_Hugewall, 87)                      \
    X(box10_MasterofMagicBook, 88)             \
    X(box10_NecromancerBook, 89)               \
    X(box11_Steelcastle, 90)                   \
    X(box11_Blessingofthewind, 91)             \
    X(box11_gambler, 92)                       \
    X(box4_NotosEye_0413, 93)                  \
    X(box4_Memory_0413, 94)                    \
    X(box6_NotosDagger_0413, 95)               \
    X(box7_NotosGlove_0413, 96)                \
    X(box5_NotosBoot_0413, 97)                 \
    X(box3_GiantDragon_0413, 98)               \
    X(box3_NotosWing_0413, 99)                 \
    X(box7_Lightning_0423, 100)                \
    X(box8_DaggeroftheGoblinKing_0423, 101)    \
    X(box6_shadow_0423, 102)                   \
    X(box5_littleSheep_0423, 103)              \
    X(box9_Grandpa_0423, 104)                  \
    X(box10_moonlight_0423, 105)               \
    X(box11_AbyssGhost_0423, 106)              \
    X(box4_Holyguardian_0423, 107)             \
    X(box3_HillKnightShield_0423, 108)         \
    X(box2_BookOfHill_0423, 109)               \
    X(box1_HillHeavyArmor_0423, 110)           \
    X(box1_El_Heavy_Shield_0503, 111)          \
    X(box2_El_Heavy_Armor_0503, 112)           \
    X(box3_El_Heavy_Helmet_0503, 113)          \
    X(box4_El_Heavy_Gloves_0503, 114)          \
    X(box5_El_Longsword_0503, 115)             \
    X(box6_Scammer_0503, 116)                  \
    X(box7_Empire_boots_0503, 117)             \
    X(box8_heavy_Empire_boots_0503, 118)       \
    X(box9_Empire_Shield_0503, 119)            \
    X(box10_Heavy_Empire_Shield_0503, 120)     \
    X(box11_Empire_Gem_Ring_0503, 121)         \
    X(box1_RoyalGuardian_0510, 122)            \
    X(box2_Royal_butler_0510, 123)             \
    X(box3_glory_of_royal_knight_0510, 124)    \
    X(box4_giant_0510, 125)                    \
    X(box5_Hope_angel_0510, 126)               \
    X(box6_Angel_of_Wrath_0510, 127)           \
    X(box7_Claws_of_the_Dragon_Ater_0510, 128) \
    X(box8_bone_of_the_dragon_Ater_0510, 129)  \
    X(box9_GiantMerchant_0510, 130)            \
    X(box10_tree_of_Life_0510, 131)            \
    X(box11_Life_crystal_0510, 132)            \
    X(box1_Jennys_love_0510, 133)              \
    X(box2_John_love_0510, 134)                \
    X(box3_Wind_Elf_0510, 135)                 \
    X(box4_giant_ghost_0510, 136)              \
    X(box5_illusion_0510, 137)                 \
    X(box6_Angelstears_0510, 138)              \
    X(box7_Crazy_0510, 139)                    \
    X(box8_peace_0510, 140)                    \
    X(box9_faith_0510, 141)                    \
    X(box10_courage_0510, 142)                 \
    X(box11_Dreamer_0510, 143)                 \
    X(box2_starBook_0512, 144)                 \
    X(box3_darkBook_0512, 145)                 \
    X(box4_lifeBook_0512, 146)                 \
    X(box3_Darkshield_0512, 147)               \
    X(box4_LightShield_0512, 148)              \
    X(box5_LifeShield_0512, 149)               \
    X(box1_heartOfAngel_0514, 150)             \
    X(box1_KaneGauntlets_0514, 151)            \
    X(box2_KingofElements_0514, 152)           \
    X(box2_CannibalGloves_0514, 153)           \
    X(box3_FortifiedSteelGloves_0514, 154)     \
    X(box3_Diamondgloves_0514, 155)            \
    X(box4_LifeWall_0514, 156)                 \
    X(box1_SnowQueen_0518, 157)                \
    X(box2_fireKing_0518, 158)                 \
    X(box3_oceanKing_0518, 159)                \
    X(box4_skyKing_0518, 160)                  \
    X(box5_darkKing_0518, 161)                 \
    X(box5_IceLion_0518, 162)                  \
    X(box6_IceDragon_0518, 163)                \
    X(box7_Annihilator_0518_L, 164)            \
    X(box8_Blessingoftheforest_0518, 165)      \
    X(box9_GiantWormShield_0518, 166)          \
    X(box10_BlessedSteelShield_0518, 167)      \
    X(box11_Oldheroshield_0518, 168)           \
    X(box7_Annihilator_0518_R, 169)            \
    X(box5_HolyAngel_0518, 170)                \
    X(box9_EthereumAngel_0518, 171)            \
    X(box3_earthAngel_0518, 172)               \
    X(box1_cloudWalker_0521, 173)              \
    X(box2_defender_0521, 174)                 \
    X(box3_fireHeart_0521, 175)                \
    X(box4_oceanHeart_0521, 176)               \
    X(box5_monsterEye_0521, 177)               \
    X(box1_MosterEye_0524, 178)                \
    X(box2_DragonEye_0524, 179)                \
    X(box3_MagicSapphire_0524, 180)            \
    X(box4_MagicChrysoberyl_0524, 181)         \
    X(box5_MagicRuby_0524, 182)                \
    X(box6_MagicAmethyst_0524, 183)            \
    X(box7_MagicAmethyst_0524, 184)            \
    X(box8_MagicDiamond_0524, 185)             \
    X(box9_MagicEmerald_0524, 186)             \
    X(box10_MagicFireOpal_0524, 187)           \
    X(box11_MagicGarnet_0524, 188)             \
    X(box3_BigFishEye_0524, 189)

// The fixed underlying type lets a variable of this enum hold any 32-bit integer, not just the
// listed members, so a cast from a number does not prove that the value is an item. For example
// static_cast<EquipmentsID>(500) compiles and keeps 500; toTextId then gives an empty view and
// isEquipmentItem gives false, because both test the number against a lower bound and
// kEquipmentsIDCount. Code that indexes a table by id needs the same check first: -1 converted to
// std::size_t becomes a huge index.
enum class EquipmentsID : std::int32_t {
// Turns a row such as X(gem, 1) into the enumerator gem = 1, with the comma that parts it from the
// next one; C++ accepts the comma left after the final row. The value is taken from the row and
// not from its position, so two rows with the same number would still compile here, as two names
// for one value. The static_assert in EquipmentsID.cpp catches that, since it wants 0 in the first
// row, 1 in the second and so on. The macro is dropped after use to keep its name out of the
// including files.
#define ORVO_EQUIPMENTS_ID_MEMBER(member, number) member = number,
    // Numbers follow the order of the list and say nothing about box, slot or pairing. Entry 109
    // has the prefix box2_, 110 and 111 have box1_, and 112 has box2_ again, so a box cannot be
    // read off a number range. Some _R and _L names are neighbours, as at 62 and 63, but
    // box7_Annihilator_0518_L is 164 and its _R is 169, so adding one does not lead from one half
    // to the other. A new row goes at the end, with a backslash added to the row before it and
    // kEquipmentsIDCount raised.
    ORVO_EQUIPMENTS_ID_LIST(ORVO_EQUIPMENTS_ID_MEMBER)
#undef ORVO_EQUIPMENTS_ID_MEMBER
};

// One past the highest number: the last row is 189, so the count is 190 and a valid number
// satisfies 0 <= n < 190. It is written by hand, but a slip stops the build. With a 191st row and
// the count left at 190, the name table in EquipmentsID.cpp gets more initialisers than it has
// room for. With the count raised to 191 and no new row, the last table entry is zero-initialised,
// its number 0 does not match index 190, and the static_assert fails.
inline constexpr int kEquipmentsIDCount = 190;

// The member name; empty for a value that is no member.
std::string_view toTextId(EquipmentsID id);

// Exactly a member name, case-sensitive; any other text (a number in text form included) gives nothing.
std::optional<EquipmentsID> fromTextId(std::string_view text);

// True for the equipment items (3 to 189); false for none, gem, skillPoint and non-members.
bool isEquipmentItem(EquipmentsID id);

} // namespace orvo
