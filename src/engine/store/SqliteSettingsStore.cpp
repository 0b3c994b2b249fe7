#include "engine/store/SqliteSettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <set>
#include <system_error>
#include <utility>

#include "engine/store/PersistentFiles.h"

namespace orvo {
namespace {

// Marks the file as ours in the SQLite header ("ORVO"), so another program's database is refused
// rather than written into.
constexpr std::int32_t kApplicationId = 0x4F52564F;
constexpr std::int32_t kSchemaVersion = 1;

// Long enough to ride out the store's own background commit (an fsync), short enough not to look
// hung. Waited in steps of kBusyStepUs, not SQLite's default of a millisecond and more.
constexpr int kBusyTimeoutMs = 300;
constexpr int kBusyStepUs = 50;

// A commit past this many log pages asks the background thread for a checkpoint; the log file is
// cut back to kLogSizeLimit whenever it starts over.
constexpr int kCheckpointFrames = WalCheckpointer::kCheckpointFrames;
constexpr const char* kLogSizeLimit = WalCheckpointer::kLogSizeLimit;

constexpr const char* kInUse = "it is in use by another running instance of the game";

// Files held by stores of this process: a second flock from the same process would succeed on
// some systems, and closing its descriptor would drop the first store's locks.
std::set<std::pair<std::uint64_t, std::uint64_t>>& heldFiles() {
    static std::set<std::pair<std::uint64_t, std::uint64_t>> held;
    return held;
}

constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE settings ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind TEXT NOT NULL CHECK (kind IN ('int', 'text')),"
    "  value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA application_id = 1330796111;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1330796111);

std::string systemError(sqlite3* db) {
    int err = db ? sqlite3_system_errno(db) : 0;
    return err ? std::generic_category().message(err) : std::string{};
}

// A reason a player can act on, in place of SQLite's terse codes.
std::string reason(sqlite3* db, int code) {
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kInUse;
    case SQLITE_NOTADB:
        return "it is not a database";
    case SQLITE_CORRUPT:
        return "it is corrupt";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
        return "it is read-only";
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_IOERR: {
        std::string detail = systemError(db);
        std::string what = (code & 0xff) == SQLITE_IOERR ? "the disk refused to read or write it"
                                                         : "it cannot be opened";
        return detail.empty() ? what : what + " (" + detail + ")";
    }
    default:
        return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

// Kept statements are reset after every use so that none holds a read open between calls.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};


} // namespace

std::string SqliteSettingsStore::Action::text() const {
    if (!key) return verb;
    return std::string(verb) + " \"" + *key + "\" " + preposition;
}

void SqliteSettingsStore::CloseDatabase::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteSettingsStore::FinalizeStatement::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

SqliteSettingsStore::SqliteSettingsStore(std::filesystem::path file) : file_(std::move(file)) {
#ifdef SIGXFSZ
    // Under a file-size limit the write that crosses it would end the game with SIGXFSZ; ignored,
    // that write fails with EFBIG and is reported like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    open();
}

SqliteSettingsStore::~SqliteSettingsStore() = default;

void SqliteSettingsStore::open() {
    createParentFolders();
    openConnection();
    holdInstanceLock();
    checkContents();
#ifdef __EMSCRIPTEN__
    useRollbackJournal();
    prepareStatements();
#else
    useWriteAheadLog();
    prepareStatements();
#endif
    values_ = readAll();
#ifndef __EMSCRIPTEN__
    startCheckpointer();
#endif
}

// The checkpointer's connection goes first and the lock last: whichever connection closes last
// copies what is left of the log back and removes it.
void SqliteSettingsStore::close() {
    checkpointer_.reset();
    upsert_.reset();
    deleteKey_.reset();
    deleteAll_.reset();
    db_.reset();
    lock_.release();
}

bool SqliteSettingsStore::InstanceLock::take(const std::filesystem::path& file, FileId& id) {
    release();
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    const FileId opened{st.st_dev, st.st_ino};
    if (heldFiles().count({opened.device, opened.inode}) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    heldFiles().insert({opened.device, opened.inode});
    fd_ = fd;
    id_ = id = opened;
    return true;
}

void SqliteSettingsStore::InstanceLock::release() {
    if (fd_ < 0) return;
    heldFiles().erase({id_.device, id_.inode});
    ::close(fd_);  // the flock goes with it
    fd_ = -1;
}

void SqliteSettingsStore::waitForCheckpoint() {
    if (checkpointer_) checkpointer_->waitForPass();
}

void SqliteSettingsStore::requireOpen(const Action& action) const {
    if (!db_) failOn(action, "it was removed and could not be opened again; restart the game");
}

// A save file removed while the game runs (its folder wiped, a clean-up tool) would take every
// later write with it: the connection still writes, but into a file no one can open again. It is
// written back whole first. A different file in its place is left alone and the write refused.
void SqliteSettingsStore::keepFileInPlace(const Action& action) {
    requireOpen(action);
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0) {
        if (st.st_dev == fileId_.device && st.st_ino == fileId_.inode) return;
        failOn(action, "another file has taken its place");
    }
    writeBack(action);
}

namespace {
bool syncToDisk(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
} // namespace

void SqliteSettingsStore::writeBack(const Action& action) {
    const std::string lost = "it was removed and cannot be written again";
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) failOn(action, lost + " (its folder cannot be created: " + ec.message() + ")");
    // Copied beside it and moved in at once, so no half-written file is ever found under its name.
    const std::filesystem::path copy = file_.string() + ".restoring";
    std::filesystem::remove(copy, ec);
    char* sql = sqlite3_mprintf("VACUUM INTO %Q", copy.c_str());
    const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
    sqlite3_free(sql);
    if (rc != SQLITE_OK || !syncToDisk(copy, O_RDONLY)) {
        const std::string why =
            rc != SQLITE_OK ? reason(db_.get(), rc) : std::string("the copy did not reach the disk");
        std::filesystem::remove(copy, ec);
        failOn(action, lost + " (" + why + ")");
    }
    std::filesystem::rename(copy, file_, ec);
    if (ec) {
        std::filesystem::remove(copy, ec);
        failOn(action, lost + " (" + ec.message() + ")");
    }
    if (file_.has_parent_path()) syncToDisk(file_.parent_path(), O_RDONLY | O_DIRECTORY);
    // The old connection goes before the new one opens: its write-ahead log may still lie beside
    // the path, and the new file must not take it for its own. Everything in it is in the copy.
    close();
    std::filesystem::remove(file_.string() + "-wal", ec);
    std::filesystem::remove(file_.string() + "-shm", ec);
    try {
        open();
    } catch (const StoreError&) {
        close();  // left closed, every later call says so, rather than half open
        throw;
    }
}

void SqliteSettingsStore::createParentFolders() const {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    if (ec) failOpen("its folder cannot be created (" + ec.message() + ")");
    auto status = std::filesystem::status(file_, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        failOpen("it is not a regular file");
}

void SqliteSettingsStore::openConnection() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file_.c_str(), &raw,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) failOpen(rc);
    // SQLite falls back to read-only for a write-protected file; the game could not save there.
    if (sqlite3_db_readonly(raw, "main") == 1) failOpen("it is read-only");
    sqlite3_busy_handler(raw, &SqliteSettingsStore::waitBriefly, nullptr);
}

// Taken before anything is read, so a second instance is turned away before it can write.
void SqliteSettingsStore::holdInstanceLock() {
    if (!ownsPersistentFiles() || !lock_.take(file_, fileId_)) failOpen(kInUse);
}

// Commits past kCheckpointFrames hand the copy-back to the background thread. Without one (its
// connection could not be opened) SQLite checkpoints inside the commit, as it does by default.
void SqliteSettingsStore::startCheckpointer() {
    checkpointer_ = WalCheckpointer::start(file_);
    if (checkpointer_) sqlite3_wal_hook(db_.get(), &SqliteSettingsStore::onCommit, this);
    else sqlite3_wal_autocheckpoint(db_.get(), kCheckpointFrames);
}

int SqliteSettingsStore::waitBriefly(void*, int tries) {
    if (tries * kBusyStepUs >= kBusyTimeoutMs * 1000) return 0;
    ::usleep(kBusyStepUs);
    return 1;
}

int SqliteSettingsStore::onCommit(void* self, sqlite3*, const char*, int logFrames) {
    auto* store = static_cast<SqliteSettingsStore*>(self);
    if (!store->checkpointer_) return SQLITE_OK;
    store->checkpointer_->noteCommit(logFrames);
    if (logFrames >= kCheckpointFrames) store->checkpointer_->request();
    return SQLITE_OK;
}

// Everything here only reads, so a file that is refused is left exactly as it was.
void SqliteSettingsStore::checkContents() {
    const std::string verdict = queryText("PRAGMA quick_check(1)");
    if (verdict != "ok") failOpen("it is corrupt (" + verdict + ")");

    std::int64_t applicationId = queryInt("PRAGMA application_id");
    std::int64_t objects = queryInt("SELECT count(*) FROM sqlite_schema");
    bool fresh = applicationId == 0 && objects == 0;
    if (!fresh && applicationId != kApplicationId) failOpen("it is not an ORVO settings file");
    if (!fresh && queryInt("PRAGMA user_version") > kSchemaVersion)
        failOpen("it was saved by a newer version of the game");
    if (fresh) {
        char* message = nullptr;
        int rc = sqlite3_exec(db_.get(), kCreateSchema, nullptr, nullptr, &message);
        sqlite3_free(message);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            failOpen(rc);
        }
    }
}

