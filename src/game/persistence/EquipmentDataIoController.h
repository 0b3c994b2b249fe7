#pragma once
#include <cstdint>
#include <string>

#include "game/equipment/EquipmentInstance.h"

namespace orvo {

// Every read and write of the equipment keys. Nothing is kept in memory: each call goes to the
// settings store at once, so what one scene writes the next one reads.
class EquipmentDataIoController {
public:
    static inline const std::string kHeadKey = "headitem";
    static inline const std::string kBodyKey = "bodyitem";
    static inline const std::string kDecorationsKey = "decorationitem";
    static inline const std::string kWeaponKey = "weaponitem";
    static inline const std::string kBootKey = "bootitem";
    static inline const std::string kGloveKey = "gloveitem";
    static inline const std::string kOtherHandKey = "otherhanditem";
    static inline const std::string kInventoryKey = "inventoryeqs";
    static inline const std::string kMagicPointKey = "magicpoint";
    static inline const std::string kHeroPowerKey = "heropower";
    // Where an inventory text that could not be fully read is kept before it is replaced;
    // later ones go to "inventoryeqs_damaged_1", "_2", ... so none is lost.
    static inline const std::string kDamagedInventoryKey = "inventoryeqs_damaged";

    static void setToHead(const EquipmentInstance& e);
    static void setToBody(const EquipmentInstance& e);
    static void setToDecorations(const EquipmentInstance& e);
    static void setToWeapon(const EquipmentInstance& e);
    static void setToBoot(const EquipmentInstance& e);
    static void setToGlove(const EquipmentInstance& e);
    static void setToOtherHand(const EquipmentInstance& e);

    static std::string getHeadItemName();
    static std::string getBodyItemName();
    static std::string getDecorationsItemName();
    static std::string getWeaponItemName();
    static std::string getBootItemName();
    static std::string getGloveItemName();
    static std::string getOtherHandItemName();

    static void cleanHead();
    static void cleanBody();
    static void cleanDecorations();
    static void cleanWeapon();
    static void cleanBoot();
    static void cleanGlove();
    static void cleanOtherHand();

    static void setGetiingEquipments(const std::string& json);
    static std::string getGettingEquipments();
    static void cleanInventory();

    static void setMagicPoint(std::int32_t value);
    static std::int32_t getMagicPoint();
    static std::int32_t getNowTotalMagicPoint();
    static void addMagicPoint();
    // Never stores a value below 0.
    static void minusMagicPoint();
    // One magic point becomes one hero power; with no magic points nothing changes.
    static void consumeOneMagicPointToIncreaseHeroPower();
    static std::int32_t getTotalHeroPower();

private:
    static void keepUnreadableInventory(const std::string& replacement);
};

} // namespace orvo
