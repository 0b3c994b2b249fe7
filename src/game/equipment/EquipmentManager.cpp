/*
 * Turns opened treasure boxes into stored rewards and supplies item records, picture names and
 * hero-power-scaled bonuses to the rest of the game. Waking a manager publishes it through the
 * static pointer, adds the catalog component and, once per run, fills the shared treasure lists; a
 * box can pay out only after that. A draw picks the rewards statically, then hands them to the
 * live manager, which routes points to the player data stores and items to its inventory. Bonuses
 * are not kept here: they are summed from the worn items and scaled anew for each request.
 */
#include "game/equipment/EquipmentManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/balance/Balance.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentControler.h"
#include "game/persistence/DataController.h"
#include "game/persistence/EquipmentDataIoController.h"

namespace orvo {
namespace {

constexpr float kMissCap = 70.f;

using enum EquipmentsID;

// Gems and skill points are handled ahead of the catalog lookup, so their records are built on
// demand. The slot given here is only there to complete the record: wearing looks the identity up
// in the catalog and refuses one it doesn't find.
EquipmentInstance pointRecord(const char* name, EquipmentImageName picture, EquipmentsID id) {
    Debug::log("display record for " + std::string(toTextId(id)));
    return EquipmentInstance(name, "", "", EquipmentType::otherHand, picture, id);
}

// Power 0 gives 1, leaving a bonus as it was; power equal to the divisor doubles it. A smaller
// divisor therefore means faster growth.
float factor(float power, float divisor) { return power / divisor + 1.f; }

} // namespace

EquipmentManager::~EquipmentManager() {
    // A newer manager may already have taken the pointer when an older one is destroyed, so only
    // the current holder clears it.
    if (me == this) me = nullptr;
}

void EquipmentManager::awake() {
    me = this;
    gameObject().addComponent<Equipment>();
    // The lists are static and outlive this object, so a manager in a later scene reuses them. The
    // catalog component above is added for each manager regardless.
    if (!isAlreadCreateTreasure) {
        createTreasureBox();
        isAlreadCreateTreasure = true;
    }
}

void EquipmentManager::createTreasureBox() {
    // The lists of the balance numbers in force, in list order; an identity listed twice is twice as likely.
    treasures.clear();
    const auto& lists = Balance::active().treasures;
    // The box's enum value doubles as the index into the balance lists, so both must keep the same
    // order. The lists are copied, and a later change of balance shows up only after a rebuild.
    for (int box = 0; box < kBossTreasureCount; ++box)
        treasures[static_cast<BossTreasure>(box)] = lists[static_cast<std::size_t>(box)];
}

std::vector<EquipmentsID> EquipmentManager::openBossTreasureBoxByRandomAndSetToDisc(BossTreasure box) {
    if (!me) {
        Debug::logError("treasure box opened without a loot manager in the scene; nothing granted");
        return {};
    }
    // Using find rather than the subscript operator keeps an unknown box from being inserted with
    // an empty list.
    const auto list = treasures.find(box);
    if (list == treasures.end() || list->second.empty()) {
        Debug::logError("treasure box " + std::to_string(static_cast<int>(box)) + " has no treasure list");
        return {};
    }
    const auto& entries = list->second;
    // The index relies on the upper bound being exclusive: four entries give 0 to 3.
    const EquipmentsID first = entries[static_cast<std::size_t>(Random::range(0, static_cast<int>(entries.size())))];
    const EquipmentsID second = Random::range(0, 2) == 0 ? gem : skillPoint;
    std::vector<EquipmentsID> rewards{first, second};
    // A none entry in a list is a blank draw, leaving just the gem or skill point. Removing one
    // match is enough because the second reward is never none.
    if (const auto it = std::find(rewards.begin(), rewards.end(), none); it != rewards.end()) rewards.erase(it);
    me->setGettingEquipmentsToInventroy(rewards);
    return rewards;
}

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

EquipmentsTotalData EquipmentManager::getTotalAttributeFromEquipmentAfterPower() {
    EquipmentsTotalData total = EquipmentControler::Action::wear_getTotalAttributeFromEquipment();
    applyHeroPower(total, EquipmentDataIoController::getTotalHeroPower());
    Debug::log("equipment attack after hero power: " + std::to_string(total.addAtk));
    return total;
}

// Scales in place, so a second call on the same totals compounds. With power 50, attack grows by
// 1.5 and attack speed by 2. The miss bonus is capped after scaling: 40 becomes 60, while 50 would
// reach 75 and stays at 70. The cap holds at power 0 too. The whole-number skill point fields are
// left unscaled.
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

std::optional<EquipmentInstance> EquipmentManager::getTragetEquipmentInstance(EquipmentsID id) {
    if (id == gem) return pointRecord("magic point", EquipmentImageName::gem, gem);
    if (id == skillPoint) return pointRecord("skill point", EquipmentImageName::skillPoint, skillPoint);
    // The catalog item is copied into the result, so a caller can't alter the catalog through it.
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
    // for it.
    return name.empty() ? nullptr : Resources::picture(name);
}

void EquipmentManager::addTargetEquipmentToInventoryAndSaveToDisc(EquipmentsID id) {
    inventory.setEquipmentIntoInventory(id);
}

void EquipmentManager::addOneGem() { EquipmentDataIoController::addMagicPoint(); }

void EquipmentManager::addOneSkillPoint() { DataController::plusTotalSkillPoint(1); }

const EquipmentLab& EquipmentManager::getEquipmentTotalInstances() const { return Equipment::getTotalEquipmentList(); }

// Each of the seven slots has its own clean call, with decorations standing for the ring slot; a
// new slot type needs its own call here.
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

// Destroys no manager. Box openings are refused until one wakes again, which also rebuilds the
// lists from the balance then in force.
void EquipmentManager::forgetRun() {
    me = nullptr;
    isAlreadCreateTreasure = false;
    treasures.clear();
}

} // namespace orvo
