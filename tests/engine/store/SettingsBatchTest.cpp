// A batch of writes is saved whole or not at all: refused by the disk, cut short by a kill, or
// saved and kept after the store is opened again.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/store/ChildProcess.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/StoreKinds.h"
#include "support/KilledWriter.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

// The store member lives in a base class that depends on Kind, so the tests must write
// this->store; the bare name would not be found.
template <class Kind>
class SettingsBatchContract : public test::StoreOfKind<Kind> {};
TYPED_TEST_SUITE(SettingsBatchContract, test::StoreKinds, test::StoreKindNames);

TYPED_TEST(SettingsBatchContract, EveryWriteOfABatchIsSavedInItsOrder) {
    SettingsStore& s = *this->store;
    s.setInt("rank", 3);
    s.setString("headitem", "flyer");
    s.setInt("potion01", 9);

    // The starting keys overlap the batch: rank is overwritten twice, headitem is deleted,
    // potion01 changes from number to text, and a key that was never stored is deleted without
    // failing the commit.
    SettingsBatch batch;
    batch.setInt("rank", 4);
    batch.setInt("rank", 5);  // a later write of a key wins
    batch.setString("playerName", "Ann");
    batch.deleteKey("headitem");
    batch.setString("potion01", "now a text");  // a key may change its kind
    batch.deleteKey("neverStored");
    ASSERT_TRUE(s.commit(batch)) << s.writeFailure();
    // An empty batch counts as saved, not as a failure.
    EXPECT_TRUE(s.commit(SettingsBatch{}));

    const auto expectSaved = [](const SettingsStore& after) {
        EXPECT_EQ(after.getInt("rank"), 5);
        EXPECT_EQ(after.getString("playerName"), "Ann");
        EXPECT_FALSE(after.hasKey("headitem"));
        EXPECT_EQ(after.getString("potion01"), "now a text");
        // The old 9 must be gone: a key that now holds a text reads as 0 when asked for a number.
        EXPECT_EQ(after.getInt("potion01"), 0);
        EXPECT_FALSE(after.hasKey("neverStored"));
    };
    {
        SCOPED_TRACE("read from the store that committed it");
        expectSaved(s);
    }
    // For a kind that keeps nothing after closing, this branch is not instantiated at all.
    if constexpr (TypeParam::kKeepsAfterClosing) {
        SCOPED_TRACE("read after opening the file again");
        // Closing has to come first. A plain assignment would open the second store while the
        // first still holds the file, and the SQLite store refuses that.
        this->store.reset();
        this->store = TypeParam::open(this->dir);
        expectSaved(*this->store);
    }
}

// Refuses one key, as a full disk refuses the write that does not fit.
class RefusingStore : public MemorySettingsStore {
protected:
    // Throws before the base class is called, so the refused value never reaches the memory store;
    // other keys pass through.
    void writeString(const std::string& key, const std::string& value) override {
        if (key == "inventoryeqs") throw StoreError("cannot save \"inventoryeqs\": the disk is full", "the disk is full");
        MemorySettingsStore::writeString(key, value);
    }
};

TEST(SettingsBatch, ABatchTheMemoryStoreRefusesPutsBackTheWritesBeforeTheRefusedOne) {
    RefusingStore store;
    store.setInt("rank", 5);
    SettingsBatch batch;
    // The undo has to step back over two changes to one key: rank goes 5, 6, deleted, and must
    // read 5 again. potion01 had no value before, so putting it back means removing it.
    batch.setInt("rank", 6);
    batch.deleteKey("rank");
    batch.setInt("potion01", 2);
    batch.setString("inventoryeqs", "[]");
    EXPECT_FALSE(store.commit(batch));
    EXPECT_EQ(store.writeFailure(), "cannot save \"inventoryeqs\": the disk is full");
    EXPECT_EQ(store.getInt("rank"), 5);
    EXPECT_FALSE(store.hasKey("potion01"));
}

