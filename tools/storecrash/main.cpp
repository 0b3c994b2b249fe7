// orvo-storecrash: kills a process that is saving into a SqliteSettingsStore, again and again, and
// checks after every kill that the file opens, passes SQLite's integrity check and holds every
// write the store had reported as saved.
//
// The child performs the writes of a WriteSchedule one after another and sends the number of each
// write that returned on a pipe. Only one write is ever under way, so after a kill each key holds
// the value of its last reported write, or of the one write that was under way.
//
// With --imports the child imports whole save documents (an ImportSchedule) instead, and after each
// kill the whole save must be the state of the last reported import or of the one under way, never
// a mix of the two.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ImportSchedule.h"
#include "WriteSchedule.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SqliteSettingsStore.h"

namespace fs = std::filesystem;
using namespace orvo;
using namespace orvo::storecrash;

extern char** environ;

namespace {

constexpr int kReportFd = 3;  // the child's end of the pipe
// Longer than the store's thread waits for quiet before it starts the log over.
constexpr std::chrono::milliseconds kPause{70};

struct Settings {
    int kills = 200;
    std::uint32_t seed = 1;
    int maxDelayMs = 150;
    bool imports = false;  // whole save documents imported, not single writes
    std::string dir;       // empty: a fresh temporary folder, removed when the run is clean
};

const char* kUsage =
    "usage: orvo-storecrash [--kills N] [--seed S] [--max-delay-ms M] [--imports] [--dir FOLDER]\n"
    "  Kills a process saving into a settings store N times (default 200, or ORVO_STORECRASH_KILLS)\n"
    "  at random moments of up to M ms (default 150) after its start or its first saved write, and\n"
    "  checks the file after each. With --imports the process imports whole saves one after\n"
    "  another, and each kill must leave the save before an import or after it.\n";

bool parseNumber(const char* text, long min, long max, long& out) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

std::optional<Settings> parseSettings(int argc, char** argv) {
    Settings s;
    if (const char* env = std::getenv("ORVO_STORECRASH_KILLS")) {
        long v = 0;
        if (!parseNumber(env, 1, 1000000, v)) {
            std::fprintf(stderr, "orvo-storecrash: ORVO_STORECRASH_KILLS must be a whole number from 1\n");
            return std::nullopt;
        }
        s.kills = static_cast<int>(v);
    }
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long v = 0;
        if (flag == "--imports") {
            s.imports = true;
            continue;
        }
        if (flag == "--dir" && value) s.dir = value;
        else if (flag == "--kills" && value && parseNumber(value, 1, 1000000, v)) s.kills = static_cast<int>(v);
        else if (flag == "--seed" && value && parseNumber(value, 0, 4294967295L, v)) s.seed = static_cast<std::uint32_t>(v);
        else if (flag == "--max-delay-ms" && value && parseNumber(value, 1, 60000, v)) s.maxDelayMs = static_cast<int>(v);
        else {
            std::fprintf(stderr, "orvo-storecrash: bad argument '%s'\n%s", argv[i], kUsage);
            return std::nullopt;
        }
        ++i;
    }
    return s;
}

// ---- the child ---------------------------------------------------------------------------------

void report(std::uint64_t n) {
    // Eight bytes are far below PIPE_BUF, so each report arrives whole or not at all.
    if (::write(kReportFd, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) std::_Exit(3);
}

[[noreturn]] void runChild(const char* file, std::uint64_t first, std::uint64_t seed) {
    const WriteSchedule schedule(seed);
    try {
        SqliteSettingsStore store(file);
        for (std::uint64_t n = first;; ++n) {
            if (!perform(store, schedule.at(n))) {
                std::fprintf(stderr, "orvo-storecrash child: write %llu failed: %s\n",
                             static_cast<unsigned long long>(n), store.writeFailure().c_str());
                std::_Exit(2);
            }
            report(n);
            if (schedule.pausesAfter(n)) std::this_thread::sleep_for(kPause);
        }
    } catch (const StoreError& e) {
        std::fprintf(stderr, "orvo-storecrash child: %s\n", e.what());
        std::_Exit(2);
    }
}

[[noreturn]] void runImportingChild(const char* file, std::uint64_t first, std::uint64_t seed) {
    const ImportSchedule schedule(seed);
    try {
        SqliteSettingsStore store(file);
        for (std::uint64_t n = first;; ++n) {
            std::string error;
            if (!performImport(store, schedule.documentAt(n), error)) {
                std::fprintf(stderr, "orvo-storecrash child: import %llu failed: %s\n",
                             static_cast<unsigned long long>(n), error.c_str());
                std::_Exit(2);
            }
            report(n);
        }
    } catch (const StoreError& e) {
        std::fprintf(stderr, "orvo-storecrash child: %s\n", e.what());
        std::_Exit(2);
    }
}

// ---- the parent --------------------------------------------------------------------------------

struct Child {
    pid_t pid = -1;
    int reports = -1;  // the parent's end of the pipe
};

std::optional<Child> spawnChild(const fs::path& self, const char* role, const fs::path& file, std::uint64_t first,
                               std::uint64_t seed) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The read end may itself be number 3: close it before the write end takes that number.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kReportFd);
    if (fds[1] != kReportFd) posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string firstText = std::to_string(first), seedText = std::to_string(seed);
    std::vector<std::string> args = {self.string(), role, file.string(), firstText, seedText};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return std::nullopt;
    }
    return Child{pid, fds[0]};
}

