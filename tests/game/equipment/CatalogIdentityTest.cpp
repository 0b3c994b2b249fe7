/*
 * Pins down the numbers and text names of three enums: item ids, picture names and equipment
 * slots. For ids and pictures a loop over the full number range checks that names are present and
 * distinct; for all three, a table ties members to their exact numbers, and a number past the end
 * must give empty text. Item ids are also looked up from text, with an empty optional expected for
 * text that names no member.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "game/equipment/EquipmentImageName.h"
#include "game/equipment/EquipmentType.h"
#include "game/equipment/EquipmentsID.h"

namespace orvo {
namespace {

using Id = EquipmentsID;
using Img = EquipmentImageName;

TEST(CatalogTextId, EveryMemberRoundTrips) {
    std::set<std::string_view> seen;
    for (int n = 0; n < kEquipmentsIDCount; ++n) {
        const auto id = static_cast<Id>(n);
        const std::string_view text = toTextId(id);
        SCOPED_TRACE(n);
        // Stops at the first unnamed number, since the duplicate and round-trip checks below mean
        // nothing for an empty text.
        ASSERT_FALSE(text.empty());
        // insert reports false when the text is already in the set, which catches two members with
        // one name; the reverse lookup could give back only one of them.
        EXPECT_TRUE(seen.insert(text).second) << text << " names two members";
        EXPECT_EQ(fromTextId(text), id);
    }
}

TEST(CatalogTextId, MembersHaveTheirNamesAndNumbers) {
    const struct {
        Id id;
        int number;
        std::string_view text;
    } cases[] = {
        {Id::none, 0, "none"},
        {Id::gem, 1, "gem"},
        {Id::skillPoint, 2, "skillPoint"},
        {Id::helmetOfSkyKingdom, 3, "helmetOfSkyKingdom"},
        {Id::flyer, 22, "flyer"},
        {Id::guardianHelmet, 24, "guardianHelmet"},
        {Id::SwordOfHope, 43, "SwordOfHope"},
        {Id::box2_Glory, 48, "box2_Glory"},
        {Id::box11_Steelcastle, 90, "box11_Steelcastle"},
        {Id::box11_Blessingofthewind, 91, "box11_Blessingofthewind"},
        {Id::box7_Annihilator_0518_L, 164, "box7_Annihilator_0518_L"},
        {Id::box7_Annihilator_0518_R, 169, "box7_Annihilator_0518_R"},
        {Id::box3_BigFishEye_0524, 189, "box3_BigFishEye_0524"},
    };
    for (const auto& c : cases) {
        // The number is checked apart from the text, because a member that moves takes its name
        // along and would still round-trip.
        EXPECT_EQ(static_cast<int>(c.id), c.number) << c.text;
        EXPECT_EQ(toTextId(c.id), c.text);
        EXPECT_EQ(fromTextId(c.text), c.id) << c.text;
    }
}

TEST(CatalogTextId, AcceptsNothingButExactMemberNames) {
    // Near misses for flyer and one box item: other case, a stray space, the bare number 22, a
    // missing suffix and a qualified name. The lookup must neither trim nor fold case.
    for (std::string_view text : {"", "Flyer", "FLYER", " flyer", "flyer ", "22", "0", "box7_annihilator_0518_L",
                                  "box7_Annihilator_0518", "EquipmentsID::flyer"})
        EXPECT_EQ(fromTextId(text), std::nullopt) << '"' << text << '"';
    EXPECT_EQ(toTextId(static_cast<Id>(190)), "");
    EXPECT_EQ(toTextId(static_cast<Id>(-1)), "");
}

TEST(CatalogTextId, OnlyNumbersThreeTo189AreItems) {
    // Runs one step beyond each end, and covers none, gem and skillPoint at 0, 1 and 2, which have
    // names but are not items.
    for (int n = -1; n <= kEquipmentsIDCount; ++n)
        EXPECT_EQ(isEquipmentItem(static_cast<Id>(n)), n >= 3 && n <= 189) << n;
}

TEST(CatalogImageName, FamiliesFollowEachOtherInOrder) {
    const struct {
        Img image;
        int number;
        std::string_view text;
    } cases[] = {
        {Img::armor_A_1, 0, "armor_A_1"},     {Img::armor_A_20, 19, "armor_A_20"},
        {Img::Axe_1, 20, "Axe_1"},            {Img::Axe_15, 34, "Axe_15"},
        {Img::Book_1, 35, "Book_1"},          {Img::Book_15, 49, "Book_15"},
        {Img::boots_A_1, 50, "boots_A_1"},    {Img::boots_A_20, 69, "boots_A_20"},
        {Img::Bow_1, 70, "Bow_1"},            {Img::Bow_4, 73, "Bow_4"},
        {Img::Club_1, 74, "Club_1"},          {Img::Club_11, 84, "Club_11"},
        {Img::Crossbow_1, 85, "Crossbow_1"},  {Img::Crossbow_4, 88, "Crossbow_4"},
        {Img::Dagger_1, 89, "Dagger_1"},      {Img::Dagger_15, 103, "Dagger_15"},
        {Img::gloves_1, 104, "gloves_1"},     {Img::gloves_20, 123, "gloves_20"},
        {Img::Gun_1, 124, "Gun_1"},           {Img::Gun_10, 133, "Gun_10"},
        {Img::Hammer_1, 134, "Hammer_1"},     {Img::Hammer_15, 148, "Hammer_15"},
        {Img::helmet_1, 149, "helmet_1"},     {Img::helmet_20, 168, "helmet_20"},
        {Img::r1, 169, "r1"},                 {Img::r60, 228, "r60"},
        {Img::Shield_1, 229, "Shield_1"},     {Img::Shield_20, 248, "Shield_20"},
        {Img::Staff_v2_1, 249, "Staff_v2_1"}, {Img::Staff_v2_19, 267, "Staff_v2_19"},
        {Img::Sword_1, 268, "Sword_1"},       {Img::Sword_15, 282, "Sword_15"},
        {Img::w1, 283, "w1"},                 {Img::w40, 322, "w40"},
        {Img::skillPoint, 323, "skillPoint"}, {Img::gem, 324, "gem"},
    };
    for (const auto& c : cases) {
        // Each numbered family is listed with its first and last member, so an extra or missing
        // picture shows as a shift: with one more Axe, Book_1 would be 36 and not 35.
        EXPECT_EQ(static_cast<int>(c.image), c.number) << c.text;
        EXPECT_EQ(toText(c.image), c.text);
    }
}

TEST(CatalogImageName, EveryMemberHasItsOwnName) {
    std::set<std::string_view> seen;
    for (int n = 0; n < kEquipmentImageNameCount; ++n) {
        const std::string_view text = toText(static_cast<Img>(n));
        EXPECT_FALSE(text.empty()) << n;
        EXPECT_TRUE(seen.insert(text).second) << text << " names two members";
    }
    EXPECT_EQ(toText(static_cast<Img>(kEquipmentImageNameCount)), "");
}

TEST(CatalogSlot, MembersHaveTheirNumbers) {
    const struct {
        EquipmentType type;
        int number;
        std::string_view text;
    } cases[] = {
        {EquipmentType::head, 0, "head"},     {EquipmentType::body, 1, "body"},   {EquipmentType::ring, 2, "ring"},
        {EquipmentType::weapon, 3, "weapon"}, {EquipmentType::boot, 4, "boot"},   {EquipmentType::glove, 5, "glove"},
        {EquipmentType::otherHand, 6, "otherHand"},
    };
    for (const auto& c : cases) {
        // Slot numbers matter beyond this test: the bounds table in CatalogRowsTest.cpp is indexed
        // by them.
        EXPECT_EQ(static_cast<int>(c.type), c.number) << c.text;
        EXPECT_EQ(toText(c.type), c.text);
    }
    EXPECT_EQ(toText(static_cast<EquipmentType>(7)), "");
}

} // namespace
} // namespace orvo
