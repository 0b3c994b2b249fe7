#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace orvo {

// Copies a database's write-ahead log back into the file over a connection and a thread of its
// own, so that the fsyncs of a checkpoint never hold up a save on the game thread. Only its own
// thread touches its connection.
//
// The log starts over after a pause in the saves; saves that never pause would make it grow
// without end, so one past kRestartFrames is copied back with the writers held off for the few
// pages the last pass left, and started over at once.
class WalCheckpointer {
public:
    // Log pages after which a commit asks for a pass (1 MiB of 4 KiB pages).
    static constexpr int kCheckpointFrames = 256;
    // Log pages past which the log starts over without waiting for a pause (2 MiB).
    static constexpr int kRestartFrames = 512;
    // The size the log file is cut back to whenever it starts over, on every connection.
    static constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit = 4194304";

    // Null when the second connection cannot be opened; the caller then checkpoints inline.
    static std::unique_ptr<WalCheckpointer> start(const std::filesystem::path& file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a pass; never waits for one, and wakes the thread only when no pass is pending yet.
    void request();
    // Every commit on the store's connection with the log's length after it, so that the log is
    // started over in a pause, or at once when it has grown past kRestartFrames.
    void noteCommit(int logFrames);
    // Asks for a pass and waits until one that began after the call has finished.
    void waitForPass();

private:
    explicit WalCheckpointer(sqlite3* db);
    void run();
    void pass(bool waitedFor);
    bool quietFor(std::chrono::milliseconds pause);
    void restartLogNow();
    void startLogOver();

    sqlite3* db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable passed_;
    std::atomic<bool> pending_{false};  // a pass is asked for and has not begun
    bool requested_ = false;
    bool stopping_ = false;
    std::atomic<std::uint64_t> commits_{0};
    std::atomic<bool> overLimit_{false};  // the log has passed kRestartFrames since the last pass
    std::uint64_t requests_ = 0;
    std::uint64_t served_ = 0;
    int waiters_ = 0;  // callers inside waitForPass
    std::thread thread_;
};

} // namespace orvo
