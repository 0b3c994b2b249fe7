#include "engine/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <memory>

namespace orvo {

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // A connection finds the file in WAL mode only once it has read from it; until then its
    // checkpoints do nothing.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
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
    wake_.notify_one();
    passed_.wait(lock, [&] { return served_ >= ticket || stopping_; });
}

// A passive pass never takes the writer's lock: a save arriving meanwhile goes on appending to the
// log, and the save after a complete pass starts the log over. A pass that fails (a full disk)
// leaves the log as it is, to be copied by a later one or when the file is closed.
void WalCheckpointer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return requested_ || stopping_; });
        if (stopping_) return;
        requested_ = false;
        pending_ = false;
        const std::uint64_t serving = requests_;
        lock.unlock();
        sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
        served_ = serving;
        passed_.notify_all();
    }
}

} // namespace orvo
