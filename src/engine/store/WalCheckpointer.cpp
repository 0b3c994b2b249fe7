#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>
#include <unistd.h>

#include <memory>
#include <string>

namespace orvo {
namespace {
// Without a caller waiting, the log is started over only after this long without a commit: its
// fsync holds the write lock, and saves come in bursts a player action apart.
constexpr std::chrono::milliseconds kQuietBeforeStartingOver{50};
// A commit is in the kernel at once but on the disk only after a pass's fsync: a pass follows any
// commit within this long, so a power cut takes at most the last moments of play.
constexpr std::chrono::milliseconds kLongestUnsynced{1000};
// How long a pass that holds the writers off waits for a save or a read under way to end, in steps
// short enough to find the moment between two saves that come back to back.
constexpr int kWaitForOthersUs = 200000;
constexpr int kWaitStepUs = 20;

int waitForOthers(void*, int tries) {
    if (tries * kWaitStepUs >= kWaitForOthersUs) return 0;
    ::usleep(kWaitStepUs);
    return 1;
}
} // namespace

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // A connection finds the file in WAL mode only once it has read from it; until then its
    // checkpoints do nothing.
    // The log restarts on whichever connection writes first after a pass, often this one: the size
    // limit must be set here as well. Its own commits (startLogOver) need no fsync of their own.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, kLogSizeLimit, nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_handler(db, &waitForOthers, nullptr);
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db));
}

WalCheckpointer::WalCheckpointer(sqlite3* db) : db_(db), thread_([this] { run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(db_);
}

void WalCheckpointer::noteCommit(int logFrames) {
    commits_.fetch_add(1, std::memory_order_relaxed);
    if (logFrames < kRestartFrames || overLimit_.exchange(true)) return;
    // Ends a pass's wait for a pause that is not coming.
    { std::lock_guard lock(mutex_); }
    wake_.notify_all();
}

void WalCheckpointer::request() {
    if (pending_.exchange(true)) return;
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
        ++requests_;
    }
    wake_.notify_one();
}

void WalCheckpointer::waitForPass() {
    std::unique_lock lock(mutex_);
    requested_ = true;
    const std::uint64_t ticket = ++requests_;
    ++waiters_;
    wake_.notify_one();
    passed_.wait(lock, [&] { return served_ >= ticket || stopping_; });
    --waiters_;
}

// A passive pass never takes the writer's lock: a save arriving meanwhile goes on appending to the
// log. After a complete pass this thread starts the log over itself. A pass that fails (a full
// disk) leaves the log as it is, to be copied by a later one or when the file is closed.
void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    // Counted from the connection's start, not from when this thread first runs: a save made before
    // the thread was scheduled must still get its pass.
    std::uint64_t commitsCopied = 0;
    for (;;) {
        const bool asked = wake_.wait_for(lock, kLongestUnsynced, [&] { return requested_ || stopping_; });
        if (stopping_) return;
        const std::uint64_t commits = commits_.load(std::memory_order_relaxed);
        if (!asked && commits == commitsCopied) continue;
        requested_ = false;
        pending_ = false;
        const std::uint64_t serving = requests_;
        const bool waitedFor = waiters_ > 0;
        lock.unlock();
        pass(waitedFor);
        commitsCopied = commits;
        lock.lock();
        served_ = serving;
        passed_.notify_all();
    }
}

void WalCheckpointer::pass(bool waitedFor) {
    int logFrames = 0, copied = 0;
    const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied);
    if (rc != SQLITE_OK || logFrames <= 0) return;
    if (logFrames >= kRestartFrames || overLimit_) restartLogNow();
    else if (copied == logFrames && (waitedFor || quietFor(kQuietBeforeStartingOver))) startLogOver();
    else if (overLimit_) restartLogNow();  // the pause was cut short by the log passing its limit
}

// True when no commit came during the pause; a caller starting to wait, the log passing its limit
// or the store closing ends it.
bool WalCheckpointer::quietFor(std::chrono::milliseconds pause) {
    const std::uint64_t seen = commits_.load(std::memory_order_relaxed);
    std::unique_lock lock(mutex_);
    wake_.wait_for(lock, pause, [&] { return stopping_ || waiters_ > 0 || overLimit_; });
    return !stopping_ && commits_.load(std::memory_order_relaxed) == seen;
}

// The passive pass has just copied nearly all of the log; what came since is copied with the
// writers held off, then the log starts over. A save or a read that does not end in time leaves
// it to the next pass.
void WalCheckpointer::restartLogNow() {
    overLimit_ = false;
    if (sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK)
        startLogOver();
}

// The first commit into a log that starts over fsyncs the log's new header; made here, that fsync is
// not paid by the game's next save. The commit rewrites the file's user version with its own value,
// so nothing a reader sees changes. A save that holds the write lock just then is waited for
// briefly; one that holds it longer leaves the start to the next pass.
void WalCheckpointer::startLogOver() {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    sqlite3_stmt* read = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read, nullptr);
    const bool known = rc == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW;
    const std::string rewrite = "PRAGMA user_version = " + std::to_string(known ? sqlite3_column_int(read, 0) : 0);
    sqlite3_finalize(read);
    rc = known ? sqlite3_exec(db_, rewrite.c_str(), nullptr, nullptr, nullptr) : SQLITE_ERROR;
    if (rc != SQLITE_OK || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace orvo
