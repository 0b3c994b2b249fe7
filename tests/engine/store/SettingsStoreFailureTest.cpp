// A write the store refuses reaches the game as a return value and the player as a notice,
// never as an exception.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Notice.h"
#include "engine/store/MemorySettingsStore.h"

namespace orvo {
namespace {

// A store whose disk fills up and empties again on the test's word.
class FillingStore : public MemorySettingsStore {
public:
    bool full = false;

protected:
    void writeInt(const std::string& key, std::int32_t value) override {
        refuseIfFull(key);
        MemorySettingsStore::writeInt(key, value);
    }
    void writeString(const std::string& key, const std::string& value) override {
        refuseIfFull(key);
        MemorySettingsStore::writeString(key, value);
    }
    void eraseKey(const std::string& key) override {
        refuseIfFull(key);
        MemorySettingsStore::eraseKey(key);
    }

private:
    static constexpr const char* kFull = "the disk is full";
    void refuseIfFull(const std::string& key) const {
        if (full)
            throw StoreError("cannot save \"" + key + "\" to settings file \"/saves/settings.sqlite\": " + kFull, kFull);
    }
};

class StoreFailure : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<FillingStore>();
        store = owned.get();
        previousStore_ = SettingsStore::install(std::move(owned));
        previousSink_ = Debug::setSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        Debug::setSink(previousSink_);
        SettingsStore::install(std::move(previousStore_));
    }
    static std::string notice() { return Notice::of(SettingsStore::kNoticeSource); }

    FillingStore* store = nullptr;
    std::vector<std::string> errors;

private:
    std::unique_ptr<SettingsStore> previousStore_;
    Debug::Sink previousSink_;
};

TEST_F(StoreFailure, RefusedWritesShowOneNoticeUntilAWriteSavesAgain) {
    ASSERT_TRUE(store->setInt("rank", 4));
    ASSERT_TRUE(store->setString("playerName", "Alda"));
    EXPECT_EQ(notice(), "");

    store->full = true;
    EXPECT_FALSE(store->setInt("rank", 5));
    EXPECT_FALSE(store->deleteKey("playerName"));
    EXPECT_FALSE(store->setInt("rank", 6));
    EXPECT_TRUE(store->lastWriteFailed());
    EXPECT_NE(store->writeFailure().find("/saves/settings.sqlite"), std::string::npos);
    EXPECT_EQ(notice(), "Progress could not be saved: the disk is full");
    EXPECT_EQ(Notice::lines().size(), 1u);
    // Logged with the file's name, once per key that could not be saved rather than once per try.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("/saves/settings.sqlite"), std::string::npos);
    EXPECT_NE(errors[0].find("\"rank\""), std::string::npos);
    EXPECT_NE(errors[1].find("\"playerName\""), std::string::npos);
    EXPECT_EQ(store->getInt("rank"), 4);
    EXPECT_EQ(store->getString("playerName"), "Alda");

    store->full = false;
    EXPECT_TRUE(store->setInt("rank", 7));
    EXPECT_FALSE(store->lastWriteFailed());
    EXPECT_EQ(store->writeFailure(), "");
    EXPECT_EQ(notice(), "");
    EXPECT_EQ(store->getInt("rank"), 7);

    // A new spell of failures is told anew.
    store->full = true;
    store->setInt("rank", 8);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_NE(notice(), "");
}

TEST_F(StoreFailure, OnlyTheInstalledStoreSpeaksToThePlayer) {
    FillingStore aside;
    aside.full = true;
    EXPECT_FALSE(aside.setInt("rank", 1));
    EXPECT_TRUE(aside.lastWriteFailed());
    EXPECT_EQ(notice(), "");

    store->full = true;
    store->setInt("rank", 1);
    ASSERT_NE(notice(), "");
    // A store put in its place has nothing to report; the failed one shows again when it comes back.
    auto failed = SettingsStore::install(std::make_unique<MemorySettingsStore>());
    EXPECT_EQ(notice(), "");
    SettingsStore::install(std::move(failed));
    EXPECT_EQ(notice(), "Progress could not be saved: the disk is full");
}

} // namespace
} // namespace orvo
