/*
 * Fills the weapon part of the equipment catalog with one createWeapon call per weapon. Each call
 * passes a name, an attribute string, a line of descriptive text, a picture and an id. There are
 * no branches and no local state, so every run makes the same calls in the order written. The
 * balance numbers sit inside the attribute strings as key:value entries with a signed value and,
 * on some, a second number in brackets. The compiler checks the picture and id enumerators but not
 * that text, so a misspelt key still builds.
 */
#include "game/equipment/Equipment.h"

namespace orvo {

// The first three arguments are all string literals, so swapping the attributes with the
// description would compile; keep the order name, attributes, description, picture, id. A new
// weapon needs an id of its own, as no two calls here use the same one.
void Equipment::createWeapons() {
    using Img = EquipmentImageName;
    using Id = EquipmentsID;

    // This entry and the next put semicolons between attributes, while the later ones use spaces
    // alone, so code that splits these strings meets both forms.
    createWeapon("sword of sky kingdom",
                 "atk:+30(10) ; cri:+5 ;skill03:+5 ; speed:+55 ;",
                 "sky kingdom...",
                 Img::Sword_8,
                 Id::swordOfSkyKingdom);

    createWeapon("sword of bone",
                 "atk:+15(1) ; cri:+6 ; speed:+102 ;",
                 "just some bones...",
                 Img::Sword_1,
                 Id::swordOfBone);

    createWeapon("elven sword",
                 "atk:+12 cri:+8 miss:+5 speed:+90",
                 "Light and fast, like the elves who made it...",
                 Img::Sword_2,
                 Id::elvenSword);

    // Enumerator spelling varies between entries (SwordOfElvenKing, swordOfBone, SwordofSoul), so
    // copy an id exactly instead of deriving it from the weapon's name.
    createWeapon("sword of Elven King",
                 "atk:+22(12) cri:+10 speed:+100 skill01:+3",
                 "The elven king's own blade. It sings when it cuts...",
                 Img::Sword_4,
                 Id::SwordOfElvenKing);

    // Values may be negative. The keys life and hp are separate and differ in scale: life runs
    // from -120 here to +680 on Tree of Life, hp from -5 here to +6, so a number meant for one is
    // badly off for the other.
    createWeapon("cursed sword",
                 "atk:+28(20) life:-120 hp:-5 skill03:+4",
                 "It cuts deep, and it cuts its owner too...",
                 Img::Sword_5,
                 Id::cursedSword);

    // The largest def loss in the list, -20, is set against atk:+35, which only Annihilator (36)
    // and Deadly meteor (38) exceed. Keep that trade in mind when changing either number.
    createWeapon("curse",
                 "atk:+35(25) def:-20",
                 "No one who carried it ever needed a shield. No one lived long either...",
                 Img::Sword_6,
                 Id::curse);

    createWeapon("warren's sword",
                 "atk:+18(6) def:+8 speed:+62 skill01:+4",
                 "Warren was an ordinary soldier with an honest sword...",
                 Img::Sword_7,
                 Id::warrenSword);

    createWeapon("Sword of Hope",
                 "atk:+16 hp:+4 cri:+5 speed:+65 skill02:+5",
                 "When all is lost, it still shines...",
                 Img::Sword_3,
                 Id::SwordOfHope);

    createWeapon("Sword of Soul",
                 "atk:+20(7) energy:+60 skill03:+8",
                 "Every soul it takes makes it a little stronger...",
                 Img::Sword_9,
                 Id::SwordofSoul);

    createWeapon("Sword of Skull",
                 "atk:+24(8) cri:+12",
                 "A skull on the hilt, and a grin on the blade...",
                 Img::Sword_10,
                 Id::swordOfSkull);

    createWeapon("Lover",
                 "atk:+8 life:+150 hp:+5 speed:+60",
                 "A gift from a lover. It would rather protect than kill...",
                 Img::Sword_11,
                 Id::box2_Lover);

    createWeapon("Sword of Ghost",
                 "atk:+14(5) miss:+12 speed:+85",
                 "You cannot hear it coming...",
                 Img::Sword_12,
                 Id::box2_SwordofGhost);

    // Shares the picture Sword_5 with the cursed sword, so a picture does not identify a weapon;
    // only the id does.
    createWeapon("Lion",
                 "atk:+26(15) cri:+14 speed:+78 skill01:+2",
                 "It roars when drawn...",
                 Img::Sword_5,
                 Id::box2_Lion);

    createWeapon("Love in Ocean",
                 "atk:+14 energy:+40 miss:+6",
                 "Found on the sea floor, still holding a letter...",
                 Img::Sword_14,
                 Id::box3_LoveinOcean);

    createWeapon("Sword of Desire",
                 "atk:+30(18) def:-10 cri:+20",
                 "It wants blood so much that it forgets to guard you...",
                 Img::Sword_13,
                 Id::box3_SwordofDesire);

    createWeapon("Sword of Vanessa R",
                 "atk:+20 cri:+9 speed:+95 skill05:+4",
                 "Vanessa's right blade, quick as her smile...",
                 Img::Sword_15,
                 Id::box3_SwordOfVanessa_R);

    createWeapon("Dagger of the Vampire King R",
                 "atk:+16(9) hp:+6 speed:+105",
                 "The vampire king's right fang. Each cut feeds you...",
                 Img::Dagger_15,
                 Id::box4_DaggeroftheVampireKing_R);

    // The bracketed number is not tied to the size of the signed one: here it is 22 against +1, on
    // the cursed sword 20 against +28. This is also the lowest atk and the highest speed (+110) in
    // the list.
    createWeapon("little devil",
                 "atk:+1(22) cri:+18 speed:+110",
                 "A tiny dagger with a very big grudge...",
                 Img::Dagger_1,
                 Id::box7_littleDevil);

    createWeapon("Deadly meteor",
                 "atk:+38(30) def:-8 cri:+8",
                 "It fell from the sky and burned a village. Swing it and hold on...",
                 Img::Dagger_2,
                 Id::box7_DeadlyMeteor);

    createWeapon("Lightning",
                 "atk:+18(10) cri:+11 speed:+108",
                 "Strikes before the thunder...",
                 Img::Dagger_3,
                 Id::box7_Lightning_0423);

    // The one entry that brackets a number on def instead of atk, so brackets cannot be assumed to
    // belong to atk.
    createWeapon("Grandpa",
                 "atk:+12 def:+18(12) life:+300",
                 "Grandpa's old dagger. He says it saved his life more than once...",
                 Img::Dagger_4,
                 Id::box9_Grandpa_0423);

    // Uses the same picture as Sword of Vanessa R, Sword_15; changing that image alters the look
    // of both.
    createWeapon("El Longsword",
                 "atk:+27(14) def:+6 speed:+70 skill01:+3",
                 "A long blade from El, forged for knights on foot...",
                 Img::Sword_15,
                 Id::box5_El_Longsword_0503);

    // Dagger_4 is also Grandpa's picture, though the two weapons have different ids and
    // attributes.
    createWeapon("Glory of Royal Knight",
                 "atk:+22 def:+10 cri:+7 speed:+75 skill01:+6",
                 "The royal knights swear on this blade...",
                 Img::Dagger_4,
                 Id::box3_glory_of_royal_knight_0510);

    createWeapon("Giant Ghost",
                 "atk:+25(11) life:+400 miss:+10 skill06:+5",
                 "A giant died, and his ghost stayed in his knife...",
                 Img::Dagger_5,
                 Id::box4_giant_ghost_0510);

    createWeapon("Courage",
                 "atk:+32(22) def:-5 skill01:+10",
                 "Only the brave can lift it, and it makes them braver...",
                 Img::Axe_10,
                 Id::box10_courage_0510);

    // Axes, hammers, staffs and books go through the same call as swords. No argument states the
    // kind of weapon; only the picture's name differs.
    createWeapon("Tree of Life",
                 "atk:+20 def:+12 life:+680 hp:+6",
                 "A hammer cut from the tree of life. It still grows leaves...",
                 Img::Hammer_9,
                 Id::box10_tree_of_Life_0510);

    // The one entry that names all six skill keys, rising from +1 to +6, 21 points in total. The
    // keys are written with two digits, skill01 to skill06.
    createWeapon("Dreamer",
                 "atk:+10 def:+16 skill01:+1 skill02:+2 skill03:+3 skill04:+4 skill05:+5 skill06:+6",
                 "Dream...",
                 Img::Staff_v2_19,
                 Id::box11_Dreamer_0510);

    createWeapon("Star Book",
                 "atk:+6 energy:+80 skill03:+10 skill06:+4",
                 "A book of stars. Read it at night...",
                 Img::Book_7,
                 Id::box2_starBook_0512);

    createWeapon("Dark Book",
                 "atk:+9(16) energy:+50 hp:-2 skill03:+15",
                 "Forbidden pages. They burn the reader a little...",
                 Img::Book_8,
                 Id::box3_darkBook_0512);

    // The one weapon without an atk entry, so code that reads these strings cannot count on
    // finding that key.
    createWeapon("Life Book",
                 "life:+500 energy:+30 hp:+5 skill05:+6",
                 "A healer's book. It has never hurt anyone...",
                 Img::Book_9,
                 Id::box4_lifeBook_0512);

    // Holds the largest bracketed number, 40, and the one negative miss value in the list.
    createWeapon("Annihilator",
                 "atk:+36(40) cri:+16 miss:-2 skill04:+6",
                 "One half of a pair that wiped out a whole army...",
                 Img::w4,
                 Id::box7_Annihilator_0518_R);

    createWeapon("Holy Angel",
                 "atk:+15 energy:+110 skill05:+8",
                 "An angel's staff, full of holy power...",
                 Img::Staff_v2_15,
                 Id::box5_HolyAngel_0518);

    createWeapon("Ethereum Angel",
                 "atk:+19 energy:+70 miss:+19 speed:+80 skill06:+10",
                 "Half here, half somewhere else. Blows pass through you...",
                 Img::Staff_v2_6,
                 Id::box9_EthereumAngel_0518);

    createWeapon("Earth Angel",
                 "atk:+13 def:+14 life:+250 energy:+20 skill03:+6",
                 "The angel of the earth stands firm...",
                 Img::Staff_v2_12,
                 Id::box3_earthAngel_0518);
}

} // namespace orvo