// WAL makes each commit one append. With synchronous=NORMAL the append is in the kernel when the
// call returns, so it survives the game being killed; only the checkpoint fsyncs, and a power cut
// can roll back the commits since the last one but never corrupt the file.
void SqliteSettingsStore::useWriteAheadLog() {
    const std::string journal = queryText("PRAGMA journal_mode = WAL");
    if (journal != "wal") failOpen("its journal cannot be switched to WAL (got " + journal + ")");
    exec("PRAGMA synchronous = NORMAL");
    exec(kLogSizeLimit);
}

// In the browser the file lives in the page's memory, with no shared memory for a log's index and
// no thread to copy a log back; a rollback journal commits in place, and every commit is copied to
// the browser's storage after it.
void SqliteSettingsStore::useRollbackJournal() {
    const std::string journal = queryText("PRAGMA journal_mode = DELETE");
    if (journal != "delete") failOpen("its journal cannot be switched to a rollback journal (got " + journal + ")");
}

void SqliteSettingsStore::prepareStatements() {
    upsert_ = prepare("INSERT INTO settings (key, kind, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    deleteKey_ = prepare("DELETE FROM settings WHERE key = ?1");
    deleteAll_ = prepare("DELETE FROM settings");
}

SettingsValues SqliteSettingsStore::readAll() const {
    SettingsValues values;
    Statement statement = prepare("SELECT key, kind, value FROM settings");
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.get();
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        if (!key || !kind) failOpen(sqlite3_errcode(db_.get()));
        std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        if (std::strcmp(kind, "int") == 0) {
            values.set(name, sqlite3_column_int(row, 2));
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
        if (!text) failOpen(sqlite3_errcode(db_.get()));
        values.set(name, std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
    }
    if (rc != SQLITE_DONE) failOpen(rc);
    return values;
}

SqliteSettingsStore::Statement SqliteSettingsStore::prepare(const char* sql) const {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) failOpen(rc);
    return statement;
}

void SqliteSettingsStore::exec(const char* sql) const {
    Statement statement = prepare(sql);
    int rc;
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) failOpen(rc);
}

