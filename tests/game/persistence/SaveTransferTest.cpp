// The kept save: every player key out to a document and back, all or nothing, with the state
// before an import kept beside it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/persistence/SaveTransfer.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

// Checks saves by comparing texts: playSomeWay() fills the current settings store,
// exportDocument() turns that state into a string, an import runs, and a second export is compared
// with the first. After a refused import the two must match, and after a good one the store is
// also read key by key. store() asks SettingsStore::current() on every call, so it follows a store
// installed in the middle of a test. importDocument() is handed its store, while the file versions
// work on the current one. Failures come back as false with a text in error.
SettingsStore& store() { return SettingsStore::current(); }

// A player some way into the game, with every kind of key set.
void playSomeWay() {
    // Zeros such as potion02 are set on purpose: a stored 0 is a kept key and has to replace
    // another number on import. The values must also pass the import's own checks, for example
    // heroRoleAvata 16, where 18 is refused.
    const std::pair<const char*, std::int32_t> ints[] = {
        {"isFirstPlay", 1},    {"nowHeroJob", 2},       {"totalUnUsedSkillPoint", 14}, {"skill01Point", 3},
        {"skill02Point", 0},   {"skill03Point", 7},     {"skill04Point", 11},          {"skill05Point", 1},
        {"skill06Point", 2},   {"isAlreadyChoiceHa", 99}, {"heroRoleAvata", 16},       {"music", 1},
        {"rank", 7},           {"magicpoint", 4},       {"heropower", 31},             {"potion01", 3},
        {"potion02", 0},       {"potion03", 12},        {"potion04", 1},               {"isFirstUsePosx", 99},
        {"indrodKingdom", 99}, {"houseAdDay", 50123},   {"houseAdShownToday", 2}};
    for (const auto& [key, value] : ints) store().setInt(key, value);
    // The letter outside ASCII and the quotation marks have to survive JSON escaping and parsing.
    store().setString("playerName", "Åsa \"the bold\"");
    store().setString("headitem", "helmetOfSkyKingdom");
    store().setString("bootitem", "flyer");
    // The value is itself JSON kept as a text, so the export escapes it inside the document.
    store().setString("inventoryeqs", R"(["flyer","helmetOfSkyKingdom","swordOfBone"])");
    store().setString("testHelperMonster", "y");
    store().setString("isThisDeviceNewPlayer", "1");
    store().setString("orvo.sound.music", "35");
    store().setString("orvo.sound.effects", "0");
    store().setString("orvo.sound.mute", "1");
    store().setString("orvo.vibration", "0");
    // These two are not valid JSON and still have to be exported and imported as they are,
    // although the same broken text under inventoryeqs is refused. The numbered key needs its
    // predecessor: _2 without _1 is an error.
    store().setString("inventoryeqs_damaged", "[\"flyer\",");
    store().setString("inventoryeqs_damaged_1", "[[[");
}

// Refuses every write of one key, as a full disk refuses the write that does not fit.
class RefusingStore : public MemorySettingsStore {
public:
    // Set this only after the store has been filled, or the setup's own write of that key throws.
    std::string refusedKey;

protected:
    // The refusal comes before the base class is called, so a refused key still holds its earlier
    // value and needs no putting back.
    void writeInt(const std::string& key, std::int32_t value) override {
        refuse(key);
        MemorySettingsStore::writeInt(key, value);
    }
    void writeString(const std::string& key, const std::string& value) override {
        refuse(key);
        MemorySettingsStore::writeString(key, value);
    }
    // Erasing is refused as well, because an import also removes player keys that its document
    // leaves out.
    void eraseKey(const std::string& key) override {
        refuse(key);
        MemorySettingsStore::eraseKey(key);
    }

private:
    // The first text names the key and the reason, the second gives the reason alone. The rollback
    // test looks for the key in quotes followed by the reason, so the wording here and there must
    // agree.
    void refuse(const std::string& key) const {
        if (key == refusedKey) throw StoreError("cannot save \"" + key + "\": the disk is full", "the disk is full");
    }
};

class SaveTransferTest : public ::testing::Test {
protected:
    test::TempFolder folder{"orvo-save"};
};

