// The game as a whole process, started and waited for: a headless battle of one frame (its
// start-up: libraries, release, packages, scene), the 36,000-frame scripted battle, and the floor,
// an empty program started the same way in the same run. cpu_ms is the child's user + system
// time per start, from the kernel's accounting. ORVO_BENCH_PROGRAM names another build's orvo to
// time instead of this build's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Runs the program with its output thrown away; false when it cannot start or does not end well.
bool runOnce(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (failed) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void run(benchmark::State& state, const std::vector<std::string>& command) {
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state)
        if (!runOnce(command)) {
            state.SkipWithError(("'" + command.front() + "' did not run to its end").c_str());
            break;
        }
    state.counters["cpu_ms"] = (childCpuSeconds() - cpuBefore) * 1e3 / static_cast<double>(state.iterations());
}

std::string program() {
    const char* other = std::getenv("ORVO_BENCH_PROGRAM");
    return other && *other ? other : ORVO_PROGRAM;
}

void EmptyProcess(benchmark::State& state) { run(state, {"/bin/true"}); }
BENCHMARK(EmptyProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void HeadlessOneFrame(benchmark::State& state) {
    run(state, {program(), "--headless", "--scene", "battle", "--frames", "1", "--seed", "1"});
}
BENCHMARK(HeadlessOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

void HeadlessScriptedBattle(benchmark::State& state) {
    run(state, {program(), "--headless", "--scene", "battle", "--frames", "36000", "--seed", "1", "--script",
                ORVO_SOURCE_DIR "/tests/scripts/battle-autoplay.txt"});
}
BENCHMARK(HeadlessScriptedBattle)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