std::int64_t SqliteSettingsStore::queryInt(const char* sql) const {
    Statement statement = prepare(sql);
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) failOpen(rc);
    return sqlite3_column_int64(statement.get(), 0);
}

std::string SqliteSettingsStore::queryText(const char* sql) const {
    Statement statement = prepare(sql);
    int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) failOpen(rc);
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void SqliteSettingsStore::bindKey(sqlite3_stmt* statement, const std::string& key) const {
    int rc = sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) failOn(Action{"use key", &key, "in"}, rc);
}

void SqliteSettingsStore::runWrite(sqlite3_stmt* statement, const Action& action) const {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return;
    const std::string why = reason(db_.get(), rc);  // before the roll-back clears the system error
    // SQLite rolls most failed statements back by itself but may leave the transaction open
    // after an I/O error; closing it here keeps every key at its last saved value and lets the
    // next write start clean. Inside a batch this rolls back the whole batch.
    sqlite3_reset(statement);
    rollBackOpenTransaction();
    failOn(action, why);
}

void SqliteSettingsStore::rollBackOpenTransaction() const {
    if (!sqlite3_get_autocommit(db_.get())) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteSettingsStore::putInt(const std::string& key, std::int32_t value) {
    sqlite3_stmt* s = upsert_.get();
    ResetOnExit reset{s};
    bindKey(s, key);
    sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(s, 3, value);
    runWrite(s, Action{"save", &key, "to"});
}

void SqliteSettingsStore::putString(const std::string& key, const std::string& value) {
    sqlite3_stmt* s = upsert_.get();
    ResetOnExit reset{s};
    bindKey(s, key);
    sqlite3_bind_text(s, 2, "text", -1, SQLITE_STATIC);
    int rc = sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK) failOn(Action{"save", &key, "to"}, rc);
    runWrite(s, Action{"save", &key, "to"});
}

