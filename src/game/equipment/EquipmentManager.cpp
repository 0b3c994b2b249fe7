/*
 * Draws loot from fixed lists, sends each reward to the store that keeps it, and scales worn
 * bonuses by hero power. Awake registers the live manager, adds the catalog component and builds
 * the shared treasure map once; opening a box needs both that pointer and that map. A draw gives
 * identities, which the grant step sorts into skill points, magic points or inventory items. The
 * display lookups are separate from granting and change no store: an identity becomes a record,
 * then a resource name, then a picture.
 */
#include "game/equipment/EquipmentManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentControler.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo {
namespace {

// The cap applies after scaling, to the summed miss bonus of everything worn and not to a single
// item.
constexpr float kMissCap = 70.f;

using enum EquipmentsID;

// The treasure lists in list order. An identity listed twice is twice as likely.
const std::vector<EquipmentsID> kBox1 = {
    abyssalArmor, armorOfSkyKingdom, armorOfTheSoulKing, blessed, blessedHelmet, bootOfSkyKingdom, brilliant,
    curse, cursedSword, darkArmor, DarkEnergy, darkSoul, dragonSkull, earthHeart, elvenSword, energyHelmet,
    EyeofHope, flyer, ghostHelmet, giant, GloriousHeart, gloryOfTheKnightMaster, gloveOfSkyKingdom,
    guardianHelmet, skillPoint, heartOfFire, heartOfWater, helmetOfFireKing, helmetOfIceKing,
    helmetOfSkyKingdom, kingEdwardArmor, powerHelmet, ringOfSkyKingdom, shieldOfSkyKingdom,
    box1_Jennys_love_0510, box1_RoyalGuardian_0510, soulHelmet, steelArmor, swordOfBone, SwordOfElvenKing,
    SwordOfHope, swordOfSkull, swordOfSkyKingdom, SwordofSoul, warrenSword, box1_HillHeavyArmor_0423,
    box1_El_Heavy_Shield_0503, box1_heartOfAngel_0514, box1_KaneGauntlets_0514, box1_SnowQueen_0518,
    box1_cloudWalker_0521, box1_MosterEye_0524};
// box2_Ghost stands here twice among 23 entries, so it comes up 2 times in 23, about 8.7%, against
// about 4.3% for each of the others. Removing the second entry would also shift the odds of the
// whole box.
const std::vector<EquipmentsID> kBox2 = {
    box2_Attacker, box2_Defender, box2_Dreamer, box2_FierceTiger, box2_Ghost, box2_Glory, box2_HeartOfTheSky,
    box2_Vanessa, box2_Ghost, box2_Strawberry, box2_SwordofGhost, box2_Lion, box2_Lover, box2_BookOfHill_0423,
    box2_El_Heavy_Armor_0503, box2_John_love_0510, box2_Royal_butler_0510, box2_starBook_0512,
    box2_CannibalGloves_0514, box2_KingofElements_0514, box2_fireKing_0518, box2_defender_0521,
    box2_DragonEye_0524};
const std::vector<EquipmentsID> kBox3 = {
    box3_LoveinOcean, box3_SwordofDesire, box3_walker, box3_Heroshoes, box3_DragonSophienail,
    box3_SwordOfVanessa_L, box3_SwordOfVanessa_R, box3_SwordOfVJ, box3_GloveofVanessa, box3_GiantDragon_0413,
    box3_NotosWing_0413, box3_HillKnightShield_0423, box3_El_Heavy_Helmet_0503, box3_glory_of_royal_knight_0510,
    box3_Wind_Elf_0510, box3_darkBook_0512, box3_Darkshield_0512, box3_Diamondgloves_0514,
    box3_FortifiedSteelGloves_0514, box3_oceanKing_0518, box3_earthAngel_0518, box3_fireHeart_0521,
    box3_BigFishEye_0524, box3_MagicSapphire_0524};
const std::vector<EquipmentsID> kBox4 = {
    box4_DaggeroftheVampireKing_L, box4_DaggeroftheVampireKing_R, box4_GlovesOfGhost, box4_VampireKnightGloves,
    box4_Flash, box4_Knightboots, box4_Memory_0413, box4_NotosEye_0413, box4_Holyguardian_0423,
    box4_El_Heavy_Gloves_0503, box4_giant_0510, box4_giant_ghost_0510, box4_lifeBook_0512, box4_LightShield_0512,
    box4_LifeWall_0514, box4_skyKing_0518, box4_oceanHeart_0521, box4_MagicChrysoberyl_0524};
const std::vector<EquipmentsID> kBox5 = {
    box5_ChimeraArmor, box5_GiantWormArmor, box5_SacredArmor, box5_NotosBoot_0413, box5_littleSheep_0423,
    box5_El_Longsword_0503, box5_Hope_angel_0510, box5_illusion_0510, box5_LifeShield_0512, box5_darkKing_0518,
    box5_IceLion_0518, box5_HolyAngel_0518, box5_monsterEye_0521, box5_MagicRuby_0524};
const std::vector<EquipmentsID> kBox6 = {
    box6_Agilityhelmet, box6_ElfWarriorHelmet, box6_Soulhelmet, box6_NotosDagger_0413, box6_shadow_0423,
    box6_Scammer_0503, box6_Angelstears_0510, box6_Angel_of_Wrath_0510, box6_IceDragon_0518,
    box6_MagicAmethyst_0524};
const std::vector<EquipmentsID> kBox7 = {
    box7_ChiefSageDagger, box7_DeadlyMeteor, box7_littleDevil, box7_NotosGlove_0413, box7_Lightning_0423,
    box7_Empire_boots_0503, box7_Claws_of_the_Dragon_Ater_0510, box7_Crazy_0510, box7_Annihilator_0518_L,
    box7_Annihilator_0518_R, box7_MagicAmethyst_0524};
const std::vector<EquipmentsID> kBox8 = {
    box8_AlchemistGloves, box8_Steelgloves, box8_Vampireblessing, box8_DaggeroftheGoblinKing_0423,
    box8_heavy_Empire_boots_0503, box8_bone_of_the_dragon_Ater_0510, box8_peace_0510,
    box8_Blessingoftheforest_0518, box8_MagicDiamond_0524};
const std::vector<EquipmentsID> kBox9 = {
    box9_AlchemistShell, box9_tulip, box9_Violet, box9_Grandpa_0423, box9_Empire_Shield_0503, box9_faith_0510,
    box9_GiantMerchant_0510, box9_GiantWormShield_0518, box9_EthereumAngel_0518, box9_MagicEmerald_0524};
const std::vector<EquipmentsID> kBox10 = {
    box10_Hugewall, box10_MasterofMagicBook, box10_NecromancerBook, box10_moonlight_0423,
    box10_Heavy_Empire_Shield_0503, box10_courage_0510, box10_tree_of_Life_0510, box10_BlessedSteelShield_0518,
    box10_MagicFireOpal_0524};
// List length sets the odds: with 9 entries each item here has about an 11.1% chance, while one of
// the 52 in the first box has about 1.9%. Adding an item lowers the chance of all the others in
// its box.
const std::vector<EquipmentsID> kBox11 = {
    box11_Blessingofthewind, box11_gambler, box11_Steelcastle, box11_AbyssGhost_0423, box11_Empire_Gem_Ring_0503,
    box11_Dreamer_0510, box11_Life_crystal_0510, box11_Oldheroshield_0518, box11_MagicGarnet_0524};

// Items in the catalog never pass through here. The constructor demands a slot, so otherHand is
// filled in, and all bonuses stay zero. A record is built and logged on each call, including calls
// that only want the picture.
EquipmentInstance pointRecord(const char* name, EquipmentImageName picture, EquipmentsID id) {
    Debug::log("display record for " + std::string(toTextId(id)));
    return EquipmentInstance(name, "", "", EquipmentType::otherHand, picture, id);
}

// Linear growth from 1 at zero power: a power of 40 with divisor 80 gives 1.5. A smaller divisor
// makes the bonus grow faster.
float factor(float power, float divisor) { return power / divisor + 1.f; }

} // namespace

