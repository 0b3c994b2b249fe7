/*
 * Covers how equipment, magic points and hero power travel to the settings store and back.
 * EquipmentDataIoController reads and writes the raw keys: one text id for each of the seven
 * slots, one JSON array for the inventory, and two integers. The two IoController classes build on
 * these keys, one turning slot texts into catalog items and the other holding a working copy of
 * the inventory. That copy is reloaded from the store before an item is added, so the stored text
 * and not the copy is the source of truth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/equipment/LootFixture.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/IoController_EquipmentInventory.h"
#include "game/persistence/IoController_WearedEquipment.h"
#include "game/persistence/JsonDatasConverter.h"

using namespace orvo;

namespace {

using IO = EquipmentDataIoController;
using enum EquipmentsID;

// Remembers every text written, so a test can tell an unchanged write from no write.
class RecordingStore : public MemorySettingsStore {
public:
    // Key and text in the order written, including writes that repeat the stored text.
    std::vector<std::pair<std::string, std::string>> writes;

protected:
    // Records first and then forwards to the base, so that later reads still find the value.
    void writeString(const std::string& key, const std::string& value) override {
        writes.push_back({key, value});
        MemorySettingsStore::writeString(key, value);
    }
};

const std::map<EquipmentType, std::string> kSlotKey = {
    {EquipmentType::head, "headitem"},   {EquipmentType::body, "bodyitem"},   {EquipmentType::ring, "decorationitem"},
    {EquipmentType::weapon, "weaponitem"}, {EquipmentType::boot, "bootitem"}, {EquipmentType::glove, "gloveitem"},
    {EquipmentType::otherHand, "otherhanditem"}};

class EquipmentStorageTest : public test::LootFixture {
protected:
    void SetUp() override {
        LootFixture::SetUp();
        // The base set-up has to run first, so that the manager is added to a fixture that is
        // ready.
        addManager();
    }
    // The result is dereferenced at once, so the id must belong to an item in the catalog.
    static const EquipmentInstance& item(EquipmentsID id) { return *Equipment::findEquipment(id); }
    // Reduces the worn map to slot and text id, so the expected values in the tests can be written
    // as plain text.
    static std::map<EquipmentType, std::string> wornIds() {
        std::map<EquipmentType, std::string> out;
        for (const auto& [slot, e] : IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc())
            out[slot] = e.getId();
        return out;
    }
};

// Missing keys read as empty or zero, so a new player needs no set-up step before these functions
// are used.
TEST_F(EquipmentStorageTest, FreshInstallOwnsAndWearsNothing) {
    IoController_EquipmentInventory inventory;
    inventory.updateInventoryCollectionFromDisc();
    EXPECT_TRUE(inventory.getEquipmentsInInventory().empty());
    EXPECT_TRUE(IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc().empty());
    EXPECT_EQ(IO::getMagicPoint(), 0);
    EXPECT_EQ(IO::getTotalHeroPower(), 0);
    EXPECT_EQ(IO::getGettingEquipments(), "");
}

// One weapon-like id goes through all seven setters, which shows that they store the id without
// checking whether the item suits the slot. Keeping that right is up to the caller.
TEST_F(EquipmentStorageTest, EachSlotHasItsOwnKey) {
    struct Slot {
        void (*set)(const EquipmentInstance&);
        std::string (*get)();
        void (*clean)();
        std::string key;
    };
    const std::vector<Slot> slots = {
        {&IO::setToHead, &IO::getHeadItemName, &IO::cleanHead, "headitem"},
        {&IO::setToBody, &IO::getBodyItemName, &IO::cleanBody, "bodyitem"},
        {&IO::setToDecorations, &IO::getDecorationsItemName, &IO::cleanDecorations, "decorationitem"},
        {&IO::setToWeapon, &IO::getWeaponItemName, &IO::cleanWeapon, "weaponitem"},
        {&IO::setToBoot, &IO::getBootItemName, &IO::cleanBoot, "bootitem"},
        {&IO::setToGlove, &IO::getGloveItemName, &IO::cleanGlove, "gloveitem"},
        {&IO::setToOtherHand, &IO::getOtherHandItemName, &IO::cleanOtherHand, "otherhanditem"},
    };
    for (const auto& s : slots) {
        SCOPED_TRACE(s.key);
        store().deleteAll();
        s.set(item(box7_Annihilator_0518_L));
        EXPECT_EQ(store().getString(s.key), "box7_Annihilator_0518_L");
        EXPECT_EQ(s.get(), "box7_Annihilator_0518_L");
        // Catches a setter wired to another slot's key, which its own getter would not reveal if
        // both shared the mistake.
        for (const auto& other : slots) {
            if (other.key == s.key) continue;
            EXPECT_FALSE(store().hasKey(other.key)) << other.key;
        }
        s.clean();
        EXPECT_FALSE(store().hasKey(s.key));
        EXPECT_EQ(s.get(), "");
    }
}

// Adding flyer a second time leaves the text unchanged, but a write is still expected. Comparing
// stored text could not show that, so the test uses the recording store.
TEST_F(EquipmentStorageTest, InventoryKeepsTheOrderOfFirstAcquisitionAndWritesEveryTime) {
    auto recording = std::make_unique<RecordingStore>();
    // Taken before the store is moved away. Moving the unique_ptr does not move the object, so the
    // pointer stays valid while this store is installed.
    auto* writes = &recording->writes;
    auto previous = SettingsStore::install(std::move(recording));

    IoController_EquipmentInventory inventory;
    const std::vector<std::pair<EquipmentsID, std::string>> steps = {
        {flyer, R"(["flyer"])"},
        {box2_Glory, R"(["flyer","box2_Glory"])"},
        {flyer, R"(["flyer","box2_Glory"])"},
    };
    for (const auto& [id, text] : steps) {
        // Emptied before each step, so the comparison below demands exactly one write per added
        // item.
        writes->clear();
        inventory.setEquipmentIntoInventory(id);
        EXPECT_EQ(IO::getGettingEquipments(), text);
        EXPECT_EQ(*writes, (std::vector<std::pair<std::string, std::string>>{{"inventoryeqs", text}}));
    }
    EXPECT_EQ(inventory.getEquipmentsInInventory(), (EquipmentsIDSet{flyer, box2_Glory}));
    // Puts the fixture's store back. The recording store returned here is destroyed, so `writes`
    // must not be used after this line.
    SettingsStore::install(std::move(previous));
}

// Deleting removes the stored key but not the working copy. The next addition reloads first, finds
// nothing stored and saves giant alone, so the deleted flyer does not come back.
TEST_F(EquipmentStorageTest, DeletedInventoryStartsAgain) {
    IoController_EquipmentInventory inventory;
    inventory.setEquipmentIntoInventory(flyer);
    inventory.cleanInventoryForeverFromDisc();
    EXPECT_FALSE(store().hasKey("inventoryeqs"));
    EXPECT_EQ(inventory.getEquipmentsInInventory(), EquipmentsIDSet{flyer}) << "the copy stays until reloaded";
    inventory.setEquipmentIntoInventory(giant);
    EXPECT_EQ(IO::getGettingEquipments(), R"(["giant"])");
}

// Because each addition reloads first, b picks up flyer before adding giant, and a picks up giant
// before adding box3_walker. Saving straight from the old copy would have erased the other's item.
// A copy that makes no change goes stale, so b still holds two items.
TEST_F(EquipmentStorageTest, EveryChangeReloadsSoTwoCopiesKeepEachOthersItems) {
    IoController_EquipmentInventory a, b;
    a.setEquipmentIntoInventory(flyer);
    b.setEquipmentIntoInventory(giant);
    a.setEquipmentIntoInventory(box3_walker);
    EXPECT_EQ(IO::getGettingEquipments(), R"(["flyer","giant","box3_walker"])");
    EXPECT_EQ(b.getEquipmentsInInventory(), (EquipmentsIDSet{flyer, giant})) << "no reload without a change";
}

// Points, none and a number that stands for no item are rejected with a log message. The key must
// stay absent, so a rejected id does not even cause an empty save.
TEST_F(EquipmentStorageTest, OnlyEquipmentItemsEnterTheInventory) {
    IoController_EquipmentInventory inventory;
    for (auto id : {gem, skillPoint, none, static_cast<EquipmentsID>(190)}) inventory.setEquipmentIntoInventory(id);
    EXPECT_FALSE(store().hasKey("inventoryeqs"));
    EXPECT_TRUE(logged("is no equipment item"));
}

// Saving an empty copy deletes the key instead of writing "[]", so owning nothing is stored in one
// way only. The copy was never loaded here, and the save still removes the stored flyer: load
// before saving directly.
TEST_F(EquipmentStorageTest, EmptySetIsNeverWrittenAsAnArray) {
    store().setString("inventoryeqs", R"(["flyer"])");
    IoController_EquipmentInventory inventory;
    inventory.saveInventoryDatasToDisc();
    EXPECT_FALSE(store().hasKey("inventoryeqs"));
}

// Feeding the catalog in backwards shows that the text follows the order of insertion and not the
// order of the catalog.
TEST_F(EquipmentStorageTest, WholeCatalogRoundTripsInAnyOrder) {
    EquipmentsIDSet reversed;
    std::vector<EquipmentsID> ids;
    for (const auto& [id, e] : Equipment::getTotalEquipmentList()) ids.push_back(id);
    std::reverse(ids.begin(), ids.end());
    std::string expected = "[";
    for (auto id : ids) {
        reversed.insert(id);
        expected += "\"" + std::string(toTextId(id)) + "\",";
    }
    // Turns the comma after the last id into the closing bracket, so ["a","b", becomes ["a","b"].
    // This needs at least one item in the catalog.
    expected.back() = ']';

    const std::string json = JsonDatasConverter::gettingEquipmentsToJson(reversed);
    EXPECT_EQ(json, expected) << "compact: no spaces or line breaks";
    EXPECT_EQ(JsonDatasConverter::readJsonToObj(json), reversed);
    // Empty text gives no result at all, unlike unreadable text, which gives an empty set.
    EXPECT_EQ(JsonDatasConverter::readJsonToObj(""), std::nullopt);

    IO::setGetiingEquipments(json);
    IoController_EquipmentInventory inventory;
    inventory.updateInventoryCollectionFromDisc();
    EXPECT_EQ(inventory.getEquipmentsInInventory(), reversed);
    EXPECT_FALSE(store().hasKey("inventoryeqs_damaged"));
}

// The slot is decided by the key and not by the item, so flyer under headitem is worn on the head.
// Ids must match exactly: a different letter case, a leading space or a number leaves the slot
// empty. An item named by two keys is worn once, and with flyer under both headitem and bootitem
// the boot slot gets it.
TEST_F(EquipmentStorageTest, WornMapComesFromTheStoredKeys) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> keys;
        std::map<EquipmentType, std::string> worn;
    };
    using enum EquipmentType;
    const std::vector<Case> cases = {
        {"one body item", {{"bodyitem", "steelArmor"}}, {{body, "steelArmor"}}},
        {"letter case differs", {{"bodyitem", "SteelArmor"}, {"headitem", "ghosthelmet"}}, {}},
        {"no item of ours", {{"weaponitem", "excalibur"}, {"gloveitem", "8"}, {"bootitem", " flyer"}}, {}},
        {"points are no items", {{"decorationitem", "gem"}, {"otherhanditem", "skillPoint"}}, {}},
        {"an item under another slot's key stays under that key's slot",
         {{"headitem", "flyer"}, {"bootitem", "giant"}},
         {{head, "flyer"}, {boot, "giant"}}},
        {"one item named by two keys goes to the first key in order",
         {{"headitem", "flyer"}, {"bootitem", "flyer"}},
         {{boot, "flyer"}}},
        {"all seven",
         {{"headitem", "ghostHelmet"}, {"bodyitem", "box11_gambler"}, {"decorationitem", "box6_Scammer_0503"},
          {"weaponitem", "box11_Dreamer_0510"}, {"bootitem", "box5_monsterEye_0521"},
          {"gloveitem", "box3_Diamondgloves_0514"}, {"otherhanditem", "box10_NecromancerBook"}},
         {{head, "ghostHelmet"}, {body, "box11_gambler"}, {ring, "box6_Scammer_0503"},
          {weapon, "box11_Dreamer_0510"}, {boot, "box5_monsterEye_0521"}, {glove, "box3_Diamondgloves_0514"},
          {otherHand, "box10_NecromancerBook"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().deleteAll();
        // Written straight to the store, because the setters take catalog items and could not
        // produce the invalid texts.
        for (const auto& [key, text] : c.keys) store().setString(key, text);
        EXPECT_EQ(wornIds(), c.worn);
    }
}

// Compares the whole item with its catalog entry, where the other worn tests compare ids only.
TEST_F(EquipmentStorageTest, WornMapEntriesAreTheCatalogItems) {
    store().setString("bodyitem", "steelArmor");
    const auto worn = IoController_WearedEquipment::getUsedEquipmentCollectionFromDisc();
    // Stops the test here if the slot is missing, since at() below would throw.
    ASSERT_EQ(worn.size(), 1u);
    EXPECT_EQ(worn.at(EquipmentType::body), item(steelArmor));
}

// Saving writes the slots in the map and leaves the rest as they are, so headitem keeps
// ghostHelmet at first. Leaving a slot out of the map therefore does not take the item off; its
// key has to be cleaned separately.
TEST_F(EquipmentStorageTest, SavingTheWornMapWritesOnlyItsSlots) {
    store().setString("headitem", "ghostHelmet");
    WornEquipmentMap worn;
    worn.emplace(EquipmentType::glove, item(box8_AlchemistGloves));
    worn.emplace(EquipmentType::otherHand, item(shieldOfSkyKingdom));
    IoController_WearedEquipment::setDataToDisc(worn);
    EXPECT_EQ(store().getString("gloveitem"), "box8_AlchemistGloves");
    EXPECT_EQ(store().getString("otherhanditem"), "shieldOfSkyKingdom");
    EXPECT_EQ(store().getString("headitem"), "ghostHelmet");
    for (const auto& key : {"bodyitem", "decorationitem", "weaponitem", "bootitem"}) EXPECT_FALSE(store().hasKey(key));

    // With the head slot now in the map, the same call replaces ghostHelmet with blessed.
    worn.emplace(EquipmentType::head, item(blessed));
    IoController_WearedEquipment::setDataToDisc(worn);
    EXPECT_EQ(wornIds(), (std::map<EquipmentType, std::string>{{EquipmentType::head, "blessed"},
                                                               {EquipmentType::glove, "box8_AlchemistGloves"},
                                                               {EquipmentType::otherHand, "shieldOfSkyKingdom"}}));
}

// Forging is all or nothing: it needs a magic point above zero and room for one more power,
// otherwise both numbers stay as they were. Adding stops at the largest 32-bit value. Taking a
// point away never leaves less than zero, so -4 becomes 0, while a refused forging leaves -2
// untouched.
TEST_F(EquipmentStorageTest, MagicPointsAndForging) {
    struct Case {
        const char* name;
        void (*action)();
        int magicBefore, powerBefore, magicAfter, powerAfter;
    };
    // One more than this would overflow a 32-bit integer, so the rows using it check that the
    // limit is tested before adding.
    const int top = std::numeric_limits<std::int32_t>::max();
    const std::vector<Case> cases = {
        {"forging spends one point for one power", &IO::consumeOneMagicPointToIncreaseHeroPower, 1, 0, 0, 1},
        {"forging with several points", &IO::consumeOneMagicPointToIncreaseHeroPower, 5, 7, 4, 8},
        {"forging without points does nothing", &IO::consumeOneMagicPointToIncreaseHeroPower, 0, 3, 0, 3},
        {"forging below zero does nothing", &IO::consumeOneMagicPointToIncreaseHeroPower, -2, 3, -2, 3},
        {"forging at the top keeps the point", &IO::consumeOneMagicPointToIncreaseHeroPower, 2, top, 2, top},
        {"add", &IO::addMagicPoint, 0, 0, 1, 0},
        {"add has no cap in play", &IO::addMagicPoint, 100000, 0, 100001, 0},
        {"add never wraps", &IO::addMagicPoint, top, 0, top, 0},
        {"minus", &IO::minusMagicPoint, 3, 0, 2, 0},
        {"minus at zero stores zero", &IO::minusMagicPoint, 0, 0, 0, 0},
        {"minus below zero stores zero", &IO::minusMagicPoint, -4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store().setInt("magicpoint", c.magicBefore);
        store().setInt("heropower", c.powerBefore);
        c.action();
        EXPECT_EQ(IO::getMagicPoint(), c.magicAfter);
        // Two getters report the magic points, and they must agree after each action.
        EXPECT_EQ(IO::getNowTotalMagicPoint(), c.magicAfter);
        EXPECT_EQ(IO::getTotalHeroPower(), c.powerAfter);
    }
    // Starts the sequence without a stored power, so the first forging has to count up from a
    // missing key.
    store().deleteAll();
    IO::setMagicPoint(1);
    IO::consumeOneMagicPointToIncreaseHeroPower();
    IO::consumeOneMagicPointToIncreaseHeroPower();
    EXPECT_EQ(IO::getMagicPoint(), 0);
    EXPECT_EQ(IO::getTotalHeroPower(), 1) << "the second forging has nothing to spend";
}

} // namespace
