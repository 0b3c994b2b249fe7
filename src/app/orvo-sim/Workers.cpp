#include "app/orvo-sim/Workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "app/orvo-sim/Simulator.h"

namespace orvo::sim {
namespace {

// The line a worker writes after each job's text: the parent keeps a job's lines only once it
// has seen this, so a job cut short by its worker's death leaves nothing half written.
constexpr std::string_view kJobEnd = "\x1f";

// Wraps modulo 2^32: first 4294967295 with index 1 gives seed 0.
std::uint32_t seedAt(std::uint32_t first, std::int64_t index) {
    return first + static_cast<std::uint32_t>(static_cast<std::uint64_t>(index) & 0xffffffffu);
}

// A pipe may take only part of the bytes, so writing goes on from where the last call stopped. An
// interrupted call is repeated; any other failure gives false.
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

std::string exitText(int status) {
    if (WIFSIGNALED(status)) return std::string("ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                                    strsignal(WTERMSIG(status)) + ")";
    if (WIFEXITED(status)) return "ended with status " + std::to_string(WEXITSTATUS(status));
    return "ended";
}

using Work = std::function<std::string(std::int64_t)>;
using Failed = std::function<std::string(std::int64_t, const std::string&)>;

// One worker process and what the parent knows of it.
struct Worker {
    pid_t pid = -1;
    int fd = -1;
    std::vector<std::int64_t> jobs;
    std::size_t done = 0;            // jobs whose end line has come
    std::string pending;             // bytes after the last whole line
    std::vector<std::string> lines;  // lines of the job under way
    int number = 0;                  // for messages: 1, 2, ... as first started
};

[[noreturn]] void workerMain(const std::vector<std::int64_t>& jobs, const Work& work, int fd) {
    for (std::int64_t job : jobs) {
        std::string text = work(job);
        text += kJobEnd;
        text += '\n';
        if (!writeAll(fd, text)) _exit(3);
    }
    ::close(fd);
    std::fflush(nullptr);
    _exit(0);
}

// Starts a worker for `jobs`; false (and `error` set) when there is no pipe or process for it.
bool start(Worker& w, const std::vector<Worker>& pool, const Work& work, std::string& error) {
    int fds[2];
    if (::pipe(fds) != 0) {
        error = std::string("no pipe for a worker: ") + std::strerror(errno);
        return false;
    }
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        for (const Worker& other : pool)
            if (other.fd >= 0) ::close(other.fd);
        workerMain(w.jobs, work, fds[1]);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        error = std::string("no worker process: ") + std::strerror(errno);
        return false;
    }
    w.pid = pid;
    w.fd = fds[0];
    return true;
}

void takeLines(Worker& w, std::vector<std::string>& out) {
    std::size_t begin = 0;
    for (std::size_t nl; (nl = w.pending.find('\n', begin)) != std::string::npos; begin = nl + 1) {
        std::string line = w.pending.substr(begin, nl - begin);
        if (line == kJobEnd) {
            for (std::string& l : w.lines) out.push_back(std::move(l));
            w.lines.clear();
            ++w.done;
        } else {
            w.lines.push_back(std::move(line));
        }
    }
    w.pending.erase(0, begin);
}

// The worker's pipe has closed: reaps it. When jobs are left, the first of them is the one it
// died in; a new worker (in the same slot) takes the rest. False when none could be started.
bool reap(Worker& w, const std::vector<Worker>& pool, const Work& work, const Failed& failed,
          std::vector<std::string>& out, std::string& error) {
    ::close(w.fd);
    w.fd = -1;
    int status = 0;
    while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
    }
    w.pid = -1;
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (w.done >= w.jobs.size()) {
        if (!clean && error.empty()) error = "worker " + std::to_string(w.number) + " " + exitText(status);
        return true;
    }
    w.pending = failed(w.jobs[w.done], exitText(status));
    w.pending += kJobEnd;
    w.pending += '\n';
    w.lines.clear();
    takeLines(w, out);
    w.jobs.erase(w.jobs.begin(), w.jobs.begin() + static_cast<std::ptrdiff_t>(w.done));
    w.done = 0;
    if (w.jobs.empty()) return true;
    return start(w, pool, work, error);
}

} // namespace