TEST(SettingsBatch, ABatchTheDiskRefusesLeavesEveryKeyAsItWasAndTheNextWriteSaves) {
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    // The size limit and the ignored signal apply to a whole process, so they are set in a child
    // and cannot reach the other tests.
    auto child = test::runInChild([&]() -> std::string {
        SqliteSettingsStore store(file);
        store.setInt("rank", 5);
        store.setString("inventoryeqs", "[\"Sword_8\"]");
        // A file-size limit at the files' present size: the kernel refuses what does not fit.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        // One limit covers both the database and its log, so it is set to the larger of the two
        // sizes. Only the soft limit changes, which lets the child raise it again later.
        limit.rlim_cur = std::max(fs::file_size(file), fs::file_size(file.string() + "-wal"));
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
        SettingsBatch batch;
        batch.setInt("rank", 6);
        batch.setInt("potion01", 3);
        // The 1 MiB text comes last, so two small writes of the batch are already under way when
        // the disk refuses.
        batch.setString("inventoryeqs", std::string(1 << 20, 'y'));
        const bool saved = store.commit(batch);
        // The report's first line is commit's result, rank, whether potion01 exists, and the
        // inventory text; the second is the failure message. What follows the second line break is
        // the result of the later write.
        std::string report = std::to_string(saved) + " " + std::to_string(store.getInt("rank")) + " " +
                             std::to_string(store.hasKey("potion01")) + " " + store.getString("inventoryeqs") + "\n" +
                             store.writeFailure() + "\n";
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool savedAgain = store.setInt("rank", 7);
        report += std::to_string(savedAgain) + std::to_string(store.lastWriteFailed());
        return report;
    });
    ASSERT_TRUE(child.exitedCleanly()) << child.report;
    const auto firstBreak = child.report.find('\n');
    const auto secondBreak = child.report.find('\n', firstBreak + 1);
    // This check covers a missing first break too: npos + 1 wraps to 0, the second search then
    // starts at the beginning and finds nothing either.
    ASSERT_NE(secondBreak, std::string::npos) << child.report;
    EXPECT_EQ(child.report.substr(0, firstBreak), "0 5 0 [\"Sword_8\"]") << "a refused batch must not half-apply";
    const std::string failure = child.report.substr(firstBreak + 1, secondBreak - firstBreak - 1);
    EXPECT_NE(failure.find("cannot save"), std::string::npos) << failure;
    EXPECT_NE(failure.find(file.string()), std::string::npos) << failure;
    // 1 for the write that saved, 0 for lastWriteFailed, which that write has cleared.
    EXPECT_EQ(child.report.substr(secondBreak + 1), "10");

    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("rank"), 7);
    EXPECT_FALSE(reopened.hasKey("potion01"));
}

// A child commits batches that keep three keys in step; killed at any moment, the file holds the
// three of one batch, the last reported or the one after it.
TEST(SettingsBatch, AKillDuringABatchLeavesAllOfItOrNone) {
    std::mt19937 draws(5);
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    // Carries the rank found in the file from one run to the next, as all runs write to the same
    // file.
    std::int32_t saved = 0;
    for (int run = 0; run < 12; ++run) {
        const int killAfter = std::uniform_int_distribution<int>(0, 300)(draws);
        const test::KilledWriterRun killed = test::runKilledWriter(killAfter, saved, [&](int report) {
            SqliteSettingsStore store(file);
            // Texts of some size, so that a commit takes long enough to be cut into.
            const std::string padding(16 * 1024, 'p');
            // Goes on from the number the file holds, so the ranks keep rising across the runs.
            for (std::int32_t i = store.getInt("rank") + 1;; ++i) {
                SettingsBatch batch;
                batch.setInt("rank", i);
                batch.setString("inventoryeqs", padding + std::to_string(i));
                batch.setString("playerName", "hero " + std::to_string(i));
                // A number is reported only after its commit returned true. Leaving the loop ends
                // the child without a kill, which the parent counts as a test failure.
                if (!store.commit(batch) || ::write(report, &i, sizeof i) != sizeof i) break;
            }
        });
        ASSERT_TRUE(killed.started);
        ASSERT_TRUE(killed.killed) << "run " << run << ": the child stopped by itself";
        const std::int32_t lastReported = killed.lastReported;

        SqliteSettingsStore after(file);
        saved = after.getInt("rank");
        // If 41 was the last report, the file may hold 42, committed but killed before its report.
        // It cannot hold 43, because that commit starts only after 42 is reported.
        ASSERT_TRUE(saved == lastReported || saved == lastReported + 1)
            << "run " << run << ": reported " << lastReported << ", file holds " << saved;
        // Compared with the rank in the file, not with the last report: the three keys must come
        // from the same batch, whichever one that is.
        EXPECT_EQ(after.getString("playerName"), "hero " + std::to_string(saved)) << "run " << run;
        EXPECT_EQ(after.getString("inventoryeqs"), std::string(16 * 1024, 'p') + std::to_string(saved)) << "run " << run;
    }
}

} // namespace
} // namespace orvo
