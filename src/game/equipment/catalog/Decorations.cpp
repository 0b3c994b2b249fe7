#include "game/equipment/Equipment.h"

namespace orvo {

void Equipment::createDecorations() {
    using Img = EquipmentImageName;
    using Id = EquipmentsID;

    createDecorationEq("ring of sky kingdom",
                       "miss:+1 ; hp :+2 ; atk:+0(3) ; speed:+10 ; skill06:+1 ;",
                       "sky kingdom...",
                       Img::r60,
                       Id::ringOfSkyKingdom);

    createDecorationEq("heart of fire",
                       "atk:+10(6) cri:+8",
                       "A flame that never goes out, held in a red stone...",
                       Img::r1,
                       Id::heartOfFire);

    createDecorationEq("heart of water",
                       "def:+5 life:+300 energy:+30 hp:+12",
                       "Cool and calm, it soothes every wound...",
                       Img::r2,
                       Id::heartOfWater);

    createDecorationEq("Eye of Hope",
                       "hp:+6 cri:+10 miss:+6",
                       "Look through it, and the way out is always there...",
                       Img::r3,
                       Id::EyeofHope);

    createDecorationEq("brilliant",
                       "cri:+12 speed:+40",
                       "So bright that enemies blink at the wrong moment...",
                       Img::r4,
                       Id::brilliant);

    createDecorationEq("Glorious Heart",
                       "def:+8 life:+500 hp:+8",
                       "The heart of a hero who never gave up...",
                       Img::r5,
                       Id::GloriousHeart);

    createDecorationEq("Dark Energy",
                       "atk:+0(10) life:-100 energy:+80",
                       "Power from the dark, paid for in life...",
                       Img::r6,
                       Id::DarkEnergy);

    createDecorationEq("Defender",
                       "def:+15(14) life:+200",
                       "A ring for those who stand in front...",
                       Img::r7,
                       Id::box2_Defender);

    createDecorationEq("Attacker",
                       "atk:+15(16) def:-20 cri:+18 speed:+35",
                       "Strike first, strike hard, and hope they never strike back...",
                       Img::r8,
                       Id::box2_Attacker);

    createDecorationEq("Dreamer",
                       "energy:+60 skill02:+6",
                       "Sleep with it on, and you dream of new skills...",
                       Img::r9,
                       Id::box2_Dreamer);

    createDecorationEq("Glory",
                       "atk:+6 def:+5 cri:+6 skill01:+2",
                       "Given to knights after their first victory...",
                       Img::r10,
                       Id::box2_Glory);

    createDecorationEq("Vanessa",
                       "cri:+7 miss:+12 speed:+80",
                       "Vanessa danced through every fight and was never touched...",
                       Img::r11,
                       Id::box2_Vanessa);

    createDecorationEq("Heart of the Sky",
                       "energy:+40 miss:+16 speed:+60",
                       "A piece of the sky, blue and endless...",
                       Img::r11,
                       Id::box2_HeartOfTheSky);

    createDecorationEq("Fierce Tiger",
                       "atk:+12(7) cri:+9 speed:+100",
                       "The tiger's fang, set in gold...",
                       Img::r12,
                       Id::box2_FierceTiger);

    createDecorationEq("Ghost",
                       "def:-8 miss:+14 speed:+45 skill06:+3",
                       "Cold to the touch. Sometimes you can see through your own hand...",
                       Img::r13,
                       Id::box2_Ghost);

    createDecorationEq("Strawberry",
                       "hp:+30 skill05:+4",
                       "Sweet, red, and it smells like summer...",
                       Img::r14,
                       Id::box2_Strawberry);

    createDecorationEq("Notos Eye",
                       "cri:+14 speed:+50",
                       "The south wind sees everything...",
                       Img::r15,
                       Id::box4_NotosEye_0413);

    createDecorationEq("Memory",
                       "energy:+120 skill03:+3",
                       "It remembers every spell you ever learned...",
                       Img::r16,
                       Id::box4_Memory_0413);

    createDecorationEq("Moonlight",
                       "hp:+10 miss:+10 speed:+70 skill06:+8",
                       "Shines only at night, and hides you in its light...",
                       Img::r17,
                       Id::box10_moonlight_0423);

    createDecorationEq("Scammer",
                       "atk:+99(99) Speed:+999 skillAll:+99 life:+9999 def:999(999)",
                       "This jewelry was identified by the owner of the pork shop. How could this power be possible?...",
                       Img::r18,
                       Id::box6_Scammer_0503);

    createDecorationEq("Empire Gem Ring",
                       "def:+12(20) life:+1000",
                       "The seal ring of the emperor. Armies bow to it...",
                       Img::r19,
                       Id::box11_Empire_Gem_Ring_0503);

    createDecorationEq("Wind Elf",
                       "def:-5 miss:+11 speed:+160 skill06:+5",
                       "An elf of the wind lives inside and never sits still...",
                       Img::r20,
                       Id::box3_Wind_Elf_0510);

    createDecorationEq("giant",
                       "atk:+4 def:+10(8) life:+800",
                       "Too big for a finger. The giants wore it on a thumb...",
                       Img::r21,
                       Id::box4_giant_0510);

    createDecorationEq("Life_Crystal",
                       "life:+600 energy:+20 hp:+20",
                       "A crystal that beats like a heart...",
                       Img::r50,
                       Id::box11_Life_crystal_0510);

    createDecorationEq("MosterEye",
                       "atk:+1 cri:+4 speed:+15",
                       "A small monster eye. It still blinks sometimes...",
                       Img::r22,
                       Id::box1_MosterEye_0524);

    createDecorationEq("DragonEye",
                       "atk:+5(8) cri:+11",
                       "The eye of a young dragon, hot and angry...",
                       Img::r23,
                       Id::box2_DragonEye_0524);

    createDecorationEq("BigFishEye",
                       "energy:+12 cri:+6 miss:+3",
                       "A fish eye as big as a fist. It sees in the dark water...",
                       Img::r24,
                       Id::box3_BigFishEye_0524);

    createDecorationEq("MagicSapphire",
                       "hp:+2 miss:+2 skill01:+2",
                       "A blue magic stone...",
                       Img::r25,
                       Id::box3_MagicSapphire_0524);

    createDecorationEq("MagicChrysoberyl",
                       "miss:+3 speed:+25 skill02:+3",
                       "A golden magic stone...",
                       Img::r26,
                       Id::box4_MagicChrysoberyl_0524);

    createDecorationEq("MagicRuby",
                       "atk:+0(2) cri:+9 miss:+4 skill03:+5",
                       "A red magic stone, warm as blood...",
                       Img::r27,
                       Id::box5_MagicRuby_0524);

    createDecorationEq("MagicAmethyst",
                       "miss:+5 speed:+20 skill05:+2",
                       "A violet magic stone...",
                       Img::r28,
                       Id::box6_MagicAmethyst_0524);

    createDecorationEq("MagicAquamarine",
                       "energy:+25 miss:+6 skill06:+4",
                       "A sea-green magic stone...",
                       Img::r29,
                       Id::box7_MagicAmethyst_0524);

    createDecorationEq("MagicDiamond",
                       "def:+6 cri:+5 skill05:+8",
                       "The hardest magic stone of all...",
                       Img::r30,
                       Id::box8_MagicDiamond_0524);

    createDecorationEq("MagicEmerald",
                       "hp:+5 miss:+7 skill01:+3",
                       "A green magic stone, full of life...",
                       Img::r32,
                       Id::box9_MagicEmerald_0524);

    createDecorationEq("MagicFireOpal",
                       "atk:+3(12) cri:+16 skill03:+6",
                       "A magic stone with fire dancing inside...",
                       Img::r33,
                       Id::box10_MagicFireOpal_0524);

    createDecorationEq("MagicGarnet",
                       "miss:+8 hp:+2 skill04:+30",
                       "Noble jewelry..",
                       Img::r34,
                       Id::box11_MagicGarnet_0524);
}

} // namespace orvo
