/*
 * Fills an in-memory item catalog when its component awakes and answers lookups by identity or
 * text id. Each category helper fixes the equipment type and hands its texts to addRow, which adds
 * the item to the EquipmentLab map and then sets its bonus numbers from the active balance. The
 * map is a list in insertion order plus an index from identity number to list position. The static
 * lookups go through me, so awake has to run before they can find anything.
 */
#include "game/equipment/Equipment.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/balance/Balance.h"

namespace orvo {
// Both checks come before any change, so a rejected item leaves the map as it was. The returned
// reference survives later additions because the list has room for every identity and accepts each
// one once.
EquipmentInstance& EquipmentLab::add(EquipmentInstance instance) {
    const EquipmentsID id = instance.getIdEnum();
    const auto number = static_cast<int>(id);
    if (number < 0 || number >= kEquipmentsIDCount)
        throw std::logic_error("equipment catalog: identity " + std::to_string(number) + " is no EquipmentsID");
    auto& slot = index_[static_cast<std::size_t>(number)];
    if (slot != kAbsent)
        throw std::logic_error("equipment catalog: " + std::string(toTextId(id)) + " added twice");
    auto& added = entries_.emplace_back(id, std::move(instance)).second;
    // The first item gets position 0. The index is written after the append, so an append that
    // throws leaves the identity marked absent.
    slot = static_cast<std::int16_t>(entries_.size() - 1);
    return added;
}

// The range check comes before the number is used as an array index. A member identity that was
// never added still holds kAbsent and also gives nullptr.
const EquipmentInstance* EquipmentLab::find(EquipmentsID id) const {
    const auto number = static_cast<int>(id);
    if (number < 0 || number >= kEquipmentsIDCount) return nullptr;
    const auto slot = index_[static_cast<std::size_t>(number)];
    return slot == kAbsent ? nullptr : &entries_[static_cast<std::size_t>(slot)].second;
}

const EquipmentInstance* EquipmentLab::find(std::string_view textId) const {
    const auto id = fromTextId(textId);
    return id ? find(*id) : nullptr;
}

// A catalog that a newer one has replaced leaves me pointing at the newer one.
Equipment::~Equipment() {
    // Later lookups must not reach a destroyed catalog.
    if (me == this) me = nullptr;
}

// The map appends, so the order of these calls decides the order in which their items are
// iterated.
void Equipment::awake() {
    me = this;
    createHeadEquipments();
    createBodyEquipment();
    createDecorations();
    createWeapons();
    createBoot();
    createGlove();
    createOtherHandEquipment();
    Debug::log("equipment catalog entries: " + std::to_string(equipmentsLab.size()));
}

// The fallback is a function static, so the returned reference outlives the call even when there
// is no catalog.
const EquipmentLab& Equipment::getTotalEquipmentList() {
    static const EquipmentLab noCatalog;
    if (me) return me->equipmentsLab;
    Debug::logError("equipment catalog looked up before any catalog was created");
    return noCatalog;
}

const EquipmentInstance* Equipment::findEquipment(EquipmentsID id) {
    return getTotalEquipmentList().find(id);
}

EquipmentInstance& Equipment::addRow(EquipmentType type, std::string name, std::string attrinfo, std::string story,
                                     EquipmentImageName image, EquipmentsID id) {
    // The item is added first because add throws for an identity out of range, before id indexes
    // the balance table below. The constructor takes the story before the attribute line, the
    // reverse of addRow; all are strings, so a swap would still compile.
    EquipmentInstance& added =
        equipmentsLab.add(EquipmentInstance(std::move(name), std::move(story), std::move(attrinfo), type, image, id));
    // The texts and picture are the catalog's; the numbers are the balance numbers in force.
    const ItemBonuses& b = Balance::active().items[static_cast<std::size_t>(id)];
    // Balance skill points count from 0 and the setters from 1, so skillPoints[0] goes to
    // setSkillPoint_1.
    added.setAddMaxLifeValue(b.addMaxLifeValue)
        .setAddMaxEnergyValue(b.addMaxEnergyValue)
        .setAddAtk(b.addAtk)
        .setAddDef(b.addDef)
        .setAddCriticalProbability(b.addCriticalProbability)
        .setAddLifeGenerationRate(b.addLifeGenerationRate)
        .setAddMissRate(b.addMissRate)
        .setAddAdditionalDamage(b.addAdditionalDamage)
        .setAddAdditionalDef(b.addAdditionalDef)
        .setSkillPoint_1(b.skillPoints[0])
        .setSkillPoint_2(b.skillPoints[1])
        .setSkillPoint_3(b.skillPoints[2])
        .setSkillPoint_4(b.skillPoints[3])
        .setSkillPoint_5(b.skillPoints[4])
        .setSkillPoint_6(b.skillPoints[5])
        .setAtkSpeed(b.atkSpeed);
    return added;
}

EquipmentInstance& Equipment::createHeadEq(std::string name, std::string attrinfo, std::string story,
                                           EquipmentImageName image, EquipmentsID id) {
    return addRow(EquipmentType::head, std::move(name), std::move(attrinfo), std::move(story), image, id);
}

EquipmentInstance& Equipment::createBodyEq(std::string name, std::string attrinfo, std::string story,
                                           EquipmentImageName image, EquipmentsID id) {
    return addRow(EquipmentType::body, std::move(name), std::move(attrinfo), std::move(story), image, id);
}

EquipmentInstance& Equipment::createDecorationEq(std::string name, std::string attrinfo, std::string story,
                                                 EquipmentImageName image, EquipmentsID id) {
    return addRow(EquipmentType::ring, std::move(name), std::move(attrinfo), std::move(story), image, id);
}

EquipmentInstance& Equipment::createWeapon(std::string name, std::string attrinfo, std::string story,
                                           EquipmentImageName image, EquipmentsID id) {
    return addRow(EquipmentType::weapon, std::move(name), std::move(attrinfo), std::move(story), image, id);
}

// Story and attribute line arrive in the opposite order from the other helpers and are put back
// into addRow's order here.
EquipmentInstance& Equipment::createBoot(std::string name, std::string story, std::string attrinfo,
                                         EquipmentImageName image, EquipmentsID id) {
    return addRow(EquipmentType::boot, std::move(name), std::move(attrinfo), std::move(story), image, id);
}

EquipmentInstance& Equipment::createGlove(std::string name, std::string attrinfo, std::string story,
                                          EquipmentImageName image, EquipmentsID id) {
    return addRow(EquipmentType::glove, std::move(name), std::move(attrinfo), std::move(story), image, id);
}

EquipmentInstance& Equipment::createOtherHand(std::string name, std::string attrinfo, std::string story,
                                              EquipmentImageName image, EquipmentsID id) {
    return addRow(EquipmentType::otherHand, std::move(name), std::move(attrinfo), std::move(story), image, id);
}

} // namespace orvo