// Reads from the pipe until the first report is in (or the writer is gone, or a few seconds pass),
// so that a kill can be aimed at a writer that is saving rather than one still opening its file.
std::string awaitFirstReport(int fd) {
    std::string bytes;
    char buffer[4096];
    while (bytes.size() < sizeof(std::uint64_t)) {
        pollfd ready{fd, POLLIN, 0};
        const int rc = ::poll(&ready, 1, 5000);
        if (rc < 0 && errno == EINTR) continue;
        if (rc <= 0) break;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return bytes;
}

// Every report the child sent before it died; `bytes` holds what was read of them already.
std::vector<std::uint64_t> collectReports(int fd, std::string bytes) {
    std::vector<std::uint64_t> numbers;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    for (std::size_t at = 0; at + sizeof(std::uint64_t) <= bytes.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t n = 0;
        std::memcpy(&n, bytes.data() + at, sizeof n);
        numbers.push_back(n);
    }
    return numbers;
}

std::string integrityOf(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = std::string("cannot be opened by SQLite: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) {
            result = std::string("integrity check cannot run: ") + sqlite3_errmsg(db);
        } else {
            while (sqlite3_step(check) == SQLITE_ROW) {
                const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                result += line ? line : "";
            }
            sqlite3_finalize(check);
        }
    }
    sqlite3_close(db);
    return result;
}

std::string differences(const std::map<std::string, Value>& expected, const std::map<std::string, Value>& found) {
    std::string text;
    for (const auto& [key, value] : expected) {
        const auto it = found.find(key);
        if (it != found.end() && it->second == value) continue;
        text += "\n  \"" + key + "\": expected " + describe(value) + ", found " +
                (it == found.end() ? std::string("nothing") : describe(it->second));
    }
    return text;
}

struct Tally {
    int kills = 0;
    std::uint64_t reportedWrites = 0;
    int inFlightLanded = 0;
    int killedBeforeFirstWrite = 0;
};

// What the child saves and what the file must hold after a kill.
class Workload {
public:
    virtual ~Workload() = default;
    virtual const char* childRole() const = 0;
    // The reported saves, in order, are in the file for sure; `underWay` may be there too.
    virtual void saved(std::uint64_t n) = 0;
    // Empty when the file holds the saved state, or that state with `underWay` on it (then taken as
    // saved, with landed set).
    virtual std::string check(const SettingsStore& store, std::uint64_t underWay, bool& landed) = 0;
};

class SingleWrites : public Workload {
public:
    explicit SingleWrites(std::uint64_t seed) : schedule_(seed) {}
    const char* childRole() const override { return "--child"; }
    void saved(std::uint64_t n) override { model_.apply(schedule_.at(n)); }
    std::string check(const SettingsStore& store, std::uint64_t underWay, bool& landed) override {
        const std::map<std::string, Value> found = readAll(store);
        if (found == model_.values()) return {};
        StoreModel withUnderWay = model_;
        withUnderWay.apply(schedule_.at(underWay));
        if (found == withUnderWay.values()) {
            model_ = withUnderWay;
            landed = true;
            return {};
        }
        return "a reported write is lost (write " + std::to_string(underWay) + " was under way):" +
               differences(model_.values(), found);
    }

private:
    WriteSchedule schedule_;
    StoreModel model_;
};

class WholeImports : public Workload {
public:
    explicit WholeImports(std::uint64_t seed) : schedule_(seed) {
        MemorySettingsStore empty;
        state_ = savedState(empty);
    }
    const char* childRole() const override { return "--importing-child"; }
    void saved(std::uint64_t n) override { state_ = stateAfterImport(schedule_.documentAt(n)); }
    std::string check(const SettingsStore& store, std::uint64_t underWay, bool& landed) override {
        const std::string found = savedState(store);
        if (found == state_) return {};
        const std::string imported = stateAfterImport(schedule_.documentAt(underWay));
        if (found == imported) {
            state_ = imported;
            landed = true;
            return {};
        }
        return "the save is neither the state before import " + std::to_string(underWay) +
               " nor the one it brings; against the state before:" + stateDifferences(state_, found) +
               "\n against the import:" + stateDifferences(imported, found);
    }

private:
    ImportSchedule schedule_;
    std::string state_;
};

class CrashRun {
public:
    CrashRun(Settings settings, fs::path folder)
        : settings_(std::move(settings)), file_(folder / "settings.sqlite"),
          workload_(settings_.imports ? std::unique_ptr<Workload>(std::make_unique<WholeImports>(settings_.seed))
                                      : std::make_unique<SingleWrites>(settings_.seed)) {}