// The first store is thrown away between export and import, so what is found afterwards can only
// come from the document or from the three keys set in the new store.
TEST_F(SaveTransferTest, ExportResetImportGivesBackTheSameState) {
    playSomeWay();
    store().setString("gloveitem", "");  // a key kept empty stays a kept key
    const std::string exported = SaveTransfer::exportDocument(store());

    // The exported text must be taken before this line, since the played state goes away with the
    // store it replaces.
    SettingsStore::install(std::make_unique<MemorySettingsStore>());
    store().setInt("rank", 2);         // progress of the new installation, replaced
    store().setInt("potion02", 9);
    store().setInt("otherKey", 5);     // not the player's: left alone
    std::string error;
    ASSERT_TRUE(SaveTransfer::importDocument(exported, "save.json", store(), error)) << error;

    // Equal texts alone would not show a key that both exports leave out, so the lines below read
    // the store directly.
    EXPECT_EQ(SaveTransfer::exportDocument(store()), exported);
    EXPECT_EQ(store().getString("playerName"), "Åsa \"the bold\"");
    EXPECT_EQ(store().getInt("heropower"), 31);
    EXPECT_TRUE(store().hasKey("gloveitem"));
    // The new installation held 9, so a 0 here shows that the saved zero was written and not
    // skipped.
    EXPECT_EQ(store().getInt("potion02"), 0);
    EXPECT_FALSE(store().hasKey("weaponitem"));  // absent in the save, absent after the import
    EXPECT_EQ(store().getInt("otherKey"), 5);
}