std::vector<std::string> linesFromWorkers(const std::vector<std::int64_t>& jobs, int workers, const Work& work,
                                          const Failed& failed, std::string& error) {
    std::vector<std::string> lines;
    if (jobs.empty()) return lines;
    workers = static_cast<int>(std::clamp<std::int64_t>(workers, 1, static_cast<std::int64_t>(jobs.size())));
    std::vector<Worker> pool(static_cast<std::size_t>(workers));
    for (std::size_t i = 0; i < jobs.size(); ++i) pool[i % pool.size()].jobs.push_back(jobs[i]);
    for (std::size_t w = 0; w < pool.size(); ++w) {
        pool[w].number = static_cast<int>(w + 1);
        if (!start(pool[w], pool, work, error)) {
            pool.resize(w);
            break;
        }
    }
    // Read every pipe as it fills, so that no worker waits on a full pipe.
    for (;;) {
        std::vector<pollfd> watch;
        std::vector<std::size_t> owners;
        for (std::size_t w = 0; w < pool.size(); ++w)
            if (pool[w].fd >= 0) {
                watch.push_back({pool[w].fd, POLLIN, 0});
                owners.push_back(w);
            }
        if (watch.empty()) break;
        if (::poll(watch.data(), watch.size(), -1) < 0) {
            if (errno == EINTR) continue;
            error = std::string("waiting for the workers: ") + std::strerror(errno);
            break;
        }
        for (std::size_t k = 0; k < watch.size(); ++k) {
            if (!(watch[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Worker& w = pool[owners[k]];
            char buffer[1 << 16];
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) {
                w.pending.append(buffer, static_cast<std::size_t>(n));
                takeLines(w, lines);
            } else if (!reap(w, pool, work, failed, lines, error)) {
                break;
            }
        }
    }
    for (Worker& w : pool) {
        if (w.fd >= 0) ::close(w.fd);
        if (w.pid <= 0) continue;
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return lines;
}

std::vector<RunRecord> runMany(const SimOptions& o, std::uint32_t first, std::int64_t count, int workers,
                               std::string& error) {
    std::vector<RunRecord> records;
    if (count == 1) {
        records.push_back(runBattle(o.setup, o.policy, o.policySettings, first, o.run));
        return records;
    }
    // Read here, once: every worker starts with the scene's text in its memory.
    PreparedBattle battle(o.setup, o.run);
    std::vector<std::int64_t> jobs(static_cast<std::size_t>(std::max<std::int64_t>(count, 0)));
    for (std::size_t i = 0; i < jobs.size(); ++i) jobs[i] = static_cast<std::int64_t>(i);
    const auto play = [&](std::int64_t i) {
        return toLine(battle.play(o.policy, o.policySettings, seedAt(first, i))) + "\n";
    };
    const auto died = [&](std::int64_t i, const std::string& why) {
        RunRecord failed;
        failed.seed = seedAt(first, i);
        failed.job = o.setup.job;
        failed.fault = "seed " + std::to_string(failed.seed) + ": the run " + why;
        return toLine(failed) + "\n";
    };
    for (const std::string& line : linesFromWorkers(jobs, workers, play, died, error)) {
        std::string lineError;
        if (auto r = fromLine(line, lineError)) records.push_back(std::move(*r));
        else if (error.empty()) error = "a worker sent " + lineError;
    }
    // Back in seed order: index = seed - first, modulo 2^32.
    std::sort(records.begin(), records.end(), [first](const RunRecord& a, const RunRecord& b) {
        return static_cast<std::uint32_t>(a.seed - first) < static_cast<std::uint32_t>(b.seed - first);
    });
    return records;
}

} // namespace orvo::sim
