#include "game/equipment/Equipment.h"

namespace orvo {

void Equipment::createGlove() {
    using Img = EquipmentImageName;
    using Id = EquipmentsID;

    createGlove("glove of sky kingdom",
                "def:+15 ; miss:+1 ; shill04:+5",
                "sky kingdom...",
                Img::gloves_14,
                Id::gloveOfSkyKingdom);

    createGlove("Glove of Vanessa",
                "def:+5 miss:+12 speed:+80",
                "Vanessa's silk glove...",
                Img::gloves_7,
                Id::box3_GloveofVanessa);

    createGlove("Vampire Knight's Gloves",
                "atk:+6 def:+10 life:+200 hp:+8 speed:+50",
                "The vampire knight's grip. It drinks from every blow...",
                Img::gloves_1,
                Id::box4_VampireKnightGloves);

    createGlove("Gloves Of Ghost",
                "def:+1 miss:+18 speed:+60 skill03:+3",
                "Empty gloves that move on their own...",
                Img::gloves_1,
                Id::box4_GlovesOfGhost);

    createGlove("Vampire's blessing",
                "atk:+0(6) def:+4 life:+300 hp:+6",
                "A vampire blessed these. Don't ask how...",
                Img::gloves_2,
                Id::box8_Vampireblessing);

    createGlove("Steel gloves",
                "def:+16(12) miss:-4",
                "Thick steel. Hard to hold a sword, harder to cut...",
                Img::gloves_3,
                Id::box8_Steelgloves);

    createGlove("Alchemist's Gloves",
                "??? ",
                "The ancient alchemists seem to have made some deals with unknown forces, no appraiser can appraise this item...",
                Img::gloves_4,
                Id::box8_AlchemistGloves);

    createGlove("Notos Glove ",
                "def:+6 miss:+8 speed:+70",
                "The south wind runs through your fingers...",
                Img::gloves_5,
                Id::box7_NotosGlove_0413);

    createGlove("Shadow",
                "cri:+12 miss:+15 speed:+110",
                "You cannot see your hands anymore...",
                Img::gloves_6,
                Id::box6_shadow_0423);

    createGlove("El Heavy Gloves",
                "def:+14(18) life:+400 miss:-5",
                "El steel gauntlets. You will not dodge anything, you will not need to...",
                Img::gloves_7,
                Id::box4_El_Heavy_Gloves_0503);

    createGlove("Illusion",
                "def:+3 energy:+40 miss:+14 skill05:+2",
                "Which hand is real?...",
                Img::gloves_8,
                Id::box5_illusion_0510);

    createGlove("Angel of Wrath",
                "atk:+0(18) def:+7 hp:-1 speed:+120",
                "The angel's anger burns your hands too...",
                Img::gloves_9,
                Id::box6_Angel_of_Wrath_0510);

    createGlove("Dragon Ater's Bone",
                "def:+12(10) life:+800 miss:-3",
                "Made from the bones of the dragon Ater...",
                Img::gloves_10,
                Id::box8_bone_of_the_dragon_Ater_0510);

    createGlove("Peace",
                "def:+9(2) energy:+80 hp:+5 skill06:+5",
                "White gloves of a peacemaker...",
                Img::gloves_11,
                Id::box8_peace_0510);

    createGlove("Heart Of Angel",
                "def:+8(6) life:+500 energy:+30 skill05:+5",
                "Warm like an angel's hand...",
                Img::gloves_12,
                Id::box1_heartOfAngel_0514);

    createGlove("Kane's Gauntlets",
                "atk:+1(12) def:+11(8) speed:+36",
                "Kane never hit first. He hit last...",
                Img::gloves_13,
                Id::box1_KaneGauntlets_0514);

    createGlove("King of Element",
                "def:+7 energy:+20 miss:+6 skill03:+8 skill04:+3",
                "Fire, water, earth and wind obey these hands...",
                Img::gloves_14,
                Id::box2_KingofElements_0514);

    createGlove("Cannibal Gloves",
                "def:+5 life:-50 miss:+10 speed:+75",
                "Hungry gloves. They bite their owner too...",
                Img::gloves_15,
                Id::box2_CannibalGloves_0514);

    createGlove("Fortified Steel Gloves",
                "def:+15(16) life:+350 miss:-2",
                "Steel on steel on steel...",
                Img::gloves_16,
                Id::box3_FortifiedSteelGloves_0514);

    createGlove("Diamond Gloves",
                "def:8 life:-120 cri:+12 speed:+90 skill01:+5",
                "from the dark....",
                Img::gloves_17,
                Id::box3_Diamondgloves_0514);
}

} // namespace orvo
