#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <stdexcept>
#include <string>

namespace orvo::test {

// Runs `body` in a forked child process. The text it returns comes back through a pipe; a child
// that dies (or kills itself) before returning reports nothing. Only _exit() leaves the child, so
// no test machinery runs twice.
struct ChildOutcome {
    int status = 0;
    std::string report;

    bool exitedCleanly() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
    bool killedBy(int signal) const { return WIFSIGNALED(status) && WTERMSIG(status) == signal; }
};

inline void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

inline std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

inline ChildOutcome runInChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::close(fds[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("child threw: ") + e.what();
        }
        writeAll(fds[1], report);
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildOutcome outcome;
    outcome.report = readAll(fds[0]);
    ::close(fds[0]);
    while (::waitpid(pid, &outcome.status, 0) < 0 && errno == EINTR) {
    }
    return outcome;
}

} // namespace orvo::test