// The store is filled once and not refilled between cases: each case relies on the one before
// having changed nothing, which the comparison at the end of the loop confirms.
TEST_F(SaveTransferTest, ABadDocumentChangesNothingAndSaysWhereItIsWrong) {
    playSomeWay();
    const std::string before = SaveTransfer::exportDocument(store());
    const std::string good = R"({"format": "orvo-save", "version": 1, "keys": {"rank": 3}})";
    // If the two were equal, an import that wrongly went through could not be told from one that
    // was refused.
    ASSERT_NE(good, before);
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    };
    // Several documents put a valid rank of 3 beside the bad key. The store holds 7, so writing
    // keys before the whole document is checked would show. Empty keys show it too, as an accepted
    // document removes what it leaves out. The oversized case is the good document followed by
    // spaces, which is still valid JSON, so only its length can be the reason for refusal.
    const Case cases[] = {
        {"not JSON", "{\"format\": \"orvo-save\", ", "save.json: not a save document"},
        {"another document", R"({"format": "scene", "version": 1, "keys": {}})", "save.json: format"},
        {"a newer version", R"({"format": "orvo-save", "version": 3, "keys": {}})", "save.json: version: 3 is newer"},
        {"an unknown key", R"({"format": "orvo-save", "version": 1, "keys": {"rank": 3, "gold": 5}})",
         "save.json: keys.gold: unknown key"},
        {"an unknown entry", R"({"format": "orvo-save", "version": 1, "keys": {}, "extra": 1})", "save.json: extra"},
        {"a text for a number", R"({"format": "orvo-save", "version": 1, "keys": {"rank": "7"}})",
         "save.json: keys.rank: must be a whole number"},
        {"a fraction", R"({"format": "orvo-save", "version": 1, "keys": {"magicpoint": 2.5}})",
         "save.json: keys.magicpoint: must be a whole number"},
        {"a negative count", R"({"format": "orvo-save", "version": 1, "keys": {"rank": 3, "potion01": -4}})",
         "save.json: keys.potion01: is -4"},
        {"a look that does not exist", R"({"format": "orvo-save", "version": 1, "keys": {"heroRoleAvata": 18}})",
         "save.json: keys.heroRoleAvata: is 18"},
        {"an unknown worn item", R"({"format": "orvo-save", "version": 1, "keys": {"headitem": "crownOfMud"}})",
         "save.json: keys.headitem: must be an equipment item id"},
        {"a damaged inventory", R"({"format": "orvo-save", "version": 1, "keys": {"inventoryeqs": "[\"flyer\","}})",
         "save.json: keys.inventoryeqs"},
        {"a number for the introduction's mark", R"({"format": "orvo-save", "version": 2, "keys": {"isThisDeviceNewPlayer": 99}})",
         "save.json: keys.isThisDeviceNewPlayer: must be a text"},
        {"an introduction mark the game never writes", R"({"format": "orvo-save", "version": 2, "keys": {"isThisDeviceNewPlayer": "yes"}})",
         "save.json: keys.isThisDeviceNewPlayer: must be"},
        {"a volume above 100", R"({"format": "orvo-save", "version": 2, "keys": {"orvo.sound.music": "101"}})",
         "save.json: keys.orvo.sound.music: must be a whole number from 0 to 100"},
        {"a volume as a number", R"({"format": "orvo-save", "version": 2, "keys": {"orvo.sound.effects": 40}})",
         "save.json: keys.orvo.sound.effects: must be a text"},
        {"a mute that is neither", R"({"format": "orvo-save", "version": 2, "keys": {"orvo.sound.mute": "yes"}})",
         "save.json: keys.orvo.sound.mute"},
        {"a vibration switch that is neither", R"({"format": "orvo-save", "version": 2, "keys": {"orvo.vibration": "on"}})",
         "save.json: keys.orvo.vibration: must be \"0\" or \"1\""},
        {"a negative day", R"({"format": "orvo-save", "version": 2, "keys": {"houseAdDay": -1}})",
         "save.json: keys.houseAdDay: is -1"},
        {"a kept inventory out of turn", R"({"format": "orvo-save", "version": 2, "keys": {"inventoryeqs_damaged_2": "x"}})",
         "save.json: keys.inventoryeqs_damaged_2: comes without inventoryeqs_damaged_1"},
        {"a kept inventory numbered from zero", R"({"format": "orvo-save", "version": 2, "keys": {"inventoryeqs_damaged_01": "x"}})",
         "save.json: keys.inventoryeqs_damaged_01: unknown key"},
        {"too deep", R"({"format": "orvo-save", "version": 1, "keys": {"rank": [[1]]}})", "save.json: not a save"},
        {"too large", good + std::string(SaveTransfer::kMaxDocumentBytes, ' '), "save.json: larger than"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so that a message left by an earlier one cannot satisfy the
        // search.
        std::string error;
        EXPECT_FALSE(SaveTransfer::importDocument(c.text, "save.json", store(), error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(SaveTransfer::exportDocument(store()), before) << c.what;
    }
    std::string error;
    // The plain document is accepted by the same store, which shows that the refusals above came
    // from the faults in the documents.
    EXPECT_TRUE(SaveTransfer::importDocument(good, "save.json", store(), error)) << error;
    EXPECT_EQ(store().getInt("rank"), 3);
}

TEST_F(SaveTransferTest, AWriteTheStoreRefusesPutsBackEveryKeyAlreadyWritten) {
    auto refusing = std::make_unique<RefusingStore>();
    // The reference is taken before ownership moves to SettingsStore. The object itself stays
    // where it is, so the reference is good for as long as that store remains installed.
    RefusingStore& refusingStore = *refusing;
    SettingsStore::install(std::move(refusing));
    playSomeWay();
    const std::string before = SaveTransfer::exportDocument(store());
    refusingStore.refusedKey = "potion03";  // after the progress and equipment keys
    std::string error;
    // Before the import rank is 7, headitem is helmetOfSkyKingdom and potion03 is 12. The first
    // two may already be overwritten when potion03 throws, and must then be written back.
    EXPECT_FALSE(SaveTransfer::importDocument(
        R"({"format": "orvo-save", "version": 1, "keys": {"rank": 1, "headitem": "helmetOfFireKing", "potion03": 5}})", "save.json",
        store(), error));
    // The message has two parts: the import's own sentence with the document's name, then the
    // store's reason with the key that failed.
    EXPECT_NE(error.find("save.json: the settings store refused the import"), std::string::npos) << error;
    EXPECT_NE(error.find("\"potion03\": the disk is full"), std::string::npos) << error;
    EXPECT_EQ(SaveTransfer::exportDocument(store()), before);
}

TEST_F(SaveTransferTest, AnImportFromAFileKeepsTheReplacedStateBesideTheSave) {
    playSomeWay();
    const std::string before = SaveTransfer::exportDocument(store());
    // The document holds rank alone, so a successful import also has to remove the other player
    // keys, as the check on playerName shows.
    const auto file = folder.write("kept.json", R"({"format": "orvo-save", "version": 1, "keys": {"rank": 9}})");
    // Only the path matters here: the test never creates settings.sqlite.
    const auto backup = SaveTransfer::backupFileFor(folder / "settings.sqlite");
    std::string error;
    ASSERT_TRUE(SaveTransfer::importFromFile(file, backup, error)) << error;
    EXPECT_EQ(store().getInt("rank"), 9);
    EXPECT_FALSE(store().hasKey("playerName"));
    EXPECT_EQ(test::readBytes(backup), before);

    // The backup is itself a save: importing it undoes the import.
    ASSERT_TRUE(SaveTransfer::importFromFile(backup, folder / "second.backup.json", error)) << error;
    // The second import got a backup path of its own, so the file being read was not also the one
    // being written.
    EXPECT_EQ(SaveTransfer::exportDocument(store()), before);
}

// Covers both ends of importFromFile(): a source that cannot be used, and a backup that cannot be
// stored. In the second kind the document is valid, so the import has to stop because the old
// state could not be kept.
TEST_F(SaveTransferTest, FilesThatCannotBeReadOrKeptChangeNothing) {
    playSomeWay();
    const std::string before = SaveTransfer::exportDocument(store());
    const auto good = folder.write("kept.json", R"({"format": "orvo-save", "version": 1, "keys": {"rank": 9}})");
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::filesystem::path backup;
        std::string says;
    };
    // The files are created while this array is built, before the loop starts. Writing
    // taken/inside.txt makes a folder called taken, and its path is then given as the backup file.
    // The expected reason is taken from the system's text for EISDIR, so the test does not depend
    // on its wording.
    const Case cases[] = {
        {"missing file", folder / "none.json", folder / "b1.json", (folder / "none.json").string()},
        {"backup folder missing", good, folder / "no" / "such" / "b2.json", "nothing was imported"},
        {"bad document", folder.write("bad.json", "[1, 2"), folder / "b3.json", (folder / "bad.json").string()},
        {"a folder", folder.path(), folder / "b4.json", folder.path().string() + ": not a regular file"},
        // The first failure is the one told: not the clean-up's after it.
        {"backup in the place of a folder", good, folder.write("taken/inside.txt", "x").parent_path(),
         "cannot be put in place (" + std::generic_category().message(EISDIR) + ")"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SaveTransfer::importFromFile(c.file, c.backup, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(SaveTransfer::exportDocument(store()), before) << c.what;
    }
}

// Opening a pipe for reading waits for a writer; the import must not. Should it wait all the same,
// a writer comes after a few seconds, and the import then fails on what it read, not with the
// refusal expected.
TEST_F(SaveTransferTest, APipeIsRefusedWithoutWaitingForAWriter) {
    playSomeWay();
    const std::string before = SaveTransfer::exportDocument(store());
    const auto pipe = folder / "save.fifo";
    // Nothing has the pipe open for writing, so a plain blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << std::strerror(errno);
    std::atomic<bool> done{false};
    std::thread unblock([&] {
        // 300 waits of 10 ms give the import about 3 seconds. Checking done on each round lets the
        // thread end soon after the import returns.
        for (int i = 0; i < 300 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        // With O_NONBLOCK, opening a pipe for writing fails at once if nobody is reading, so this
        // thread cannot get stuck itself. If the import is waiting, the open releases it and the
        // close gives it an end of file.
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    });
    std::string error;
    const bool imported = SaveTransfer::importFromFile(pipe, folder / "backup.json", error);
    // This must come before join(), which would otherwise sit out the whole wait. The checks
    // follow the join because leaving the test with a joinable thread would end the program.
    done = true;
    unblock.join();
    EXPECT_FALSE(imported);
    // The whole text is compared, not searched, so a failure that came only after the pipe was
    // opened and read does not pass.
    EXPECT_EQ(error, pipe.string() + ": not a regular file");
    // The source is refused before a backup is made, so no stray file is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "backup.json"));
    EXPECT_EQ(SaveTransfer::exportDocument(store()), before);
}

TEST_F(SaveTransferTest, ExportWritesTheDocumentToTheFile) {
    playSomeWay();
    std::string error;
    ASSERT_TRUE(SaveTransfer::exportToFile(folder / "out.json", error)) << error;
    EXPECT_EQ(test::readBytes(folder / "out.json"), SaveTransfer::exportDocument(store()));
    // The folder "no" does not exist, and the export is expected to fail with the file's name in
    // the message, not to create the folder.
    EXPECT_FALSE(SaveTransfer::exportToFile(folder / "no" / "out.json", error));
    EXPECT_NE(error.find("out.json"), std::string::npos) << error;
}

} // namespace
} // namespace orvo
