/*
 * Checks the item catalog that the fixture builds: the order of its rows, its lookups, its
 * lifetime as the published instance, and its refusal of repeated or out-of-range ids. The catalog
 * tests read the rows through lab() and compare them with the static lookups on Equipment, which
 * depend on Equipment::me pointing at a living catalog. Destroying the scene clears that pointer,
 * and building another catalog moves it. The last two tests need no scene and fill a bare
 * EquipmentLab by hand.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "CatalogFixture.h"

namespace orvo::test {
namespace {

using Id = EquipmentsID;
using Slot = EquipmentType;

using Catalog = CatalogFixture;

// The run of rows expected for one slot: how many there are and which ids open and close it. The
// seven counts add up to the 187 rows asserted for the whole catalog.
struct SlotBlock {
    Slot slot;
    int count;
    Id first;
    Id last;
};

// The seven builders run in this order, each adding its slot's rows as one block.
const SlotBlock kBlocks[] = {
    {Slot::head, 19, Id::helmetOfSkyKingdom, Id::box1_Jennys_love_0510},
    {Slot::body, 19, Id::armorOfSkyKingdom, Id::box2_Royal_butler_0510},
    {Slot::ring, 36, Id::ringOfSkyKingdom, Id::box11_MagicGarnet_0524},
    {Slot::weapon, 34, Id::swordOfSkyKingdom, Id::box3_earthAngel_0518},
    {Slot::boot, 21, Id::bootOfSkyKingdom, Id::box5_monsterEye_0521},
    {Slot::glove, 20, Id::gloveOfSkyKingdom, Id::box3_Diamondgloves_0514},
    {Slot::otherHand, 38, Id::shieldOfSkyKingdom, Id::box11_Oldheroshield_0518},
};

TEST_F(Catalog, BuildsSevenSlotBlocksInBuildOrder) {
    ASSERT_EQ(lab().size(), 187u);
    EXPECT_EQ(lab().front().first, Id::helmetOfSkyKingdom);
    EXPECT_EQ(lab().back().first, Id::box11_Oldheroshield_0518);

    // The iterator is carried from one block to the next, so each block has to start exactly where
    // the previous one stopped.
    auto it = lab().begin();
    for (const auto& block : kBlocks) {
        SCOPED_TRACE(toText(block.slot));
        // Stops the test here, because the next lines dereference the iterator.
        ASSERT_NE(it, lab().end());
        EXPECT_EQ(it->first, block.first);
        Id last = it->first;
        int count = 0;
        // The run ends at the first row of another slot. A row placed in the wrong block therefore
        // cuts the count short and shifts the start of the following block.
        for (; it != lab().end() && it->second.getThisType() == block.slot; ++it, ++count) last = it->first;
        EXPECT_EQ(count, block.count);
        EXPECT_EQ(last, block.last);
    }
    EXPECT_EQ(it, lab().end()) << "a row of an earlier slot comes after a later slot";
}

TEST_F(Catalog, HoldsEveryItemIdentityOnceUnderItsOwnKey) {
    std::set<int> numbers;
    for (const auto& [id, item] : lab()) {
        SCOPED_TRACE(toTextId(id));
        EXPECT_TRUE(numbers.insert(static_cast<int>(id)).second) << "listed twice";
        EXPECT_EQ(item.getIdEnum(), id);
        EXPECT_EQ(item.getId(), toTextId(id));
        EXPECT_FALSE(item.getThisName().empty());
        EXPECT_FALSE(item.getStory().empty());
        EXPECT_FALSE(item.getAttrIndoString().empty());
        EXPECT_EQ(item.getPictureResourceName(), "equipment/" + item.getImageName());
    }
    // 187 different numbers with 3 as the lowest and 189 as the highest leave no gap, since 189 -
    // 3 + 1 = 187.
    ASSERT_EQ(numbers.size(), 187u);
    EXPECT_EQ(*numbers.begin(), 3);
    EXPECT_EQ(*numbers.rbegin(), 189);
}

TEST_F(Catalog, PicturesAreItemPicturesNotPointPictures) {
    for (const auto& [id, item] : lab()) {
        const auto& picture = item.getImageName();
        EXPECT_TRUE(picture != "gem" && picture != "skillPoint" && !picture.empty()) << toTextId(id) << " " << picture;
    }
    // Pictures may be shared: both Vanessa swords use the same art.
    EXPECT_EQ(lab().find(Id::box3_SwordOfVanessa_R)->getImageName(), "Sword_15");
    EXPECT_EQ(lab().find(Id::box3_SwordOfVanessa_L)->getImageName(), "Sword_15");
}

// The numbers -1 and 190 lie just outside the enumeration, while gem and skillPoint are valid ids
// that have no catalog row. Lookup by text is case-sensitive and does not accept a number written
// as text.
TEST_F(Catalog, LookupsFailCleanlyForNonItems) {
    const struct {
        Id id;
        bool found;
    } cases[] = {
        {Id::none, false},
        {Id::gem, false},
        {Id::skillPoint, false},
        {static_cast<Id>(-1), false},
        {static_cast<Id>(190), false},
        {Id::helmetOfSkyKingdom, true},
        {Id::flyer, true},
        {Id::box3_BigFishEye_0524, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        // The three ways of asking must agree for each id, as callers may use any of them.
        EXPECT_EQ(lab().find(c.id) != nullptr, c.found);
        EXPECT_EQ(lab().contains(c.id), c.found);
        EXPECT_EQ(Equipment::findEquipment(c.id) != nullptr, c.found);
    }
    EXPECT_EQ(lab().find("flyer"), lab().find(Id::flyer));
    EXPECT_EQ(lab().find("Flyer"), nullptr);
    EXPECT_EQ(lab().find("22"), nullptr);
    EXPECT_EQ(lab().find("gem"), nullptr);
}

TEST_F(Catalog, PublishesItselfAndSharesItsMap) {
    EXPECT_EQ(Equipment::me, catalog);
    EXPECT_EQ(&Equipment::getTotalEquipmentList(), &catalog->equipmentsLab);
    EXPECT_EQ(Equipment::findEquipment(Id::flyer), catalog->equipmentsLab.find(Id::flyer));

    bool loggedCount = false;
    for (const auto& line : log) loggedCount |= line.text.find("187") != std::string::npos;
    EXPECT_TRUE(loggedCount) << "the build writes its entry count to the log";
}

TEST_F(Catalog, SecondCatalogIsEqualAndReplacesTheFirst) {
    Equipment& second = buildCatalog();
    EXPECT_EQ(Equipment::me, &second);
    EXPECT_EQ(&Equipment::getTotalEquipmentList(), &second.equipmentsLab);
    // The two catalogs compare equal by value, yet the same item has a different address in each,
    // so no row is shared between them.
    EXPECT_EQ(second.equipmentsLab, catalog->equipmentsLab);
    EXPECT_EQ(*second.equipmentsLab.find(Id::box11_gambler), *catalog->equipmentsLab.find(Id::box11_gambler));
    EXPECT_NE(second.equipmentsLab.find(Id::box11_gambler), catalog->equipmentsLab.find(Id::box11_gambler));
}

TEST_F(Catalog, DestroyedCatalogIsNoLongerReachable) {
    // The catalog dies with the scene, so from here on only the static functions may be used, not
    // the catalog pointer.
    scene.reset();
    EXPECT_EQ(Equipment::me, nullptr);
    // Emptied after the teardown, so that the error found below must come from the two lookups.
    log.clear();
    EXPECT_TRUE(Equipment::getTotalEquipmentList().empty());
    EXPECT_EQ(Equipment::findEquipment(Id::flyer), nullptr);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().level, LogLevel::Error);
}

TEST_F(Catalog, SecondRowForAnIdentityIsABuildErrorAndChangesNothing) {
    // A full copy taken beforehand shows that the refused calls neither add a row nor alter one.
    const EquipmentLab before = lab();
    EXPECT_THROW(catalog->createHeadEq("fake", "def:+1", "...", EquipmentImageName::helmet_1, Id::flyer),
                 std::logic_error);
    EXPECT_THROW(catalog->createBoot("fake", "...", "def:+1", EquipmentImageName::boots_A_1, Id::flyer),
                 std::logic_error);
    // Running a whole builder again fails because its helmets are already in the catalog.
    EXPECT_THROW(catalog->createHeadEquipments(), std::logic_error);
    EXPECT_EQ(lab(), before);
    EXPECT_EQ(lab().find(Id::flyer)->getThisType(), Slot::boot);
}

TEST(CatalogLab, RejectsIdentitiesOutsideTheEnumeration) {
    EquipmentLab lab;
    const auto at = [](int number) {
        return EquipmentInstance("x", "", "", Slot::head, EquipmentImageName::helmet_1, static_cast<Id>(number));
    };
    EXPECT_THROW(lab.add(at(-1)), std::logic_error);
    EXPECT_THROW(lab.add(at(190)), std::logic_error);
    EXPECT_TRUE(lab.empty());
    // 189 is the highest id accepted. Adding it a second time throws and leaves the size at 1.
    lab.add(at(189));
    EXPECT_THROW(lab.add(at(189)), std::logic_error);
    EXPECT_EQ(lab.size(), 1u);
}

TEST(CatalogLab, KeepsReferencesValidWhileGrowing) {
    EquipmentLab lab;
    EquipmentInstance& first =
        lab.add(EquipmentInstance("first", "", "", Slot::head, EquipmentImageName::helmet_1, Id::helmetOfSkyKingdom));
    // Starts at 4 because helmetOfSkyKingdom already holds 3 and a repeated id would throw. Growth
    // must not move existing rows: the builders hand out references, and a moved row would leave
    // them dangling.
    for (int n = 4; n < kEquipmentsIDCount; ++n)
        lab.add(EquipmentInstance("n", "", "", Slot::body, EquipmentImageName::armor_A_1, static_cast<Id>(n)));
    EXPECT_EQ(&first, lab.find(Id::helmetOfSkyKingdom));
    EXPECT_EQ(first.getThisName(), "first");
}

} // namespace
} // namespace orvo::test
