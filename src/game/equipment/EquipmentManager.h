#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/equipment/BossTreasure.h"
#include "game/equipment/EquipmentInstance.h"
#include "game/equipment/EquipmentsTotalData.h"
#include "game/persistence/IoController_EquipmentInventory.h"

namespace orvo {

class Equipment;
class EquipmentLab;
class Picture;

// The loot authority: the treasure lists, the draw and grant of a box's reward, display records
// for every identity, and the equipment bonuses after hero power. Creating one also creates the
// equipment catalog on the same object.
class EquipmentManager : public Component {
public:
    // The most recently created manager that still exists.
    static inline EquipmentManager* me = nullptr;
    // The treasure lists are built once per run, not once per scene.
    static inline bool isAlreadCreateTreasure = false;
    static inline std::map<BossTreasure, std::vector<EquipmentsID>> treasures;

    IoController_EquipmentInventory inventory;

    ~EquipmentManager() override;

    static void createTreasureBox();

    // Draws one entry of the box's list and, independently, a gem or a skill point; grants both
    // and returns them in that order. Without a live manager, or for a box that is no member,
    // nothing is drawn or granted and the list is empty (with an error line).
    static std::vector<EquipmentsID> openBossTreasureBoxByRandomAndSetToDisc(BossTreasure box);
    // skillPoint: one unspent skill point (lost when the player data store refuses it);
    // gem: one magic point; anything else: into the inventory unless already owned.
    void setGettingEquipmentsToInventroy(const std::vector<EquipmentsID>& rewards);

    // The worn items' bonuses scaled by hero power; the miss bonus is capped at 70.
    static EquipmentsTotalData getTotalAttributeFromEquipmentAfterPower();
    // The same scaling applied to a plain sum.
    static void applyHeroPower(EquipmentsTotalData& total, std::int32_t heroPower);
    static std::int32_t getNowHeroPoint();

    // The catalog item, or a fresh display record for gem and skillPoint. Nothing (and an error
    // line) for none or an identity without a catalog entry.
    static std::optional<EquipmentInstance> getTragetEquipmentInstance(EquipmentsID id);
    // The picture resource: "point/gem", "point/skillPoint", or "equipment/" and the item's
    // picture name; empty for an identity without a record.
    static std::string getTargetEquipmentSpriteName(EquipmentsID id);
    // The picture by that name; nullptr (the resources log the missing name) when it is not there.
    static const Picture* getTargetEquipmentSprite(EquipmentsID id);

    void addTargetEquipmentToInventoryAndSaveToDisc(EquipmentsID id);
    void addOneGem();
    void addOneSkillPoint();
    const EquipmentLab& getEquipmentTotalInstances() const;
    // Deletes the inventory and every worn slot; magic points and hero power stay.
    void cleanWearedAndUnWearedAllItemOfInventory();

    // Back to a run that has built no treasure list; for a restarted run and for tests.
    static void forgetRun();

protected:
    void awake() override;
};

} // namespace orvo
