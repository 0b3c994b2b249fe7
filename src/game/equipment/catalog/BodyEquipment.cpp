#include "game/equipment/Equipment.h"

namespace orvo {

void Equipment::createBodyEquipment() {
    using Img = EquipmentImageName;
    using Id = EquipmentsID;

    createBodyEq("armor of sky kingdom",
                 "life:+500 ; def:+15(10) ; skill02:+5 ;",
                 "sky kingdom...",
                 Img::armor_A_15,
                 Id::armorOfSkyKingdom);

    createBodyEq("Armor of King Edward",
                 "def:+18(12) life:+400 hp:+6",
                 "King Edward's armour, polished for every feast and every battle...",
                 Img::armor_A_1,
                 Id::kingEdwardArmor);

    createBodyEq("Glory of the Knight Master",
                 "atk:+8 def:+22(14) skill01:+6",
                 "Only a master of the knights may wear these colours...",
                 Img::armor_A_2,
                 Id::gloryOfTheKnightMaster);

    createBodyEq("Dark Armor",
                 "atk:+0(15) def:+10 life:-60 cri:+10",
                 "Black plates that drink the light, and a little of your blood...",
                 Img::armor_A_3,
                 Id::darkArmor);

    createBodyEq("Steel Armor",
                 "def:+30",
                 "Plain steel. No magic, no story, just a lot of steel...",
                 Img::armor_A_4,
                 Id::steelArmor);

    createBodyEq("Armor of the Soul King",
                 "def:+16(10) energy:+25 hp:+8",
                 "The soul king breathes through it...",
                 Img::armor_A_5,
                 Id::armorOfTheSoulKing);

    createBodyEq("Abyssal Armor",
                 "atk:+0(25) def:+12 cri:+15",
                 "Pulled up from the abyss with its owner still screaming inside...",
                 Img::armor_A_6,
                 Id::abyssalArmor);

    createBodyEq("Giant Worm Armor",
                 "def:+14 life:+700 hp:+12",
                 "Made from the skin of a giant worm. It closes its own wounds...",
                 Img::armor_A_7,
                 Id::box5_GiantWormArmor);

    createBodyEq("Sacred Armor",
                 "def:+20(22) hp:+10",
                 "Kept in the temple for a thousand years...",
                 Img::armor_A_8,
                 Id::box5_SacredArmor);

    createBodyEq("Chimera armor",
                 "def:+12 cri:+5 miss:+6 speed:+60",
                 "Lion, goat and snake, sewn together...",
                 Img::armor_A_9,
                 Id::box5_ChimeraArmor);

    createBodyEq("Blessing of the wind",
                 "def:+5 miss:+20 speed:+105",
                 "Light as air. Arrows just slide past you...",
                 Img::armor_A_10,
                 Id::box11_Blessingofthewind);

    createBodyEq("Steel Castle",
                 "def:+28(20) life:+900",
                 "Wearing it is like carrying a castle on your back...",
                 Img::armor_A_11,
                 Id::box11_Steelcastle);

    createBodyEq("Gambler",
                 "def:-30 cri:+35",
                 "What gamblers want to do is to get rich in one day...",
                 Img::armor_A_12,
                 Id::box11_gambler);

    createBodyEq("Giant Dragon",
                 "def:+16 life:+800 miss:-8",
                 "very very heavy...",
                 Img::armor_A_13,
                 Id::box3_GiantDragon_0413);

    createBodyEq("Notos Wing",
                 "def:+6 miss:+12 speed:+90",
                 "Feathers of the south wind, woven into mail...",
                 Img::armor_A_14,
                 Id::box3_NotosWing_0413);

    createBodyEq("Hill Heavy Armor",
                 "def:+24(16) life:+600 miss:-5",
                 "The hill knights walk slowly, and nothing stops them...",
                 Img::armor_A_15,
                 Id::box1_HillHeavyArmor_0423);

    createBodyEq("El Heavy Armor",
                 "def:+26(18)",
                 "El steel, thick as a door...",
                 Img::armor_A_16,
                 Id::box2_El_Heavy_Armor_0503);

    createBodyEq("Royal Guardian",
                 "def:+20(4) hp:+4",
                 "The armour of the guard who stands behind the throne...",
                 Img::armor_A_17,
                 Id::box1_RoyalGuardian_0510);

    createBodyEq("Royal butler",
                 "atk:+0(5) def:+8 miss:+8 speed:+70",
                 "A butler must be quick, quiet, and carry a knife under the coat...",
                 Img::armor_A_18,
                 Id::box2_Royal_butler_0510);
}

} // namespace orvo