// The check matters when managers overlap: if a newer one has already taken over the pointer,
// destroying the older one must not clear it.
EquipmentManager::~EquipmentManager() {
    if (me == this) me = nullptr;
}

void EquipmentManager::awake() {
    me = this;
    gameObject().addComponent<Equipment>();
    // The map and this flag are static and outlive the manager, so a manager in a later scene
    // finds the lists already built.
    if (!isAlreadCreateTreasure) {
        createTreasureBox();
        isAlreadCreateTreasure = true;
    }
}

// Assigns the whole map, so calling it again replaces the lists and does not append to them. A box
// left out here is reported as having no treasure list when it is opened.
void EquipmentManager::createTreasureBox() {
    treasures = {{BossTreasure::box1, kBox1}, {BossTreasure::box2, kBox2},   {BossTreasure::box3, kBox3},
                 {BossTreasure::box4, kBox4}, {BossTreasure::box5, kBox5},   {BossTreasure::box6, kBox6},
                 {BossTreasure::box7, kBox7}, {BossTreasure::box8, kBox8},   {BossTreasure::box9, kBox9},
                 {BossTreasure::box10, kBox10}, {BossTreasure::box11, kBox11}};
}

std::vector<EquipmentsID> EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(BossTreasure box) {
    // Checked before anything is drawn, because the grant below goes through the live manager's
    // own inventory.
    if (!me) {
        Debug::logError("treasure box opened without a loot manager in the scene; nothing granted");
        return {};
    }
    const auto list = treasures.find(box);
    if (list == treasures.end() || list->second.empty()) {
        Debug::logError("treasure box " + std::to_string(static_cast<int>(box)) + " has no treasure list");
        return {};
    }
    const auto& entries = list->second;
    // The list size serves as the upper bound, which relies on Random::range excluding it; an
    // inclusive bound could index one past the end. The empty-list check above guarantees at least
    // one entry.
    const EquipmentsID first = entries[static_cast<std::size_t>(Random::range(0, static_cast<int>(entries.size())))];
    // An even choice that does not depend on the first draw. As the first box also lists
    // skillPoint, one opening can yield two skill points.
    const EquipmentsID second = Random::range(0, 2) == 0 ? gem : skillPoint;
    std::vector<EquipmentsID> rewards{first, second};
    // Drops a none entry, which would otherwise fall through to the inventory branch of the grant;
    // the caller then gets a single reward.
    if (const auto it = std::find(rewards.begin(), rewards.end(), none); it != rewards.end()) rewards.erase(it);
    me->setGettingEquipmentsToInventroy(rewards);
    // This is what was drawn, not what was stored: a refused skill point is still in the list.
    return rewards;
}