void SqliteSettingsStore::removeKey(const std::string& key) {
    sqlite3_stmt* s = deleteKey_.get();
    ResetOnExit reset{s};
    bindKey(s, key);
    runWrite(s, Action{"delete", &key, "from"});
}

std::int32_t SqliteSettingsStore::getInt(const std::string& key) const { return values_.getInt(key); }
std::string SqliteSettingsStore::getString(const std::string& key) const { return values_.getString(key); }
bool SqliteSettingsStore::hasKey(const std::string& key) const { return values_.has(key); }

void SqliteSettingsStore::writeInt(const std::string& key, std::int32_t value) {
    keepFileInPlace(Action{"save", &key, "to"});
    putInt(key, value);
    persistWrittenFiles();
    values_.set(key, value);
}

void SqliteSettingsStore::writeString(const std::string& key, const std::string& value) {
    keepFileInPlace(Action{"save", &key, "to"});
    putString(key, value);
    persistWrittenFiles();
    values_.set(key, value);
}

void SqliteSettingsStore::eraseKey(const std::string& key) {
    keepFileInPlace(Action{"delete", &key, "from"});
    removeKey(key);
    persistWrittenFiles();
    values_.erase(key);
}

void SqliteSettingsStore::eraseAll() {
    keepFileInPlace(Action{"clear"});
    sqlite3_stmt* s = deleteAll_.get();
    ResetOnExit reset{s};
    runWrite(s, Action{"clear"});
    persistWrittenFiles();
    values_.clear();
}

// One transaction: its commit is one append to the log like a single write's, so a kill before
// it leaves none of the batch and after it all.
void SqliteSettingsStore::writeBatch(const SettingsBatch& batch) {
    const Action action{"save several settings together to"};
    keepFileInPlace(action);
    if (batch.empty()) return;
    if (const int rc = sqlite3_exec(db_.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        failOn(action, rc);
    try {
        for (const SettingsBatch::Write& w : batch.writes()) {
            if (const auto* n = std::get_if<std::int32_t>(&w.value)) putInt(w.key, *n);
            else if (const auto* text = std::get_if<std::string>(&w.value)) putString(w.key, *text);
            else removeKey(w.key);
        }
    } catch (...) {
        rollBackOpenTransaction();
        throw;
    }
    if (const int rc = sqlite3_exec(db_.get(), "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        const std::string why = reason(db_.get(), rc);
        rollBackOpenTransaction();
        failOn(action, why);
    }
    persistWrittenFiles();
    values_.apply(batch);
}

void SqliteSettingsStore::failOpen(const std::string& problem) const {
    throw StoreError("cannot open settings file \"" + file_.string() + "\": " + problem, problem);
}

void SqliteSettingsStore::failOpen(int code) const { failOpen(reason(db_.get(), code)); }

void SqliteSettingsStore::failOn(const Action& action, int code) const { failOn(action, reason(db_.get(), code)); }

void SqliteSettingsStore::failOn(const Action& action, const std::string& why) const {
    throw StoreError("cannot " + action.text() + " settings file \"" + file_.string() + "\": " + why, why);
}

} // namespace orvo