    // Empty when every kill left a sound file with every reported write.
    std::string run() {
        const fs::path self = fs::read_symlink("/proc/self/exe");
        Random::seedRun(settings_.seed);
        for (int kill = 1; kill <= settings_.kills; ++kill) {
            if (std::string fault = killOnce(self); !fault.empty())
                return "kill " + std::to_string(kill) + " of " + std::to_string(settings_.kills) + ": " + fault;
        }
        return {};
    }
    const Tally& tally() const { return tally_; }
    const fs::path& file() const { return file_; }

private:
    std::string killOnce(const fs::path& self) {
        const std::uint64_t first = next_;
        auto child = spawnChild(self, workload_->childRole(), file_, first, settings_.seed);
        if (!child) return std::string("the writer cannot be started: ") + std::strerror(errno);
        // Half the kills count from the start, so some land while the file is opened or created;
        // the others from the first saved write, so most land among the writes.
        std::string early;
        if (Random::range(0, 2) == 1) early = awaitFirstReport(child->reports);
        std::this_thread::sleep_for(std::chrono::microseconds(Random::range(0, settings_.maxDelayMs * 1000)));
        ::kill(child->pid, SIGKILL);
        ++tally_.kills;
        const std::vector<std::uint64_t> reports = collectReports(child->reports, std::move(early));
        int status = 0;
        ::waitpid(child->pid, &status, 0);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
            return "the writer ended on its own before the kill (status " + std::to_string(status) + ")";
        for (std::size_t i = 0; i < reports.size(); ++i)
            if (reports[i] != first + i) return "the writer's reports are out of order";
        for (std::uint64_t n : reports) workload_->saved(n);
        tally_.reportedWrites += reports.size();
        if (reports.empty()) ++tally_.killedBeforeFirstWrite;
        const std::uint64_t underWay = first + reports.size();
        next_ = underWay + 1;
        return check(underWay);
    }

    std::string check(std::uint64_t underWay) {
        std::string fault;
        bool landed = false;
        try {
            SqliteSettingsStore store(file_);
            fault = workload_->check(store, underWay, landed);
        } catch (const StoreError& e) {
            return std::string("the file does not open: ") + e.what();
        }
        if (const std::string integrity = integrityOf(file_); integrity != "ok")
            return "the integrity check fails: " + integrity;
        if (landed) ++tally_.inFlightLanded;
        return fault;
    }

    Settings settings_;
    fs::path file_;
    std::unique_ptr<Workload> workload_;
    std::uint64_t next_ = 0;
    Tally tally_;
};

fs::path makeFolder(const Settings& s) {
    if (!s.dir.empty()) {
        fs::create_directories(s.dir);
        return s.dir;
    }
    std::string pattern = (fs::temp_directory_path() / "orvo-storecrash-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

} // namespace

int main(int argc, char** argv) {
    // The store's notes (a log recovered on opening) are expected here; faults come back as errors.
    Debug::setSink([](LogLevel, std::string_view) {});
    if (argc == 5 && std::string(argv[1]) == "--child")
        runChild(argv[2], std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10));
    if (argc == 5 && std::string(argv[1]) == "--importing-child")
        runImportingChild(argv[2], std::strtoull(argv[3], nullptr, 10), std::strtoull(argv[4], nullptr, 10));
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const auto settings = parseSettings(argc, argv);
    if (!settings) return 2;
    const fs::path folder = makeFolder(*settings);
    if (folder.empty()) {
        std::fprintf(stderr, "orvo-storecrash: no temporary folder: %s\n", std::strerror(errno));
        return 2;
    }
    if (fs::exists(folder / "settings.sqlite")) {
        std::fprintf(stderr, "orvo-storecrash: %s already holds a settings.sqlite; give an empty folder\n",
                     folder.c_str());
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    CrashRun run(*settings, folder);
    const std::string fault = run.run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const Tally& t = run.tally();
    const char* what = settings->imports ? "imports" : "writes";
    std::printf("orvo-storecrash: %d kills, %llu reported %s, %d %s under way found saved, "
                "%d kills before the first, %.1f s\n",
                t.kills, static_cast<unsigned long long>(t.reportedWrites), what, t.inFlightLanded, what,
                t.killedBeforeFirstWrite, seconds);
    if (!fault.empty()) {
        std::fprintf(stderr, "orvo-storecrash: FAULT at %s\n  the file is kept: %s\n", fault.c_str(),
                     run.file().c_str());
        return 1;
    }
    if (settings->dir.empty()) fs::remove_all(folder);
    std::printf(settings->imports ? "orvo-storecrash: every kill left a sound file holding the whole state of the "
                                    "last reported import or of the one under way\n"
                                  : "orvo-storecrash: every kill left a sound file holding every reported write\n");
    return 0;
}
