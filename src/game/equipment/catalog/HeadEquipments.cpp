#include "game/equipment/Equipment.h"

namespace orvo {

void Equipment::createHeadEquipments() {
    using Img = EquipmentImageName;
    using Id = EquipmentsID;

    createHeadEq("helmet of sky kingdom",
                 "atk:+5 ; def:+10 ; skill01:+5 ;",
                 "sky kingdom....",
                 Img::helmet_15,
                 Id::helmetOfSkyKingdom);

    createHeadEq("helmet of fire king",
                 "atk:+7(10) def:+6",
                 "The fire king wore it into every war, and it still smells of smoke...",
                 Img::helmet_1,
                 Id::helmetOfFireKing);

    createHeadEq("helmet of ice king",
                 "def:+14(10) life:+200",
                 "Frost never melts on this crown of the north...",
                 Img::helmet_2,
                 Id::helmetOfIceKing);

    createHeadEq("dragon skull",
                 "atk:+12 def:+16 life:+380",
                 "Only a fool or a hero puts a dragon's head on his own...",
                 Img::helmet_3,
                 Id::dragonSkull);

    createHeadEq("guardian helmet",
                 "def:+20(20) life:+300",
                 "The palace guard has stood at the gate for a hundred years in this helmet...",
                 Img::helmet_4,
                 Id::guardianHelmet);

    createHeadEq("power helmet",
                 "atk:+9 def:+8",
                 "Heavy on the head, heavier on the enemy...",
                 Img::helmet_5,
                 Id::powerHelmet);

    createHeadEq("energy helmet",
                 "def:+6 energy:+35 skill04:+2",
                 "A humming stone is set in the brow...",
                 Img::helmet_6,
                 Id::energyHelmet);

    createHeadEq("blessed helmet",
                 "def:+8(8) life:+150 hp:+10",
                 "A priest prayed over it for seven nights...",
                 Img::helmet_7,
                 Id::blessedHelmet);

    createHeadEq("blessed",
                 "hp:+12 skill05:+5",
                 "Not a helmet at all, only a halo of light. It stops no blade...",
                 Img::helmet_8,
                 Id::blessed);

    createHeadEq("soul helmet",
                 "def:+7(6) energy:+20 skill02:+2",
                 "Whispers of old soldiers keep you awake and ready...",
                 Img::helmet_9,
                 Id::soulHelmet);

    createHeadEq("ghost helmet",
                 "miss:+30 atk:+0(8) def:-10",
                 "This is actually an item found from the cemetery..",
                 Img::helmet_10,
                 Id::ghostHelmet);

    createHeadEq("dark soul",
                 "def:+3 life:-80 cri:+10",
                 "It sees weak points for you, and it takes a little of you for each one...",
                 Img::helmet_11,
                 Id::darkSoul);

    createHeadEq("earth heart",
                 "def:+12(12) life:+250 energy:+12 hp:+6",
                 "Carved from the root of a mountain...",
                 Img::helmet_12,
                 Id::earthHeart);

    createHeadEq("Elf Warrior Helme",
                 "def:+9(8) cri:+5 speed:+35",
                 "Light as a leaf, the elves never fight without it...",
                 Img::helmet_13,
                 Id::box6_ElfWarriorHelmet);

    createHeadEq("Soul helmet",
                 "def:+10(14) energy:+25 hp:+8",
                 "A second soul lives in it and shares its strength...",
                 Img::helmet_14,
                 Id::box6_Soulhelmet);

    createHeadEq("Agility helmet",
                 "def:+3 miss:+5 speed:+60",
                 "Thin steel, wide eye slits. Made for those who do not stand still...",
                 Img::helmet_12,
                 Id::box6_Agilityhelmet);

    createHeadEq("El Heavy Helmet",
                 "def:+17(16) life:+340",
                 "The smiths of El hammer one plate for a whole winter...",
                 Img::helmet_13,
                 Id::box3_El_Heavy_Helmet_0503);

    createHeadEq("John's love",
                 "def:+6 life:+120 speed:+6",
                 "John is slow to speak, but he never leaves her side...",
                 Img::helmet_14,
                 Id::box2_John_love_0510);

    createHeadEq("Jenny's love",
                 "def:+2 miss:+10 speed:+80",
                 "Jenny really hopes John can show her his heart...",
                 Img::helmet_15,
                 Id::box1_Jennys_love_0510);
}

} // namespace orvo
