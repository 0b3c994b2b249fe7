#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/equipment/EquipmentInstance.h"

namespace orvo {

// Map from identity to item that keeps insertion order. Storage is reserved for every identity up
// front, so a reference handed out stays valid for the map's lifetime.
class EquipmentLab {
public:
    using Entry = std::pair<EquipmentsID, EquipmentInstance>;

    EquipmentLab() {
        entries_.reserve(kEquipmentsIDCount);
        index_.fill(kAbsent);
    }

    // Adds under the instance's own identity. A second entry for one identity, or an identity that
    // is no member, is a build error: throws std::logic_error and leaves the map unchanged.
    EquipmentInstance& add(EquipmentInstance instance);

    // nullptr when the identity has no entry (none, gem, skillPoint, non-members).
    const EquipmentInstance* find(EquipmentsID id) const;
    // By exact text id; nullptr when no entry has it.
    const EquipmentInstance* find(std::string_view textId) const;
    bool contains(EquipmentsID id) const { return find(id) != nullptr; }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const Entry& front() const { return entries_.front(); }
    const Entry& back() const { return entries_.back(); }

    friend bool operator==(const EquipmentLab&, const EquipmentLab&) = default;

private:
    static constexpr std::int16_t kAbsent = -1;
    std::vector<Entry> entries_;
    std::array<std::int16_t, kEquipmentsIDCount> index_{};  // identity number -> position in entries_
};

// The equipment catalog: every item of the game, built in memory when the component is created.
class Equipment : public Component {
public:
    // The most recently created catalog that still exists.
    static inline Equipment* me = nullptr;

    EquipmentLab equipmentsLab;

    ~Equipment() override;

    // The live catalog's map, shared, not a copy. Without a catalog: an empty map and an error line.
    static const EquipmentLab& getTotalEquipmentList();
    // The live catalog's item; nullptr for none, gem, skillPoint, non-members or without a catalog.
    static const EquipmentInstance* findEquipment(EquipmentsID id);

    void createHeadEquipments();
    void createBodyEquipment();
    void createDecorations();
    void createWeapons();
    void createBoot();
    void createGlove();
    void createOtherHandEquipment();

    EquipmentInstance& createHeadEq(std::string name, std::string attrinfo, std::string story, EquipmentImageName image,
                                    EquipmentsID id);
    EquipmentInstance& createBodyEq(std::string name, std::string attrinfo, std::string story, EquipmentImageName image,
                                    EquipmentsID id);
    EquipmentInstance& createDecorationEq(std::string name, std::string attrinfo, std::string story,
                                          EquipmentImageName image, EquipmentsID id);
    EquipmentInstance& createWeapon(std::string name, std::string attrinfo, std::string story, EquipmentImageName image,
                                    EquipmentsID id);
    // Boots take the story before the attribute line.
    EquipmentInstance& createBoot(std::string name, std::string story, std::string attrinfo, EquipmentImageName image,
                                  EquipmentsID id);
    EquipmentInstance& createGlove(std::string name, std::string attrinfo, std::string story, EquipmentImageName image,
                                   EquipmentsID id);
    EquipmentInstance& createOtherHand(std::string name, std::string attrinfo, std::string story,
                                       EquipmentImageName image, EquipmentsID id);

protected:
    void awake() override;

private:
    EquipmentInstance& addRow(EquipmentType type, std::string name, std::string attrinfo, std::string story,
                              EquipmentImageName image, EquipmentsID id);
};

} // namespace orvo
