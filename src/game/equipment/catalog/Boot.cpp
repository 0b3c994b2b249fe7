#include "game/equipment/Equipment.h"

namespace orvo {

void Equipment::createBoot() {
    using Img = EquipmentImageName;
    using Id = EquipmentsID;

    createBoot("boot of sky kingdom",
               "sky kingdom...",
               "miss:+5 ; hp:+2 ; def:+5 ; skill05:+2",
               Img::boots_A_15,
               Id::bootOfSkyKingdom);

    createBoot("flyer",
               "Your feet hardly touch the ground...",
               "def:+2 miss:+10 speed:+90 skill06:+4",
               Img::boots_A_1,
               Id::flyer);

    createBoot("giant",
               "Giant's boots. Every step shakes the field...",
               "def:+16(12) life:+800",
               Img::boots_A_2,
               Id::giant);

    createBoot("walker",
               "Made for long roads and long fights...",
               "def:+6 hp:+6 miss:+5 speed:+40",
               Img::boots_A_3,
               Id::box3_walker);

    createBoot("Hero's shoes",
               "Worn by a hero who never ran away...",
               "def:+10(6) cri:+6 speed:+50 skill02:+4",
               Img::boots_A_4,
               Id::box3_Heroshoes);

    createBoot("Dragon-Sophie's nail",
               "Sophie the dragon lost a nail, and a cobbler found it...",
               "def:+12(9) cri:+5 miss:+6",
               Img::boots_A_5,
               Id::box3_DragonSophienail);

    createBoot("Flash",
               "Blink and you missed it...",
               "def:+1 miss:+16 speed:+100",
               Img::boots_A_6,
               Id::box4_Flash);

    createBoot("Knight's boots",
               "Steel boots for knights who hold the line...",
               "def:+14(10) skill02:+2",
               Img::boots_A_7,
               Id::box4_Knightboots);

    createBoot("Notos Boots",
               "The south wind carries you...",
               "def:+7 miss:+9 speed:+60",
               Img::boots_A_8,
               Id::box5_NotosBoot_0413);

    createBoot("Notos Boots",
               "Soft wool inside. You feel better just wearing them...",
               "def:+3 life:+100 hp:+12 miss:+3",
               Img::boots_A_9,
               Id::box5_littleSheep_0423);

    createBoot("Empire boots",
               "The boots of the empire's soldiers...",
               "def:+11(8) speed:+45",
               Img::boots_A_10,
               Id::box7_Empire_boots_0503);

    createBoot("Empire boots",
               "The boots of the empire's heavy guard. Nobody pushes them back...",
               "def:+20(16) life:+300",
               Img::boots_A_11,
               Id::box8_heavy_Empire_boots_0503);

    createBoot("Hope Angel",
               "An angel of hope walks with you...",
               "def:+8 energy:+25 hp:+8 skill04:+4",
               Img::boots_A_12,
               Id::box5_Hope_angel_0510);

    createBoot("Angel Stears",
               "An angel cried on them once...",
               "def:+6 energy:+60 hp:+10 skill03:+2",
               Img::boots_A_13,
               Id::box6_Angelstears_0510);

    createBoot("Faith",
               "Keep walking. Keep believing...",
               "def:+9 miss:+4 skill03:+5 skill04:+5",
               Img::boots_A_14,
               Id::box9_faith_0510);

    createBoot("GiantMerchant",
               "A merchant's shoes. Good for running away with the money...",
               "miss:+12 speed:+70 skill06:+1",
               Img::boots_A_15,
               Id::box9_GiantMerchant_0510);

    createBoot("Cloud Walker",
               "Walk on clouds and never get tired...",
               "def:+5 energy:+100 miss:+14 speed:+80",
               Img::boots_A_16,
               Id::box1_cloudWalker_0521);

    createBoot("Defender",
               "Boots that plant you in the ground...",
               "def:+18(14) skill02:+6",
               Img::boots_A_17,
               Id::box2_defender_0521);

    createBoot("Fire Heart",
               "Hot soles. The enemy can smell the smoke...",
               "def:+7 hp:+4 cri:+7 speed:+55",
               Img::boots_A_18,
               Id::box3_fireHeart_0521);

    createBoot("Ocean Heart",
               "A ship sank a long time ago. There was a woman on the ship who had a good relationship with a man...",
               "def:9(7) cri:+8 miss:+8 speed:+40 energy:+30",
               Img::boots_A_19,
               Id::box4_oceanHeart_0521);

    createBoot("Monster Tongue",
               "Do you know that this is actually the tongue of a ooze monster?..",
               "def:+5(5) skill06:+16 miss:+8",
               Img::boots_A_20,
               Id::box5_monsterEye_0521);
}

} // namespace orvo
