// The same behaviours run against every store, so the in-memory stand-in used by the game's
// tests cannot drift from the SQLite store the game saves into.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/StoreKinds.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

template <class Kind>
class SettingsStoreContract : public test::StoreOfKind<Kind> {};
TYPED_TEST_SUITE(SettingsStoreContract, test::StoreKinds, test::StoreKindNames);

// Adds whole entries until the text has at least the wanted size, then turns the last comma into
// the closing bracket, so the result can run over by part of an entry. For size 20 it goes from 1
// to 11 to 21 characters and stops. For size 0 or 1 no entry is added and the text is just "]".
std::string jsonLikeText(std::size_t size) {
    std::string text = "[";
    for (int i = 0; text.size() < size; ++i) text += "\"Sword_" + std::to_string(i) + "\",";
    text.back() = ']';
    return text;
}

TYPED_TEST(SettingsStoreContract, MissingKeysReadZeroAndEmpty) {
    for (const char* key : {"rank", "playerName", "inventoryeqs", ""}) {
        EXPECT_EQ(this->store->getInt(key), 0) << key;
        EXPECT_EQ(this->store->getString(key), "") << key;
        // Asked after the two reads, so a read that quietly created the key would show up here.
        EXPECT_FALSE(this->store->hasKey(key)) << key;
    }
}

TYPED_TEST(SettingsStoreContract, IntegersOverwriteAndKeepTheirFullRange) {
    // The 0 follows a 1 on purpose: a missing key reads 0 as well, so only the change from 1 shows
    // that a zero is really stored. The two ends of the range stand side by side, and 60 shows
    // that ordinary values still work after them.
    for (std::int32_t value : {1, 0, -1, 99, INT32_MAX, INT32_MIN, 60}) {
        this->store->setInt("totalUnUsedSkillPoint", value);
        EXPECT_EQ(this->store->getInt("totalUnUsedSkillPoint"), value);
    }
    EXPECT_TRUE(this->store->hasKey("totalUnUsedSkillPoint"));
}

TYPED_TEST(SettingsStoreContract, TextsOverwrite) {
    this->store->setString("playerName", "Alda");
    // The second text is shorter, so a write that left the old tail in place would read "Boda".
    this->store->setString("playerName", "Bo");
    EXPECT_EQ(this->store->getString("playerName"), "Bo");
}

TYPED_TEST(SettingsStoreContract, IntAndTextUnderOneKeyReplaceEachOther) {
    auto& s = *this->store;
    s.setInt("music", 1);
    s.setString("music", "off");
    EXPECT_EQ(s.getString("music"), "off");
    EXPECT_EQ(s.getInt("music"), 0) << "a text key read as an integer gives the default";

    // Going back to a number must also drop the text "off", so the key never answers as both
    // kinds.
    s.setInt("music", 7);
    EXPECT_EQ(s.getInt("music"), 7);
    EXPECT_EQ(s.getString("music"), "") << "an integer key read as a text gives the default";
    EXPECT_TRUE(s.hasKey("music"));
}

TYPED_TEST(SettingsStoreContract, DeleteRemovesOnlyThatKey) {
    auto& s = *this->store;
    s.setInt("potion01", 3);
    s.setInt("potion02", 4);
    s.setString("playerName", "Alda");
    s.deleteKey("potion01");
    s.deleteKey("playerName");
    // Deleting a key that does not exist must leave the other keys alone and raise nothing.
    s.deleteKey("neverWritten");

    EXPECT_FALSE(s.hasKey("potion01"));
    EXPECT_EQ(s.getInt("potion01"), 0);
    EXPECT_FALSE(s.hasKey("playerName"));
    EXPECT_EQ(s.getString("playerName"), "");
    EXPECT_EQ(s.getInt("potion02"), 4);
}

TYPED_TEST(SettingsStoreContract, DeleteAllClearsEverythingAndStoreStaysUsable) {
    auto& s = *this->store;
    s.setInt("rank", 5);
    s.setString("inventoryeqs", "[\"Sword_8\"]");
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("rank"));
    EXPECT_FALSE(s.hasKey("inventoryeqs"));
    EXPECT_EQ(s.getInt("rank"), 0);

    s.setInt("rank", 2);
    EXPECT_EQ(s.getInt("rank"), 2);
}

TYPED_TEST(SettingsStoreContract, TextsRoundTripByteForByte) {
    // The text with a zero byte is built with its length, 10, because a plain C string would end
    // after "nul". The two generated texts lie below and far above the size of a 4096-byte
    // database page.
    const std::vector<std::string> texts = {
        "Ärger über Öl", "勇者アルダ", "🐉 dragon", "quotes ' \" and ; DROP TABLE settings; --",
        std::string("nul\0inside", 10), "  padded  ", jsonLikeText(2048), jsonLikeText(200000)};
    // Everything is written before anything is read, so a text that spilled into another key would
    // be noticed.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        this->store->setString("text" + std::to_string(i), texts[i]);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(this->store->getString("text" + std::to_string(i)), texts[i]) << "case " << i;
    }
}

TYPED_TEST(SettingsStoreContract, EmptyTextIsAValueNotAMissingKey) {
    this->store->setString("playerName", "");
    // getString gives "" for a missing key too, so hasKey is the one call that tells the two
    // apart.
    EXPECT_TRUE(this->store->hasKey("playerName"));
    EXPECT_EQ(this->store->getString("playerName"), "");
    EXPECT_FALSE(this->store->hasKey("playerNam"));
}

TYPED_TEST(SettingsStoreContract, KeysAreExactAndDoNotCollide) {
    // Every key the game uses, plus near-misses that a prefix or case-folding match would confuse.
    const std::vector<std::string> keys = {
        "isFirstPlay", "nowHeroJob", "totalUnUsedSkillPoint", "skill01Point", "skill02Point",
        "skill03Point", "skill04Point", "skill05Point", "skill06Point", "isAlreadyChoiceHa",
        "heroRoleAvata", "music", "rank", "magicpoint", "heropower", "headitem", "bodyitem",
        "decorationitem", "weaponitem", "bootitem", "gloveitem", "otherhanditem", "potion01",
        "potion02", "potion03", "potion04", "isFirstUsePosx", "testHelperMonster",
        "isThisDeviceNewPlayer", "indrodKingdom", "Rank", "rank ", "ran", "键", ""};
    // Each key gets a number of its own, starting at 100 so that none equals the 0 of a missing
    // key. "rank" gets 112, "Rank" 130 and "rank " 131; a match that ignored case or trailing
    // spaces would read the later number under "rank". The empty string is a key like the others.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        this->store->setInt(keys[i], static_cast<std::int32_t>(i) + 100);
    }
    this->store->setString("playerName", "Alda");
    this->store->setString("inventoryeqs", "[]");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(this->store->getInt(keys[i]), static_cast<std::int32_t>(i) + 100) << keys[i];
    }
    EXPECT_EQ(this->store->getString("playerName"), "Alda");
    EXPECT_EQ(this->store->getString("inventoryeqs"), "[]");
}

} // namespace
} // namespace orvo
