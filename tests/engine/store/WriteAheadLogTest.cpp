// The store's write-ahead log stays within a few megabytes however the saves come, and the file is
// cut back to the size limit when the log starts over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/store/SqliteSettingsStore.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kSizeLimit = 4 * kMiB;  // the journal size limit the store sets

std::int64_t sizeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
}

// Saves back to back never give the log the pause it used to wait for; without a bound it grew by
// a hundred megabytes a second.
TEST(WriteAheadLog, SavesThatNeverPauseKeepTheLogWithinAFewMegabytes) {
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    const fs::path log = file.string() + "-wal";
    SqliteSettingsStore store(file);
    std::int64_t largest = 0;
    for (std::int32_t i = 0; i < 40000; ++i) {
        ASSERT_TRUE(store.setInt(i % 2 ? "rank" : "magicpoint", i)) << store.writeFailure();
        largest = std::max(largest, sizeOf(log));
    }
    EXPECT_LE(largest, 4 * kSizeLimit) << "the log reached " << largest / kMiB << " MiB";
    EXPECT_EQ(store.getInt("rank"), 39999);
}

TEST(WriteAheadLog, ALogThatGrewPastTheLimitIsCutBackWhenItStartsOver) {
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    const fs::path log = file.string() + "-wal";
    SqliteSettingsStore store(file);
    // One commit of 12 MiB: the log must hold it whole.
    SettingsBatch batch;
    for (int i = 0; i < 48; ++i) batch.setString("kept" + std::to_string(i), std::string(256 * 1024, char('a' + i % 26)));
    ASSERT_TRUE(store.commit(batch)) << store.writeFailure();
    ASSERT_GE(sizeOf(log), 12 * kMiB);
    // Started over by the store's background thread, on a connection of its own: the limit holds
    // there too.
    store.waitForCheckpoint();
    EXPECT_LE(sizeOf(log), kSizeLimit) << "the log file was not cut back";
    store.setInt("rank", 1);
    EXPECT_EQ(store.getString("kept47").size(), 256u * 1024u);
    EXPECT_EQ(store.getInt("rank"), 1);
}

} // namespace
} // namespace orvo