// The two point identities are counters kept in other stores, so they have to be picked out before
// the final branch, which treats whatever is left as an item.
void EquipmentManager::setGettingEquipmentsToInventroy(const std::vector<EquipmentsID>& rewards) {
    for (const EquipmentsID id : rewards) {
        if (id == skillPoint) {
            const bool granted = DataController::plusTotalSkillPoint(1);
            Debug::log(granted ? "reward: one skill point" : "reward: skill point refused, total above the cap");
        } else if (id == gem) {
            EquipmentDataIoController::addMagicPoint();
            Debug::log("reward: one magic point");
        } else {
            inventory.setEquipmentIntoInventory(id);
        }
    }
}

// Starts from a fresh sum on each call and keeps no result, so a change of worn items or hero
// power shows up at the next call.
EquipmentsTotalData EquipmentManager::getTotalAttributeFromEquipmentAfterPower() {
    EquipmentsTotalData total = EquipmentControler::Action::wear_getTotalAttributeFromEquipment();
    applyHeroPower(total, EquipmentDataIoController::getTotalHeroPower());
    Debug::log("equipment attack after hero power: " + std::to_string(total.addAtk));
    return total;
}

// Works in place and must run once per plain sum, since a second pass would compound the factors.
// With hero power 50, life is multiplied by 1.625, attack by 1.5 and attack speed by 2; a miss
// bonus of 50 becomes 75 and is cut to 70. At power 0 the factors are 1, but the miss cap still
// applies.
void EquipmentManager::applyHeroPower(EquipmentsTotalData& t, std::int32_t heroPower) {
    const auto p = static_cast<float>(heroPower);
    t.addMaxLifeValue *= factor(p, 80.f);
    t.addMaxEnergyValue *= factor(p, 250.f);
    t.addAtk *= factor(p, 100.f);
    t.addDef *= factor(p, 150.f);
    t.addCriticalProbability *= factor(p, 100.f);
    t.addLifeGenerationRate *= factor(p, 150.f);
    t.addMissRate = std::min(t.addMissRate * factor(p, 100.f), kMissCap);
    t.addAdditionalDamage *= factor(p, 80.f);
    t.addAdditionalDef *= factor(p, 150.f);
    t.addAtkSpeed *= factor(p, 50.f);
}

