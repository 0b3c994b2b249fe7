/*
 * Checks how the stored inventory text is handled when it cannot be read completely.
 * JsonDatasConverter first turns the text into the items it can still recognise plus a damaged
 * flag. The later tests then follow that text through the store, where the original must be copied
 * to a separate key before a write or delete replaces it. Reading by itself changes nothing, and
 * clean text leaves no copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/equipment/LootFixture.h"
#include "game/persistence/EquipmentDataIoController.h"
#include "game/persistence/IoController_EquipmentInventory.h"
#include "game/persistence/JsonDatasConverter.h"

using namespace orvo;

namespace {

using IO = EquipmentDataIoController;
using enum EquipmentsID;

// Adds nothing of its own; the store, the collected problems, the log check and addManager come
// from the shared fixture.
class EquipmentDamagedInventoryTest : public test::LootFixture {};

struct ReadCase {
    const char* name;
    std::string text;
    EquipmentsIDSet kept;
    // True when an entry was dropped or the text is not a proper array, even if all items
    // survived, as with the trailing comma. A repeated id is not damage.
    bool damaged;
};

// Ids must match exactly, including letter case, so "Giant" is dropped while "giant" is kept. In a
// well-formed array only direct entries count, which leaves out the nested "giant". Text that is
// cut off is still searched for ids: an unfinished "giant" is accepted because the whole id is
// there, while "gi" is not. In the last row the escaped quote keeps fl"yer together as one unknown
// text, so only giant remains.
const std::vector<ReadCase> kReadCases = {
    {"clean", R"(["flyer","giant"])", {flyer, giant}, false},
    {"spaces and line breaks", "[ \"flyer\",\n  \"giant\" ]", {flyer, giant}, false},
    {"an id twice loses nothing", R"(["flyer","giant","flyer"])", {flyer, giant}, false},
    {"empty array", "[]", {}, false},
    {"wrong letter case", R"(["flyer","Giant","giant"])", {flyer, giant}, true},
    {"unknown id", R"(["excalibur","box2_Glory"])", {box2_Glory}, true},
    {"points and none are no items", R"(["gem","flyer","skillPoint","none"])", {flyer}, true},
    {"numbers and nesting", R"([22,"flyer",["giant"],{"a":1},null])", {flyer}, true},
    {"trailing comma", R"(["flyer","giant",])", {flyer, giant}, true},
    {"cut off mid-id", R"(["flyer","box2_Glory","gi)", {flyer, box2_Glory}, true},
    {"cut off after an id", R"(["flyer","giant)", {flyer, giant}, true},
    {"an object around the array", R"({"items":["box3_walker","flyer"]})", {box3_walker, flyer}, true},
    {"a bare text id", R"("flyer")", {flyer}, true},
    {"no JSON at all", "flyer,giant", {}, true},
    {"only spaces", "   ", {}, true},
    {"invalid UTF-8", "[\"flyer\",\"\xff\xfe\",\"giant\"]", {flyer, giant}, true},
    {"escaped quote", R"(["fl\"yer","giant")", {giant}, true},
};

TEST_F(EquipmentDamagedInventoryTest, ReadingKeepsEveryLegibleItemInOrder) {
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, because the check below ties the presence of messages to this
        // text alone.
        problems.clear();
        const InventoryTextReading reading = JsonDatasConverter::readInventoryText(c.text);
        EXPECT_EQ(reading.items, c.kept);
        EXPECT_EQ(reading.damaged, c.damaged);
        EXPECT_EQ(!problems.empty(), c.damaged) << "a dropped entry is logged, a clean text is not";
        // The shorter function returns the same items without the flag. It is called after the log
        // check so that its own messages cannot affect it.
        EXPECT_EQ(JsonDatasConverter::readJsonToObj(c.text), c.kept);
    }
}

// These texts would overflow the stack of a carelessly recursive parser or run past the end of an
// unfinished string or escape. The exact items do not matter, only that reading ends, reports
// damage and finds no more than the two ids named.
TEST_F(EquipmentDamagedInventoryTest, ExtremeTextDoesNotBreakTheReader) {
    const std::vector<std::string> texts = {
        std::string(100000, '[') + "\"flyer\"" + std::string(100000, ']'),
        std::string(1 << 20, '"'),
        "[" + std::string(1 << 20, '\\'),
        std::string("[\"flyer\"") + '\0' + "\"giant\"]",
    };
    for (const auto& text : texts) {
        const auto reading = JsonDatasConverter::readInventoryText(text);
        // The first text has balanced brackets and is valid JSON, yet it counts as damaged because
        // its only item is buried in nested arrays.
        EXPECT_TRUE(reading.damaged);
        EXPECT_LE(reading.items.size(), 2u);
    }
}

// Follows one damaged text through a read, a first write and a second write. The copy is made by
// the first write, since that is when the original would be lost.
TEST_F(EquipmentDamagedInventoryTest, DamagedTextIsKeptBeforeTheFirstOverwrite) {
    const std::string damaged = R"(["flyer","Giant","box2_Glory",)";
    store().setString("inventoryeqs", damaged);

    IoController_EquipmentInventory inventory;
    inventory.updateInventoryCollectionFromDisc();
    EXPECT_EQ(inventory.getEquipmentsInInventory(), (EquipmentsIDSet{flyer, box2_Glory}));
    EXPECT_EQ(store().getString("inventoryeqs"), damaged) << "reading alone writes nothing";
    EXPECT_FALSE(store().hasKey("inventoryeqs_damaged"));

    addManager();
    // Adds to the legible items, flyer and box2_Glory, and saves the result. The log must name the
    // dropped entry and the key that holds the copy.
    EquipmentManager::me->setGettingEquipmentsToInventroy({box7_littleDevil});
    EXPECT_EQ(store().getString("inventoryeqs"), R"(["flyer","box2_Glory","box7_littleDevil"])");
    EXPECT_EQ(store().getString("inventoryeqs_damaged"), damaged);
    EXPECT_TRUE(logged("\"Giant\""));
    EXPECT_TRUE(logged("inventoryeqs_damaged"));

    // The stored text is clean by now, so this write must leave the first copy alone and start no
    // second one.
    EquipmentManager::me->setGettingEquipmentsToInventroy({giant});
    EXPECT_EQ(store().getString("inventoryeqs"), R"(["flyer","box2_Glory","box7_littleDevil","giant"])");
    EXPECT_EQ(store().getString("inventoryeqs_damaged"), damaged);
    EXPECT_FALSE(store().hasKey("inventoryeqs_damaged_1")) << "a clean text is not kept";
}

// The first damaged text takes the plain key and the different second one gets the suffix _1. The
// third equals the first, so it needs no further key. It holds no legible id either, which is why
// the inventory ends with giant alone.
TEST_F(EquipmentDamagedInventoryTest, LaterDamageIsKeptBesideTheEarlierOne) {
    const std::vector<std::string> damages = {"garbage", R"(["flyer",7])", "garbage"};
    for (const auto& text : damages) {
        store().setString("inventoryeqs", text);
        IoController_EquipmentInventory().setEquipmentIntoInventory(giant);
    }
    EXPECT_EQ(store().getString("inventoryeqs_damaged"), "garbage");
    EXPECT_EQ(store().getString("inventoryeqs_damaged_1"), R"(["flyer",7])");
    EXPECT_FALSE(store().hasKey("inventoryeqs_damaged_2")) << "the same text is kept once";
    EXPECT_EQ(store().getString("inventoryeqs"), R"(["giant"])");
}

// Deleting loses the original just as overwriting does, so each of the three ways to delete must
// make the copy first.
TEST_F(EquipmentDamagedInventoryTest, DamagedTextIsKeptBeforeItIsDeleted) {
    addManager();
    const std::vector<std::pair<const char*, void (*)()>> deletions = {
        {"inventory key", &IO::cleanInventory},
        {"full reset", [] { EquipmentManager::me->cleanWearedAndUnWearedAllItemOfInventory(); }},
        {"working copy", [] { IoController_EquipmentInventory().cleanInventoryForeverFromDisc(); }},
    };
    for (const auto& [name, remove] : deletions) {
        SCOPED_TRACE(name);
        // Also removes the copy made by the previous route, so each route has to produce its own.
        store().deleteAll();
        store().setString("inventoryeqs", "[\"flyer\",\"gi");
        remove();
        EXPECT_FALSE(store().hasKey("inventoryeqs"));
        EXPECT_EQ(store().getString("inventoryeqs_damaged"), "[\"flyer\",\"gi");
    }
}

// Replacing and then deleting readable text must leave no copy, otherwise ordinary play would fill
// the store with them.
TEST_F(EquipmentDamagedInventoryTest, DirectWritesOfCleanTextKeepNothing) {
    store().setString("inventoryeqs", R"(["flyer"])");
    IO::setGetiingEquipments(R"(["giant"])");
    IO::cleanInventory();
    EXPECT_FALSE(store().hasKey("inventoryeqs_damaged"));
}

} // namespace
