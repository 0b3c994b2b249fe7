#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/store/SettingsStore.h"
#include "engine/store/SettingsValues.h"
#include "engine/store/WalCheckpointer.h"

struct sqlite3;
struct sqlite3_stmt;

namespace orvo {

// The store the game saves into: one SQLite file, one row per key.
// While open, the file is locked exclusively, so a second instance of the game on the same
// file gets a StoreError at once instead of two games overwriting each other's progress.
// Every write (or batch of writes) is its own transaction, committed into the write-ahead log when
// the call returns:
// it survives the game being killed; a power cut can only roll back its last moments (a second).
// The log is copied back into the file on a thread of the store's own, never inside a write.
// The values are read from the file once, when it is opened, and kept in memory beside it: a write
// changes them only once the file has it, so reads, answered from memory, never wait on the disk.
class SqliteSettingsStore : public SettingsStore {
public:
    // Opens or creates the file (and its parent folders). Raises StoreError naming the file when
    // it is in use, unreadable, read-only, not a settings database or corrupt; the file is never
    // deleted or replaced.
    explicit SqliteSettingsStore(std::filesystem::path file);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    // Reads never touch the file. A refused write is never reported as success: it is rolled back
    // whole, in the file and in memory, and reported through the store's write failure (see
    // SettingsStore).
    std::int32_t getInt(const std::string& key) const override;
    std::string getString(const std::string& key) const override;
    bool hasKey(const std::string& key) const override;

    const std::filesystem::path& file() const { return file_; }

    // Waits until the log written so far has been copied back into the file (as far as no reader
    // holds it back). Writes never need it; it is for measuring the log and for a quiet moment.
    void waitForCheckpoint();

protected:
    void writeInt(const std::string& key, std::int32_t value) override;
    void writeString(const std::string& key, const std::string& value) override;
    void eraseKey(const std::string& key) override;
    void eraseAll() override;
    void writeBatch(const SettingsBatch& batch) override;

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    // What a call was doing ("save \"rank\" to"), put into words only when it fails: reads and
    // writes build no text on their way.
    struct Action {
        const char* verb;
        const std::string* key = nullptr;
        const char* preposition = "";
        std::string text() const;
    };

    void open();
    void close();
    void requireOpen(const Action& action) const;
    void keepFileInPlace(const Action& action);
    void writeBack(const Action& action);
    void createParentFolders() const;
    void openConnection();
    void holdInstanceLock();
    void startCheckpointer();
    static int onCommit(void* self, sqlite3* db, const char* schema, int logFrames);
    static int waitBriefly(void* unused, int tries);
    void checkContents();
    void useWriteAheadLog();
    void useRollbackJournal();
    void prepareStatements();
    // Every row of the file, as it is on opening.
    SettingsValues readAll() const;
    Statement prepare(const char* sql) const;
    void exec(const char* sql) const;
    std::int64_t queryInt(const char* sql) const;
    std::string queryText(const char* sql) const;
    void bindKey(sqlite3_stmt* statement, const std::string& key) const;
    void runWrite(sqlite3_stmt* statement, const Action& action) const;
    void rollBackOpenTransaction() const;
    // One write, committed with the transaction it is in (of its own when none is open).
    void putInt(const std::string& key, std::int32_t value);
    void putString(const std::string& key, const std::string& value);
    void removeKey(const std::string& key);
    [[noreturn]] void failOpen(const std::string& problem) const;
    [[noreturn]] void failOpen(int code) const;
    [[noreturn]] void failOn(const Action& action, int code) const;
    [[noreturn]] void failOn(const Action& action, const std::string& why) const;

    struct FileId {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
    };

    // An flock on the file, held from before its contents are read until every connection is
    // closed (closing it earlier would drop SQLite's own locks on the file with it).
    class InstanceLock {
    public:
        InstanceLock() = default;
        InstanceLock(const InstanceLock&) = delete;
        InstanceLock& operator=(const InstanceLock&) = delete;
        ~InstanceLock() { release(); }
        // False when another store, in this process or another, holds the file.
        bool take(const std::filesystem::path& file, FileId& id);
        void release();

    private:
        int fd_ = -1;
        FileId id_;
    };

    std::filesystem::path file_;
    FileId fileId_;  // of the file opened, to notice when it is removed or replaced
    InstanceLock lock_;
    std::unique_ptr<sqlite3, CloseDatabase> db_;
    Statement upsert_;
    Statement deleteKey_;
    Statement deleteAll_;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    SettingsValues values_;  // what the file holds, as its last committed write left it
};

} // namespace orvo
