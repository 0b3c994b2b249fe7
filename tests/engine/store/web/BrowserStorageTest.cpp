// The save in the browser: the page's storage decides whether this tab may open it, and every
// committed write is handed to the page to copy into the browser's storage.
#include <gtest/gtest.h>

#include <emscripten/emscripten.h>

#include <functional>

#include "engine/store/SqliteSettingsStore.h"
#include "support/TestSupport.h"

// A stand-in for web/storage.js that counts the copies asked for.
EM_JS(void, install_counting_storage, (), {
    Module.orvoStorage = {owned: true, flushes: 0, flush: function() { this.flushes += 1; }};
});
EM_JS(void, remove_storage, (), { delete Module.orvoStorage; });
// The !! turns the C int into a real JavaScript boolean.
EM_JS(void, set_storage_owned, (int owned), { Module.orvoStorage.owned = !!owned; });
EM_JS(int, storage_flushes, (), { return Module.orvoStorage.flushes; });

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// The page object is installed before a test body opens a store and deleted after the body's local
// stores have closed, so a store never outlives it.
class BrowserStorage : public ::testing::Test {
protected:
    test::TempFolder folder{"orvo-browser-store"};
    fs::path file = folder / "settings.sqlite";

    void SetUp() override { install_counting_storage(); }
    void TearDown() override { remove_storage(); }
    static int flushes() { return storage_flushes(); }
};

TEST_F(BrowserStorage, EveryCommittedWriteIsCopiedOnce) {
    SqliteSettingsStore store(file);
    // Counted after opening, so copies asked for by the open itself do not disturb the sums below.
    const int atOpen = flushes();
    struct Write {
        const char* what;
        std::function<bool()> run;
    };
    // The order matters: deleteKey removes the rank that setInt stored, and deleteAll still finds
    // playerName, so both deletes have something to remove.
    const Write writes[] = {{"setInt", [&] { return store.setInt("rank", 3); }},
                            {"setString", [&] { return store.setString("playerName", "Ann"); }},
                            {"deleteKey", [&] { return store.deleteKey("rank"); }},
                            {"deleteAll", [&] { return store.deleteAll(); }}};
    int expected = atOpen;
    for (const Write& w : writes) {
        ASSERT_TRUE(w.run()) << w.what;
        // Exactly one more copy for each write: with 1 at open, the four writes must give 2, 3, 4
        // and 5.
        EXPECT_EQ(flushes(), ++expected) << w.what;
    }
    EXPECT_EQ(store.getInt("rank"), 0);
    store.getString("playerName");
    EXPECT_EQ(flushes(), expected) << "reads copy nothing";
}

TEST_F(BrowserStorage, CommitsInPlaceWithoutAWriteAheadLog) {
    {
        SqliteSettingsStore store(file);
        ASSERT_TRUE(store.setInt("rank", 7));
        // Looked for while the store is still open, because SQLite normally deletes its -wal file
        // when the last connection closes. The inner scope then closes the store, so the 7 below
        // must come from the file.
        EXPECT_FALSE(fs::exists(file.string() + "-wal"));
        EXPECT_FALSE(fs::exists(file.string() + "-journal")) << "the journal is gone once the write returns";
    }
    SqliteSettingsStore again(file);
    EXPECT_EQ(again.getInt("rank"), 7);
}

// The temporary store is destroyed at the end of its statement. The refusal that follows therefore
// comes from the owned flag, not from a connection still open in this test.
TEST_F(BrowserStorage, ASecondTabIsRefusedAsASecondInstanceIs) {
    { SqliteSettingsStore(file).setInt("rank", 2); }
    set_storage_owned(0);
    try {
        SqliteSettingsStore store(file);
        FAIL() << "opened while another tab holds the storage";
    } catch (const StoreError& e) {
        EXPECT_EQ(e.reason(), "it is in use by another running instance of the game");
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    set_storage_owned(1);
    EXPECT_EQ(SqliteSettingsStore(file).getInt("rank"), 2) << "the refused tab left the save as it was";
}

} // namespace
