#include "app/orvo-sim/Workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace orvo::sim {
namespace {

struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::string pending;  // bytes after the last whole line
    bool open = true;
};

std::uint32_t seedAt(std::uint32_t first, std::int64_t index) {
    return first + static_cast<std::uint32_t>(static_cast<std::uint64_t>(index) & 0xffffffffu);
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string exitText(int status);

// One run in a copy of the prepared battle: the copy sends its record and ends, so the worker's
// battle stays as loaded for the next run. A copy that dies is reported as the run's fault.
bool playCopy(PreparedBattle& battle, const SimOptions& o, std::uint32_t seed, int fd) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const RunRecord r = battle.play(o.policy, o.policySettings, seed);
        _exit(writeAll(fd, toLine(r) + "\n") ? 0 : 3);
    }
    RunRecord failed;
    failed.seed = seed;
    failed.job = o.setup.job;
    if (pid < 0) {
        failed.fault = "seed " + std::to_string(seed) + ": no process for the run (" + std::strerror(errno) + ")";
        return writeAll(fd, toLine(failed) + "\n");
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    failed.fault = "seed " + std::to_string(seed) + ": the run " + exitText(status);
    return writeAll(fd, toLine(failed) + "\n");
}

// A worker: every index i with i % workers == w, a line each.
[[noreturn]] void workerMain(const SimOptions& o, std::uint32_t first, std::int64_t count, int w, int workers, int fd) {
    {
        PreparedBattle battle(o.setup, o.run);
        for (std::int64_t i = w; i < count; i += workers)
            if (!playCopy(battle, o, seedAt(first, i), fd)) _exit(3);
    }
    ::close(fd);
    std::fflush(nullptr);
    _exit(0);
}

std::string exitText(int status) {
    if (WIFSIGNALED(status)) return std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                    strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
    return "ended";
}

} // namespace

std::vector<RunRecord> runMany(const SimOptions& o, std::uint32_t first, std::int64_t count, int workers,
                               std::string& error) {
    std::vector<RunRecord> records;
    workers = static_cast<int>(std::clamp<std::int64_t>(workers, 1, std::max<std::int64_t>(count, 1)));
    if (count == 1) {
        records.push_back(runBattle(o.setup, o.policy, o.policySettings, first, o.run));
        return records;
    }
    std::fflush(nullptr);
    std::vector<Worker> pool(static_cast<std::size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = std::string("no pipe for a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (int v = 0; v < w; ++v) ::close(pool[static_cast<std::size_t>(v)].fd);
            workerMain(o, first, count, w, workers, fds[1]);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            error = std::string("no worker process: ") + std::strerror(errno);
            break;
        }
        pool[static_cast<std::size_t>(w)] = {pid, fds[0], {}, true};
    }
    // Read every pipe as it fills, so that no worker waits on a full pipe.
    for (;;) {
        std::vector<pollfd> watch;
        std::vector<Worker*> owners;
        for (Worker& w : pool)
            if (w.open && w.fd >= 0) {
                watch.push_back({w.fd, POLLIN, 0});
                owners.push_back(&w);
            }
        if (watch.empty()) break;
        if (::poll(watch.data(), watch.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the workers: ") + std::strerror(errno);
            break;
        }
        for (std::size_t k = 0; k < watch.size(); ++k) {
            if (!(watch[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[k];
            char buffer[1 << 16];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                w.open = false;
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t nl; (nl = w.pending.find('\n', start)) != std::string::npos; start = nl + 1) {
                std::string lineError;
                auto r = fromLine(w.pending.substr(start, nl - start), lineError);
                if (r) records.push_back(std::move(*r));
                else if (error.empty()) error = "a worker sent " + lineError;
            }
            w.pending.erase(0, start);
        }
    }
    for (std::size_t i = 0; i < pool.size(); ++i) {
        Worker& w = pool[i];
        if (w.fd >= 0) ::close(w.fd);
        if (w.pid <= 0) continue;
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && error.empty())
            error = "worker " + std::to_string(i + 1) + " " + exitText(status);
    }
    // Back in seed order: index = seed - first, modulo 2^32.
    std::sort(records.begin(), records.end(), [first](const RunRecord& a, const RunRecord& b) {
        return static_cast<std::uint32_t>(a.seed - first) < static_cast<std::uint32_t>(b.seed - first);
    });
    return records;
}

} // namespace orvo::sim

namespace orvo::sim {
namespace {

[[noreturn]] void jobWorkerMain(const std::vector<std::int64_t>& jobs, int w, int workers,
                                const std::function<std::string(std::int64_t)>& work,
                                const std::function<std::string(std::int64_t, const std::string&)>& failed, int fd) {
    for (std::size_t i = static_cast<std::size_t>(w); i < jobs.size(); i += static_cast<std::size_t>(workers)) {
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) _exit(writeAll(fd, work(jobs[i])) ? 0 : 3);
        if (pid < 0) {
            if (!writeAll(fd, failed(jobs[i], std::string("no process (") + std::strerror(errno) + ")"))) _exit(3);
            continue;
        }
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) continue;
        if (!writeAll(fd, failed(jobs[i], exitText(status)))) _exit(3);
    }
    ::close(fd);
    _exit(0);
}

} // namespace

std::vector<std::string> linesFromWorkers(const std::vector<std::int64_t>& jobs, int workers,
                                          const std::function<std::string(std::int64_t)>& work,
                                          const std::function<std::string(std::int64_t, const std::string&)>& failed,
                                          std::string& error) {
    std::vector<std::string> lines;
    if (jobs.empty()) return lines;
    workers = static_cast<int>(std::clamp<std::int64_t>(workers, 1, static_cast<std::int64_t>(jobs.size())));
    std::fflush(nullptr);
    std::vector<Worker> pool(static_cast<std::size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            error = std::string("no pipe for a worker: ") + std::strerror(errno);
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            for (int v = 0; v < w; ++v) ::close(pool[static_cast<std::size_t>(v)].fd);
            jobWorkerMain(jobs, w, workers, work, failed, fds[1]);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            error = std::string("no worker process: ") + std::strerror(errno);
            break;
        }
        pool[static_cast<std::size_t>(w)] = {pid, fds[0], {}, true};
    }
    for (;;) {
        std::vector<pollfd> watch;
        std::vector<Worker*> owners;
        for (Worker& w : pool)
            if (w.open && w.fd >= 0) {
                watch.push_back({w.fd, POLLIN, 0});
                owners.push_back(&w);
            }
        if (watch.empty()) break;
        if (::poll(watch.data(), watch.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the workers: ") + std::strerror(errno);
            break;
        }
        for (std::size_t k = 0; k < watch.size(); ++k) {
            if (!(watch[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = *owners[k];
            char buffer[1 << 16];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                w.open = false;
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t start = 0;
            for (std::size_t nl; (nl = w.pending.find('\n', start)) != std::string::npos; start = nl + 1)
                lines.push_back(w.pending.substr(start, nl - start));
            w.pending.erase(0, start);
        }
    }
    for (std::size_t i = 0; i < pool.size(); ++i) {
        Worker& w = pool[i];
        if (w.fd >= 0) ::close(w.fd);
        if (w.pid <= 0) continue;
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        if ((!WIFEXITED(status) || WEXITSTATUS(status) != 0) && error.empty())
            error = "worker " + std::to_string(i + 1) + " " + exitText(status);
    }
    return lines;
}

} // namespace orvo::sim
