#pragma once
// A writer killed at a chosen moment: for tests that a store keeps what it promised when its
// process dies at any instant.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace orvo::test {

struct KilledWriterRun {
    bool started = false;          // the pipe and the child were made
    bool killed = false;           // the child ended by the kill, not by itself
    std::int32_t lastReported = 0; // the number of the last write it reported (`before` if none)
};

// Runs `write` in a child process. It writes and, after each write that returned, reports its
// number on `report` (::write of one std::int32_t); it may loop for ever. The child is killed with
// SIGKILL when `killAfter` reports have come, so the kill lands anywhere in the next write.
inline KilledWriterRun runKilledWriter(int killAfter, std::int32_t before, const std::function<void(int report)>& write) {
    KilledWriterRun result;
    result.lastReported = before;
    int reports[2];
    if (::pipe(reports) != 0) return result;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(reports[0]);
        ::close(reports[1]);
        return result;
    }
    if (pid == 0) {
        ::close(reports[0]);
        try {
            write(reports[1]);
        } catch (...) {
        }
        ::_exit(1);
    }
    result.started = true;
    ::close(reports[1]);
    std::string bytes;
    int count = 0;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(reports[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        for (; bytes.size() >= sizeof(std::int32_t); bytes.erase(0, sizeof(std::int32_t)), ++count) {
            std::memcpy(&result.lastReported, bytes.data(), sizeof result.lastReported);
            if (count == killAfter) ::kill(pid, SIGKILL);
        }
    }
    ::close(reports[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return result;
}

} // namespace orvo::test