std::int32_t EquipmentManager::getNowHeroPoint() { return EquipmentDataIoController::getTotalHeroPower(); }

// The point identities are answered before the catalog is asked. A catalog item is returned as a
// copy, so changing the result does not alter the catalog.
std::optional<EquipmentInstance> EquipmentManager::getTragetEquipmentInstance(EquipmentsID id) {
    if (id == gem) return pointRecord("magic point", EquipmentImageName::gem, gem);
    if (id == skillPoint) return pointRecord("skill point", EquipmentImageName::skillPoint, skillPoint);
    if (const EquipmentInstance* item = Equipment::findEquipment(id)) return *item;
    Debug::logError("no display record for identity " + std::to_string(static_cast<int>(id)));
    return std::nullopt;
}

std::string EquipmentManager::getTargetEquipmentSpriteName(EquipmentsID id) {
    const auto record = getTragetEquipmentInstance(id);
    return record ? record->getPictureResourceName() : std::string{};
}

const Picture* EquipmentManager::getTargetEquipmentSprite(EquipmentsID id) {
    const std::string name = getTargetEquipmentSpriteName(id);
    // An empty name means the lookup has already logged its error, so the resources are not asked
    // for a nameless picture.
    return name.empty() ? nullptr : Resources::picture(name);
}

// Goes straight to the inventory without the sorting done for rewards, so gem and skillPoint
// belong in addOneGem and addOneSkillPoint instead.
void EquipmentManager::addTargetEquipmentToInventoryAndSaveToDisc(EquipmentsID id) {
    inventory.setEquipmentIntoInventory(id);
}

void EquipmentManager::addOneGem() { EquipmentDataIoController::addMagicPoint(); }

void EquipmentManager::addOneSkillPoint() { DataController::plusTotalSkillPoint(1); }

const EquipmentLab& EquipmentManager::getEquipmentTotalInstances() const { return Equipment::getTotalEquipmentList(); }

// Each worn slot has its own clean call, so a newly added slot needs a line here or its item would
// survive the wipe.
void EquipmentManager::cleanWearedAndUnWearedAllItemOfInventory() {
    using IO = EquipmentDataIoController;
    inventory.cleanInventoryForeverFromDisc();
    IO::cleanBody();
    IO::cleanBoot();
    IO::cleanDecorations();
    IO::cleanGlove();
    IO::cleanHead();
    IO::cleanInventory();
    IO::cleanOtherHand();
    IO::cleanWeapon();
}

// The flag and the map have to be reset together: with the map emptied but the flag still set, the
// next awake would skip the build and every box would be refused.
void EquipmentManager::forgetRun() {
    me = nullptr;
    isAlreadCreateTreasure = false;
    treasures.clear();
}

} // namespace orvo
