#include "game/equipment/Equipment.h"

namespace orvo {

void Equipment::createOtherHandEquipment() {
    using Img = EquipmentImageName;
    using Id = EquipmentsID;

    createOtherHand("shield of sky kingdom",
                    "def:+25(10) ; life:+100 ; skill02:+5",
                    "sky kingdom...",
                    Img::Shield_7,
                    Id::shieldOfSkyKingdom);

    createOtherHand("Sword of Vanessa L",
                    "atk:+12 cri:+8 miss:+7 speed:+90 skill05:+3",
                    "Vanessa's left blade, for the dance...",
                    Img::Sword_15,
                    Id::box3_SwordOfVanessa_L);

    createOtherHand("Sword of V.J.",
                    "atk:+16(10) def:+6 speed:+70 skill02:+4",
                    "Vanessa gave it to J. J gave it back with a name on it...",
                    Img::Sword_13,
                    Id::box3_SwordOfVJ);

    createOtherHand("Dagger of the Vampire King R",
                    "atk:+14(8) hp:+6 speed:+100",
                    "The vampire king's left fang...",
                    Img::Dagger_15,
                    Id::box4_DaggeroftheVampireKing_L);

    createOtherHand("Chief Sage Dagger",
                    "energy:+60 speed:+35 skill03:+6 skill06:+4",
                    "The chief sage uses it to cut herbs, not enemies...",
                    Img::Dagger_14,
                    Id::box7_ChiefSageDagger);

    createOtherHand("Shield of the Sage",
                    "def:+15(8) energy:+40 skill03:+4",
                    "A shell coated in something the sage would not name...",
                    Img::Shield_1,
                    Id::box9_AlchemistShell);

    createOtherHand("Violet",
                    "def:+12(8) energy:+35 hp:+6 skill06:+3",
                    "A shield painted with violets. It smells of spring...",
                    Img::Shield_2,
                    Id::box9_Violet);

    createOtherHand("Tulip",
                    "def:+10(6) life:+300 hp:+8 skill02:+2",
                    "A shield shaped like a tulip...",
                    Img::Shield_3,
                    Id::box9_tulip);

    createOtherHand("Huge wall",
                    "def:+60(30) life:+1000 miss:-10",
                    "Less a shield than a wall. You will not dodge, and you will not fall...",
                    Img::Shield_4,
                    Id::box10_Hugewall);

    createOtherHand("Master of Magic's Book",
                    "energy:+120 skill02:+6 skill03:+10 skill04:+10 skill05:+5",
                    "The master wrote every spell he knew in it...",
                    Img::boots_A_1,
                    Id::box10_MasterofMagicBook);

    createOtherHand("Necromancer's Book",
                    "skill03:-5 skill01:-10 skill04:+25 def:-10(+20)",
                    "Everyone who read this book seems to be crazy...",
                    Img::boots_A_2,
                    Id::box10_NecromancerBook);

    createOtherHand("Notos dagger",
                    "atk:+10(2) miss:+12 speed:+85 skill06:+3",
                    "A thin blade of the south wind...",
                    Img::Dagger_14,
                    Id::box6_NotosDagger_0413);

    createOtherHand("Dagger of the Goblin King",
                    "atk:+8(12) cri:+6 miss:+8 speed:+65",
                    "The goblin king fights dirty...",
                    Img::Dagger_13,
                    Id::box8_DaggeroftheGoblinKing_0423);

    createOtherHand("AbyssGhost",
                    "atk:+0(15) life:-100 hp:-3 miss:+25 skill06:+10",
                    "A ghost from the abyss clings to your arm...",
                    Img::Shield_5,
                    Id::box11_AbyssGhost_0423);

    createOtherHand("Holy Guardian",
                    "def:+30(20) hp:+10 skill02:+8",
                    "The holy guardian never lets a friend fall...",
                    Img::Shield_6,
                    Id::box4_Holyguardian_0423);

    createOtherHand("Hill Knight Shield",
                    "def:+28(14) life:+600 skill01:+10",
                    "The hill knights' shield, dented by a hundred battles...",
                    Img::Shield_7,
                    Id::box3_HillKnightShield_0423);

    createOtherHand("Book of Hill",
                    "def:+8(9) energy:+60 skill03:+5 skill06:+2",
                    "The history of the hill people...",
                    Img::Book_3,
                    Id::box2_BookOfHill_0423);

    createOtherHand("El_Heavy_Shield",
                    "def:+40(24) life:+800 miss:-8",
                    "El steel. You need both legs to hold it up...",
                    Img::Shield_8,
                    Id::box1_El_Heavy_Shield_0503);

    createOtherHand("Empire Shield",
                    "def:+26(12) life:+500 skill01:+3",
                    "The shield of the empire's soldiers...",
                    Img::Shield_9,
                    Id::box9_Empire_Shield_0503);

    createOtherHand("Empire Shield",
                    "def:+45(26) life:+1200 miss:-5",
                    "The shield of the empire's heavy guard...",
                    Img::Shield_12,
                    Id::box10_Heavy_Empire_Shield_0503);

    createOtherHand("Dragon Ater's Claw",
                    "atk:+22(18) def:+10 cri:+10 speed:+95",
                    "The claws of the dragon Ater, worn on the arm...",
                    Img::Shield_10,
                    Id::box7_Claws_of_the_Dragon_Ater_0510);

    createOtherHand("Crazy",
                    "atk:+2 def:-8 cri:+5 miss:+18 speed:+125",
                    "Nobody knows what it does. It does not know either...",
                    Img::Shield_11,
                    Id::box7_Crazy_0510);

    createOtherHand("Dark Shield",
                    "atk:+0(12) def:+20(10) hp:-2 cri:+8",
                    "A black shield with teeth on the rim...",
                    Img::Shield_12,
                    Id::box3_Darkshield_0512);

    createOtherHand("Light Shield",
                    "def:+18(12) hp:+7 miss:+10 speed:+40",
                    "Light, bright, and easy to carry...",
                    Img::Shield_13,
                    Id::box4_LightShield_0512);

    createOtherHand("Life Book",
                    "life:+900 energy:+25 hp:+10 skill03:+4 skill05:+2",
                    "A book of life. Every page heals...",
                    Img::Book_5,
                    Id::box5_LifeShield_0512);

    createOtherHand("life wall",
                    "def:+22(10) life:+1800 hp:+9",
                    "A living wall of green wood...",
                    Img::Shield_15,
                    Id::box4_LifeWall_0514);

    createOtherHand("Snow Queen",
                    "hp:+4 miss:+15 skill03:+3 skill05:+4",
                    "The snow queen's dagger. She never needed to use it...",
                    Img::Dagger_13,
                    Id::box1_SnowQueen_0518);

    createOtherHand("Fire King",
                    "atk:+20(20) hp:-4 speed:+60",
                    "The fire king's dagger burns the hand that holds it...",
                    Img::Dagger_12,
                    Id::box2_fireKing_0518);

    createOtherHand("Ocean King",
                    "atk:+11 life:+300 energy:+50 hp:+5",
                    "The ocean king's dagger, cold and salty...",
                    Img::Dagger_11,
                    Id::box3_oceanKing_0518);

    createOtherHand("Sky King",
                    "atk:+15 cri:+9 miss:+14 speed:+110",
                    "The sky king's dagger, fast as a falling star...",
                    Img::Dagger_10,
                    Id::box4_skyKing_0518);

    createOtherHand("Dark King",
                    "atk:+25(25) life:-200 hp:-6",
                    "The dark king gives power and takes life...",
                    Img::Dagger_9,
                    Id::box5_darkKing_0518);

    createOtherHand("Ice Lion",
                    "atk:+18(9) def:+5 cri:+12 speed:+75",
                    "A lion of ice bites through armour...",
                    Img::Dagger_8,
                    Id::box5_IceLion_0518);

    createOtherHand("Frost Dragon",
                    "atk:+30(35) def:-5 miss:-6 skill04:+7",
                    "A frost dragon's axe. Too heavy for one hand, but who cares...",
                    Img::Axe_13,
                    Id::box6_IceDragon_0518);

    createOtherHand("Annihilator",
                    "atk:+28(30) cri:+16 miss:-4 skill04:+5",
                    "The other half of the pair...",
                    Img::w4,
                    Id::box7_Annihilator_0518_L);

    createOtherHand("Blessing of Forest King",
                    "def:+16(6) life:+400 hp:+10 skill05:+6",
                    "The forest king blessed it with green light...",
                    Img::Shield_14,
                    Id::box8_Blessingoftheforest_0518);

    createOtherHand("Blessed Steel Shield",
                    "def:+35(18) hp:+5 skill04:+6",
                    "Blessed steel, bright and hard...",
                    Img::Shield_14,
                    Id::box10_BlessedSteelShield_0518);

    createOtherHand("Giant Worm Shield",
                    "def:+24(15) life:+1500 hp:+8",
                    "Giant worm skin stretched over bone. It heals its own cracks...",
                    Img::Shield_16,
                    Id::box9_GiantWormShield_0518);

    createOtherHand("Old Hero Shield",
                    "def:+6(16) life:+2200 hp:+10 miss:+3",
                    "Shield hanging on the wall of grandpa's room...",
                    Img::Shield_17,
                    Id::box11_Oldheroshield_0518);
}

} // namespace orvo
