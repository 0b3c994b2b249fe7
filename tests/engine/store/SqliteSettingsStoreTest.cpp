/*
 * Runs the SQLite store against real files in temporary folders and checks what it promises about
 * opening, saving, refusing and recovering. A refused opening arrives as a StoreError, whose text
 * errorOpening hands to the tests, while a refused write arrives as a false return with the reason
 * in writeFailure. Whatever would disturb the test process itself, such as kills, file-size limits
 * or a second running instance, happens in a forked child that reports through a pipe. Since a
 * file can be open in one store at a time, the tests close a store before they open the same file
 * again, except where the refusal is what they test.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/store/ChildProcess.h"
#include "engine/store/SqliteSettingsStore.h"
#include "support/KilledWriter.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

// Returns an empty string when the file opens; the store is then closed again at once. Other kinds
// of exception pass through and fail the test.
std::string errorOpening(const fs::path& file) {
    try {
        SqliteSettingsStore store(file);
    } catch (const StoreError& e) {
        return e.what();
    }
    return "";
}

// Sorted because directory_iterator gives the entries in no fixed order. Subfolders are named but
// not entered.
std::vector<std::string> folderListing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Another running instance of the game: a child process that opens the file and keeps it open
// until the test lets it go.
class OtherInstance {
public:
    // Returns only once the child has either opened the file or failed to, so a test can rely on
    // state() right away.
    OtherInstance(const fs::path& file, bool writes) {
        if (::pipe(ready_) != 0 || ::pipe(release_) != 0) throw std::runtime_error("pipe failed");
        pid_ = ::fork();
        // The child never returns from runChild, so it does not go on to run the rest of the test.
        if (pid_ == 0) runChild(file, writes);
        ::close(ready_[1]);
        ::close(release_[0]);
        // Reads until the pipe ends, which needs every write end closed. That is why the parent
        // closes its own copy first and the child closes its copy right after reporting.
        state_ = test::readAll(ready_[0]);
    }
    // Closing the write end of release_ is the signal to quit: the child's read returns 0 and its
    // store closes. Waiting for the child then makes sure the file is free again when the
    // destructor returns.
    ~OtherInstance() {
        ::close(release_[1]);
        ::close(ready_[0]);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // "open" once the child holds the file, else what went wrong in it.
    const std::string& state() const { return state_; }

private:
    // Closes the child's copies of the parent's ends. If it kept the write end of release_, its
    // own read would never see the end of the pipe and the parent would wait forever.
    [[noreturn]] void runChild(const fs::path& file, bool writes) {
        ::close(ready_[0]);
        ::close(release_[1]);
        try {
            SqliteSettingsStore store(file);
            if (writes) store.setInt("rank", 9);
            test::writeAll(ready_[1], "open");
            ::close(ready_[1]);
            char c;
            // Blocks while the store stays open. Only an interrupted read is tried again; the end
            // of the pipe gives 0 and ends the wait.
            while (::read(release_[0], &c, 1) < 0 && errno == EINTR) {
            }
        } catch (const std::exception& e) {
            // The message takes the place of "open", so a test that expects "open" shows the
            // reason.
            test::writeAll(ready_[1], e.what());
        }
        ::_exit(0);
    }

    // The child writes to ready_ and the parent reads it. Nothing is ever written to release_; its
    // closing is the message.
    int ready_[2] = {-1, -1};
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    std::string state_;
};

TEST(SqliteSettingsStore, CreatesMissingParentFoldersAndMarksTheFileAsAWalSettingsFile) {
    test::TempFolder dir;
    fs::path file = dir.path() / "a" / "b" / "settings.sqlite";
    {
        SqliteSettingsStore store(file);
        store.setInt("rank", 1);
        // A SQLite file starts with a 100-byte header. Bytes 18 and 19 are 2 in WAL mode, and
        // bytes 68 to 71 hold the application id. It is read while the store is open, so the marks
        // must already be in the file itself and not just in the log.
        std::string header = test::readBytes(file).substr(0, 100);
        EXPECT_EQ(header[18], 2) << "write version: WAL";
        EXPECT_EQ(header[19], 2) << "read version: WAL";
        EXPECT_EQ(header.substr(68, 4), "ORVO") << "application id";
    }
    EXPECT_EQ(SqliteSettingsStore(file).getInt("rank"), 1);
}

TEST(SqliteSettingsStore, WritesSurviveTheProcessEndingRightAfterTheyReturn) {
    const std::string inventory = "[\"Sword_8\",\"Helmet_2\",\"Boot_11\"]";
    // Neither ending runs the store's destructor, so nothing saved only at closing could pass.
    for (bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed by SIGKILL" : "_exit");
        test::TempFolder dir;
        fs::path file = dir / "settings.sqlite";
        {
            // Gives the child old values to overwrite and to delete, not just new keys to add. The
            // block closes this store before the fork, or the child's opening would be refused.
            SqliteSettingsStore before(file);
            before.setInt("potion01", 2);
            before.setString("playerName", "old");
        }
        auto child = test::runInChild([&]() -> std::string {
            SqliteSettingsStore store(file);
            store.setInt("rank", 7);
            store.setString("inventoryeqs", inventory);
            store.setString("playerName", "Alda");
            store.deleteKey("potion01");
            // SIGKILL cannot be caught, so nothing in the child runs after it.
            if (killed) ::kill(::getpid(), SIGKILL);
            ::_exit(0);  // skip the store's close: only what each write already committed counts
        });
        ASSERT_TRUE(killed ? child.killedBy(SIGKILL) : child.exitedCleanly()) << child.report;

        SqliteSettingsStore after(file);
        EXPECT_EQ(after.getInt("rank"), 7);
        EXPECT_EQ(after.getString("inventoryeqs"), inventory);
        EXPECT_EQ(after.getString("playerName"), "Alda");
        EXPECT_FALSE(after.hasKey("potion01"));
    }
}

// A child saves a counter and a name as fast as it can and reports each pair of saves that
// returned; it is killed after a drawn number of reports, at whatever point of a save or of a
// background checkpoint it has reached. The file must then hold at least the last pair reported.
// ORVO_STORE_KILL_RUNS sets the number of kills (a long run by hand: 10000).
TEST(SqliteSettingsStore, EveryWriteThatReturnedSurvivesAKillAtAnyMoment) {
    const char* runsText = std::getenv("ORVO_STORE_KILL_RUNS");
    // Unset gives 12 runs. Text that is not a number reads as 0 and is raised to 1, so at least
    // one kill takes place.
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 12;
    std::mt19937 draws(11);
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    int saved = 0;
    for (int run = 0; run < runs; ++run) {
        // The draw includes 0 and uses a fixed seed. The counts repeat with the same standard
        // library, but the exact moment of each kill still varies.
        const int killAfter = std::uniform_int_distribution<int>(0, 700)(draws);
        const test::KilledWriterRun killed = test::runKilledWriter(killAfter, saved, [&](int report) {
            SqliteSettingsStore store(file);
            for (std::int32_t i = store.getInt("rank") + 1;; ++i) {
                // Two separate saves, not a batch, and always rank before name. A kill between
                // them may leave a new rank beside an old name, but never the reverse.
                store.setInt("rank", i);
                store.setString("playerName", "hero " + std::to_string(i));
                if (::write(report, &i, sizeof i) != sizeof i) break;
            }
        });
        ASSERT_TRUE(killed.started);
        ASSERT_TRUE(killed.killed) << "run " << run << ": the child stopped by itself";
        const std::int32_t lastReported = killed.lastReported;

        SqliteSettingsStore after(file);
        saved = after.getInt("rank");
        const std::string name = after.getString("playerName");
        // Killed after a save but before its report, or between the two saves of a pair.
        ASSERT_TRUE(saved == lastReported || saved == lastReported + 1)
            << "run " << run << ": reported " << lastReported << ", file holds " << saved;
        // If 80 was the last report, a kill between the next two saves leaves rank 81 with "hero
        // 80". Rank 80 must come with "hero 80", since that pair had been reported.
        ASSERT_TRUE(name == "hero " + std::to_string(saved) ||
                    (saved == lastReported + 1 && name == "hero " + std::to_string(lastReported)))
            << "run " << run << ": rank " << saved << ", name " << name;
    }
}

// In a game the saves come a few at a time; between them the background thread copies the log
// back, so the file itself holds the latest values while the game is still running.
// What the store answers for each of these keys: whether it has it, as a number and as a text.
std::string answersFor(const SettingsStore& store) {
    std::string out;
    for (const char* key : {"rank", "playerName", "potion01", "inventoryeqs"})
        out += std::string(key) + "=" + std::to_string(store.hasKey(key)) + "," + std::to_string(store.getInt(key)) +
               ",'" + store.getString(key) + "' ";
    return out;
}

// The store answers reads from memory: after each kind of write, what it answers is what the file
// gives a store opened on it afterwards.
TEST(SqliteSettingsStore, WhatTheStoreAnswersIsWhatTheFileHoldsAfterEveryKindOfWrite) {
    struct Step {
        const char* name;
        std::function<bool(SettingsStore&)> write;
    };
    // The steps build on one another in a single file: rank is 5, then "five", then 7 from the
    // batch. Changing their order changes what the later ones test.
    const std::vector<Step> steps = {
        {"a number", [](SettingsStore& s) { return s.setInt("rank", 5); }},
        {"a text", [](SettingsStore& s) { return s.setString("playerName", "Ann"); }},
        {"a number becomes a text", [](SettingsStore& s) { return s.setString("rank", "five"); }},
        {"the smallest number", [](SettingsStore& s) { return s.setInt("potion01", INT32_MIN); }},
        {"a text with a zero byte", [](SettingsStore& s) { return s.setString("inventoryeqs", std::string("a\0b", 3)); }},
        {"a key deleted", [](SettingsStore& s) { return s.deleteKey("playerName"); }},
        {"a batch",
         [](SettingsStore& s) {
             // playerName is written twice in the batch, first as a text and then as a number. The
             // later one counts, so it must answer 3 and an empty text.
             SettingsBatch batch;
             batch.setInt("rank", 7);
             batch.deleteKey("potion01");
             batch.setString("playerName", "Bo");
             batch.setInt("playerName", 3);
             return s.commit(batch);
         }},
        {"everything deleted", [](SettingsStore& s) { return s.deleteAll(); }},
        {"a number after everything was deleted", [](SettingsStore& s) { return s.setInt("potion01", 2); }},
    };
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    auto store = std::make_unique<SqliteSettingsStore>(file);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.write(*store)) << store->writeFailure();
        const std::string answered = answersFor(*store);
        // The answers were taken before this close. The store has to be gone before the next one
        // opens the file, because a second opening is refused.
        store.reset();
        store = std::make_unique<SqliteSettingsStore>(file);
        EXPECT_EQ(answered, answersFor(*store));
    }
    // Also checks the values themselves, as two stores could agree on a wrong answer. Only
    // potion01 is left, written after everything was deleted.
    EXPECT_EQ(answersFor(*store), "rank=0,0,'' playerName=0,0,'' potion01=1,2,'' inventoryeqs=0,0,'' ");
}

// A change made to the file behind the store's back (here by another SQLite connection) is not
// seen: reads never go to the file, so a frame that reads the store never waits on the disk.
TEST(SqliteSettingsStore, ReadsAreAnsweredFromMemoryNotFromTheFile) {
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    {
        SqliteSettingsStore store(file);
        ASSERT_TRUE(store.setInt("rank", 5));
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // Lets the second connection wait up to two seconds for a lock instead of failing at once
        // if the store is busy with the file.
        sqlite3_busy_timeout(other, 2000);
        const int rc = sqlite3_exec(other,
                                    "UPDATE settings SET value = 9 WHERE key = 'rank';"
                                    "INSERT INTO settings (key, kind, value) VALUES ('playerName', 'text', 'Bo');",
                                    nullptr, nullptr, nullptr);
        // Closed before the result is checked, because a failed ASSERT leaves the test and would
        // leave the connection open.
        sqlite3_close(other);
        ASSERT_EQ(rc, SQLITE_OK);
        EXPECT_EQ(store.getInt("rank"), 5);
        EXPECT_FALSE(store.hasKey("playerName"));
        EXPECT_EQ(store.getString("playerName"), "");
    }
    // Opening reads the file, so a new store sees what the open one did not.
    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("rank"), 9) << "the change behind the store's back reached the file";
    EXPECT_EQ(reopened.getString("playerName"), "Bo");
}

TEST(SqliteSettingsStore, TheLogIsCopiedBackIntoTheFileWhileTheStoreIsOpen) {
    test::TempFolder dir;
    const fs::path file = dir / "settings.sqlite";
    // The newest save whose row lies in the file itself, -1 while none does.
    auto newestInFile = [&] {
        // Searches the raw bytes of the main file, so a save that still lies in the log does not
        // count.
        const std::string bytes = test::readBytes(file);
        int newest = -1;
        // The number starts 6 characters after the match, past "saved-", and atoi stops at the
        // first byte that is not a digit. The highest number is kept because the file may hold
        // several saves, in no particular order.
        for (auto at = bytes.find("saved-"); at != std::string::npos; at = bytes.find("saved-", at + 1))
            newest = std::max(newest, std::atoi(bytes.c_str() + at + 6));
        return newest;
    };
    SqliteSettingsStore store(file);
    // A single save, far from the point where a copy is asked for, reaches the file all the same:
    // that is where a power cut cannot take it back.
    store.setString("rank", "saved-7");
    int newest = newestInFile();
    // Looks again every 10 ms, up to 500 times, so it waits about five seconds at most and stops
    // as soon as the save arrives.
    for (int wait = 0; wait < 500 && newest < 7; ++wait) {
        ::usleep(10000);
        newest = newestInFile();
    }
    EXPECT_EQ(newest, 7) << "a lone save stayed in the log";
    for (int i = 0; i < 600; ++i) store.setString("playerName", "saved-" + std::to_string(i));
    // Saves well past the point where a copy is asked for reach the file without anyone waiting.
    newest = newestInFile();
    // Waits for 250 rather than for the last number, 599, because the newest saves may still be in
    // the log. The earlier saved-7 cannot meet this bound, so a pass shows that the new saves were
    // copied.
    for (int wait = 0; wait < 500 && newest < 250; ++wait) {
        ::usleep(10000);
        newest = newestInFile();
    }
    EXPECT_GE(newest, 250) << "no save reached the file while it was open";
    store.setString("playerName", "after the copy");
    // No polling here: once this call returns, the last save must already be in the main file.
    store.waitForCheckpoint();
    EXPECT_NE(test::readBytes(file).find("after the copy"), std::string::npos);
    EXPECT_EQ(store.getString("playerName"), "after the copy");
}

TEST(SqliteSettingsStore, FileHeldByAnotherRunningInstanceIsRefusedNotWaitedOn) {
    struct Case {
        const char* name;
        bool fileExists;
        bool otherWrites;
    };
    for (const Case& c : {Case{"new file, other only opened", false, false},
                          Case{"existing file, other only opened", true, false},
                          Case{"existing file, other wrote", true, true}}) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        fs::path file = dir / "settings.sqlite";
        // The temporary store closes at the end of this statement, so the file is free for the
        // other instance.
        if (c.fileExists) SqliteSettingsStore(file).setInt("rank", 3);
        {
            OtherInstance other(file, c.otherWrites);
            // The other instance must hold the file before this process tries it; otherwise the
            // opening below could succeed.
            ASSERT_EQ(other.state(), "open");
            std::string error = errorOpening(file);
            EXPECT_NE(error.find(file.string()), std::string::npos) << error;
            EXPECT_NE(error.find("in use by another running instance"), std::string::npos) << error;
        }
        // Once the other instance has quit, the file opens and holds what it saved.
        SqliteSettingsStore store(file);
        // Expects 9 if the other instance wrote, else the 3 saved beforehand, else 0 for a file
        // that was new.
        EXPECT_EQ(store.getInt("rank"), c.otherWrites ? 9 : c.fileExists ? 3 : 0);
    }
}

TEST(SqliteSettingsStore, SecondOpenInTheSameProcessIsRefusedAndFirstKeepsWorking) {
    test::TempFolder dir;
    fs::path file = dir / "settings.sqlite";
    SqliteSettingsStore first(file);
    first.setInt("rank", 4);
    std::string error = errorOpening(file);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    // The refused opening must not break the first store, so it has to save and answer as before.
    first.setInt("rank", 5);
    EXPECT_EQ(first.getInt("rank"), 5);
}

// The same size and seed give the same bytes on every run, so a damaged file that fails a test can
// be made again.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(gen() & 0xff);
    return bytes;
}

// A real store with enough rows to span several pages, as it lies on disk after closing.
std::string validStoreBytes(const fs::path& scratch) {
    {
        SqliteSettingsStore store(scratch);
        // 300 rows of 40 characters are at least 12,000 bytes of values alone, which spreads them
        // over several 4096-byte pages. The block closes the store before the file is read.
        for (int i = 0; i < 300; ++i) store.setString("key" + std::to_string(i), std::string(40, 'x'));
    }
    return test::readBytes(scratch);
}

// The statements' results are not checked. If the SQL failed, the test would notice only through a
// different refusal than the one it expects.
std::string foreignDatabaseBytes(const fs::path& scratch, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(scratch.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return test::readBytes(scratch);
}

TEST(SqliteSettingsStore, BadFilesAreRefusedByNameAndLeftByteForByteUnchanged) {
    test::TempFolder scratchDir;
    std::string valid = validStoreBytes(scratchDir / "valid.sqlite");
    // The damage below is placed by page, so the file must be longer than three pages of 4096
    // bytes.
    ASSERT_GT(valid.size(), 4096u * 3);
    std::string pageTwoScrambled = valid;
    // Page 2 starts at offset 4096. Its first 8 bytes stay as they were and the 200 after them
    // become noise, so the file still begins like a good store.
    pageTwoScrambled.replace(4096 + 8, 200, randomBytes(200, 2));
    std::string truncated = valid.substr(0, valid.size() / 2);
    std::string emptyPage1 = valid;
    // Bytes 100 to 4095 are the rest of page 1 after the file header. With the header intact the
    // file still passes for a SQLite database, and the damage shows only when the schema is read.
    emptyPage1.replace(100, 3996, std::string(3996, '\xff'));

    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // Each case has to get past the checks before the one it aims at. The newer file carries the
    // right application id, 1330796111, which is "ORVO" as four bytes, so it is its user_version
    // that gets it refused.
    const std::vector<Case> cases = {
        {"plain text", "these are not the saves you are looking for\n", "not a database"},
        {"random bytes", randomBytes(8192, 1), "not a database"},
        {"SQLite magic then noise", std::string("SQLite format 3\0", 16) + randomBytes(8176, 3),
         "not a database"},
        {"table page scrambled", pageTwoScrambled, "corrupt"},
        {"schema page wiped", emptyPage1, "corrupt"},
        {"truncated to half", truncated, "corrupt"},
        {"another program's database",
         foreignDatabaseBytes(scratchDir / "foreign.sqlite", "CREATE TABLE notes (t TEXT)"),
         "not an ORVO settings file"},
        {"saved by a newer version",
         foreignDatabaseBytes(scratchDir / "newer.sqlite",
                              "CREATE TABLE settings (key TEXT PRIMARY KEY, kind, value);"
                              "PRAGMA application_id = 1330796111; PRAGMA user_version = 2;"),
         "newer version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        fs::path file = dir / "settings.sqlite";
        test::writeBytes(file, c.bytes);

        std::string error = errorOpening(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
        EXPECT_TRUE(test::readBytes(file) == c.bytes) << "the file was changed";
        // A refused opening must not leave a log, a journal or a copy beside the file either.
        EXPECT_EQ(folderListing(dir.path()), std::vector<std::string>{"settings.sqlite"});
    }
}

TEST(SqliteSettingsStore, UnreadableOrUnusablePathsAreRefusedByName) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& file)> make;
        const char* problem;
    };
    // The link to itself can never be resolved, so opening fails although an entry with that name
    // exists.
    std::vector<Case> cases = {
        {"a folder in place of the file", [](const fs::path& f) { fs::create_directory(f); },
         "not a regular file"},
        {"a link that points at itself", [](const fs::path& f) { fs::create_symlink(f, f); },
         "cannot be opened"},
    };
    // Permission bits do not stop root, under which these tests usually run.
    if (::geteuid() != 0) {
        cases.push_back({"no permissions",
                         [](const fs::path& f) {
                             test::writeBytes(f, "");
                             fs::permissions(f, fs::perms::none);
                         },
                         "cannot be opened"});
        cases.push_back({"read-only",
                         [](const fs::path& f) {
                             SqliteSettingsStore(f).setInt("rank", 1);
                             // The file is a proper store with a saved value, so its missing write
                             // permission is the one thing left to refuse.
                             fs::permissions(f, fs::perms::owner_read);
                         },
                         "read-only"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        fs::path file = dir / "settings.sqlite";
        c.make(file);
        std::string error = errorOpening(file);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        // symlink_status looks at the link itself. Following the link that points at itself would
        // give an error instead of an answer.
        EXPECT_TRUE(fs::exists(fs::symlink_status(file))) << "the path was removed";
    }
}

TEST(SqliteSettingsStore, FolderThatCannotBeCreatedIsReportedWithTheFile) {
    test::TempFolder dir;
    // An ordinary file takes the name the parent folder would need, so the folder cannot be made,
    // even by root.
    test::writeBytes(dir / "blocker", "a file where a folder should be");
    fs::path file = dir.path() / "blocker" / "settings.sqlite";
    std::string error = errorOpening(file);
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("folder cannot be created"), std::string::npos) << error;
}

TEST(SqliteSettingsStore, WritesTheDiskRefusesAreReportedRolledBackAndTheNextOneSaves) {
    test::TempFolder dir;
    fs::path file = dir / "settings.sqlite";
    auto child = test::runInChild([&]() -> std::string {
        SqliteSettingsStore store(file);
        store.setInt("rank", 5);
        store.setString("inventoryeqs", "[\"Sword_8\"]");
        store.setInt("potion01", 3);
        // A file-size limit at the files' present size makes the kernel refuse the next write,
        // much as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlim_t unlimited = limit.rlim_cur;
        limit.rlim_cur = std::max(fs::file_size(file), fs::file_size(file.string() + "-wal"));
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "setrlimit failed";
        std::string report;
        const bool savedText = store.setString("inventoryeqs", std::string(1 << 20, 'y'));
        // Taken right after the first refusal, so the message checked later is the one about
        // inventoryeqs and not about a later key.
        report += store.writeFailure() + "\n";
        // The limit is still in place, so small writes are refused as well, a deletion included.
        // The values read afterwards must be the ones from before the limit.
        const bool savedInt = store.setInt("rank", 6);
        const bool deleted = store.deleteKey("potion01");
        report += std::to_string(savedText) + std::to_string(savedInt) + std::to_string(deleted) + " " +
                  std::to_string(store.getInt("rank")) + " " + store.getString("inventoryeqs") + " " +
                  std::to_string(store.getInt("potion01")) + "\n";
        limit.rlim_cur = unlimited;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const bool savedAgain = store.setInt("rank", 7);
        report += std::to_string(savedAgain) + std::to_string(store.lastWriteFailed());
        return report;
    });
    ASSERT_TRUE(child.exitedCleanly()) << child.report;
    std::vector<std::string> lines;
    // Splits the report at line breaks. Without a further break, find gives npos and min turns it
    // into the end of the text; the last piece is then added and at moves past the end, which
    // stops the loop. "a\nb" gives "a" and "b".
    for (std::size_t at = 0, end; at <= child.report.size(); at = end + 1) {
        end = std::min(child.report.find('\n', at), child.report.size());
        lines.push_back(child.report.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 3u) << child.report;
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("cannot save \"inventoryeqs\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "000 5 [\"Sword_8\"] 3") << "refused writes must not half-apply";
    EXPECT_EQ(lines[2], "10") << "a write after the disk takes them again saves and clears the failure";

    // The child's answers came from memory; this shows that the file agrees.
    SqliteSettingsStore reopened(file);
    EXPECT_EQ(reopened.getInt("rank"), 7);
    EXPECT_EQ(reopened.getString("inventoryeqs"), "[\"Sword_8\"]");
    EXPECT_EQ(reopened.getInt("potion01"), 3);
}

TEST(SqliteSettingsStore, AFileRemovedWhileOpenIsWrittenBackWholeAndAFileInItsPlaceIsLeftAlone) {
    struct Case {
        const char* name;
        // Runs while the store is open. On POSIX systems a removed file stays writable through
        // open descriptors, so without a check of its own the store could go on saving into a file
        // that no longer has a name.
        std::function<void(const fs::path& file)> remove;
        bool saves;
    };
    const std::vector<Case> cases = {
        {"the file and its log removed",
         [](const fs::path& f) {
             fs::remove(f);
             fs::remove(f.string() + "-wal");
         },
         true},
        {"the file alone removed", [](const fs::path& f) { fs::remove(f); }, true},
        {"the whole folder removed", [](const fs::path& f) { fs::remove_all(f.parent_path()); }, true},
        {"another file put in its place",
         [](const fs::path& f) {
             fs::remove(f);
             test::writeBytes(f, "a backup the player put back");
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        // The extra "saves" folder lets one case remove the whole parent folder without touching
        // the temporary folder itself.
        const fs::path file = dir / "saves" / "settings.sqlite";
        {
            SqliteSettingsStore store(file);
            store.setInt("rank", 5);
            store.setString("inventoryeqs", "[\"Sword_8\"]");
            c.remove(file);
            EXPECT_EQ(store.setInt("rank", 6), c.saves) << store.writeFailure();
            // A second write shows that the outcome lasts: after a restore the store keeps saving,
            // and after a refusal it keeps refusing.
            EXPECT_EQ(store.setString("playerName", "Alda"), c.saves);
            // A refused write must not change what the store answers, so rank stays 5 there.
            EXPECT_EQ(store.getInt("rank"), c.saves ? 6 : 5);
            if (!c.saves) {
                EXPECT_NE(store.writeFailure().find("another file has taken its place"), std::string::npos);
            }
        }
        if (!c.saves) {
            // Read after the store has closed, so closing must not write over the other file
            // either.
            EXPECT_EQ(test::readBytes(file), "a backup the player put back");
            continue;
        }
        EXPECT_FALSE(fs::exists(file.string() + ".restoring"));
        SqliteSettingsStore reopened(file);
        EXPECT_EQ(reopened.getInt("rank"), 6);
        // Saved before the removal and not written again, so it can be here only if the whole
        // content was put back, not just the later writes.
        EXPECT_EQ(reopened.getString("inventoryeqs"), "[\"Sword_8\"]");
        EXPECT_EQ(reopened.getString("playerName"), "Alda");
    }
}

} // namespace
} // namespace orvo
