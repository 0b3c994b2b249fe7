// A start that is refused touches nothing: without a display, or with the save held by a running
// game, the orvo program creates, stores and rotates no file. Runs the program built beside the
// tests with a home of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/store/DataFolder.h"
#include "engine/store/SqliteSettingsStore.h"
#include "support/TestSupport.h"

// Starts the real program as a child process in a controlled environment and checks its exit code,
// its output and the files around it. runOrvo spawns the program, waits for it and reads back what
// it printed; filesUnder takes a snapshot of the home folder that can be compared before and after
// a start. The second test plays the running game itself, by keeping a settings store open in the
// test process.
extern char** environ;

namespace orvo {
namespace {

namespace fs = std::filesystem;

// Found through the test binary's own location, so the working directory does not matter.
fs::path program() { return fs::read_symlink("/proc/self/exe").parent_path() / "orvo"; }

struct ProgramRun {
    // Stays -1 when the program could not be spawned.
    int exitCode = -1;
    std::string output;  // standard output and error
};

// The user's folders all inside `home`, and no display: none of DISPLAY, WAYLAND_DISPLAY or
// SDL_VIDEODRIVER is passed on.
ProgramRun runOrvo(const fs::path& home, std::vector<std::string> args) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Every inherited XDG_ variable goes, so none can point outside home; dropping the old
        // entries also keeps the names set below from appearing twice.
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" || name == "HOME" ||
            name.starts_with("XDG_"))
            continue;
        env.push_back(entry);
    }
    env.push_back("HOME=" + home.string());
    env.push_back("XDG_DATA_HOME=" + (home / "share").string());
    env.push_back("XDG_STATE_HOME=" + (home / "state").string());
    env.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    // Beside home rather than in it, so that capturing the output does not change what
    // filesUnder(home) sees.
    const fs::path outputFile = home.parent_path() / "output.txt";
    args.insert(args.begin(), program().string());
    // These arrays point into the strings of args and env, so neither vector may change from here
    // until the spawn. Both arrays must end in a null pointer.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Runs after the open above, so standard error shares that file and its offset, and the two
    // streams do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    ProgramRun run;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.output = "cannot start " + args[0] + ": " + std::strerror(rc);
        return run;
    }
    int status = 0;
    // A signal can interrupt the wait; giving up then would leave status at 0, which reads as exit
    // code 0.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal is told apart as 128 plus its number: SIGABRT, 6, gives 134.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.output = test::readBytes(outputFile);
    return run;
}

// Every file under a folder with its bytes and modification time: what a start must leave alone.
struct FileState {
    std::string bytes;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileState&) const = default;
};
// Subfolders are entries too, with empty bytes, but the folder itself is not. A file created and
// removed again in a subfolder can still show as a change of that subfolder's time.
std::map<std::string, FileState> filesUnder(const fs::path& folder) {
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat st {};
        ::stat(entry.path().c_str(), &st);
        FileState state;
        state.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        if (entry.is_regular_file()) state.bytes = test::readBytes(entry.path());
        files[fs::relative(entry.path(), folder).string()] = state;
    }
    return files;
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(program())) << program() << " is not built";
        fs::create_directories(home);
    }
    // Must stay declared before the paths below, which are initialized from it in this order.
    test::TempFolder folder{"orvo-start"};
    fs::path home = folder / "home";
    fs::path data = folder / "home" / "data";
    fs::path logFolder = folder / "home" / "state" / "orvo";
};

TEST_F(StartUp, AStartWithoutADisplayCreatesNoFile) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    // With no arguments the program has to take its folders from the variables runOrvo sets, which
    // all lie inside home.
    const Case cases[] = {
        {"the game", {"--data-dir", data.string()}},
        {"one scene for a new player", {"--data-dir", data.string(), "--scene", "battle"}},
        {"the user's own data folder", {}},
    };
    for (const Case& c : cases) {
        fs::create_directories(data);
        const ProgramRun run = runOrvo(home, c.args);
        EXPECT_EQ(run.exitCode, 1) << c.what << ": " << run.output;
        EXPECT_NE(run.output.find("no display found"), std::string::npos) << c.what << ": " << run.output;
        const auto left = filesUnder(home);
        // The one entry allowed is the empty data folder made above; a new share or state folder
        // would raise the count.
        ASSERT_EQ(left.size(), 1u) << c.what << ": " << left.rbegin()->first << " was created";
        EXPECT_EQ(left.begin()->first, "data") << c.what;
    }
}

TEST_F(StartUp, ASecondStartWhileTheSaveIsHeldTouchesNoFileOfTheFirst) {
    // Held by pointer so that the store can be closed in the middle of the test.
    auto first = std::make_unique<SqliteSettingsStore>(settingsFilePath(data));
    first->setInt("rank", 7);
    // The snapshot has to come after the store's own writing, or a late write would look like the
    // second start's doing.
    first->waitForCheckpoint();
    fs::create_directories(logFolder);
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // the snapshot.
    std::ofstream(logFolder / "orvo.log") << "the first game's log\n";
    const auto before = filesUnder(home);

    // Both JSON files lie outside home and so outside the snapshot, hence the separate check for
    // out.json. The import carries rank 9 against the stored 7, so it would change the save if it
    // went through.
    const std::vector<std::string> starts[] = {
        {"--headless", "--data-dir", data.string(), "--frames", "1"},
        {"--data-dir", data.string(), "--export-save", (folder / "out.json").string()},
        {"--data-dir", data.string(), "--import-save",
         folder.write("kept.json", R"({"format": "orvo-save", "version": 2, "keys": {"rank": 9}})").string()},
    };
    for (const auto& args : starts) {
        const ProgramRun run = runOrvo(home, args);
        EXPECT_EQ(run.exitCode, 1) << args[0] << ": " << run.output;
        EXPECT_NE(run.output.find("in use by another running instance"), std::string::npos) << run.output;
        EXPECT_TRUE(filesUnder(home) == before) << args[0] << ": a file of the first game changed";
    }
    EXPECT_FALSE(fs::exists(folder / "out.json"));

    // Once the first has ended, the same start goes on: the log of the first moves aside and the new
    // one begins with the run's first lines, logged before it could be opened.
    first.reset();
    const ProgramRun run = runOrvo(home, starts[0]);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(test::readBytes(logFolder / "orvo.log.1"), "the first game's log\n");
    const std::string log = test::readBytes(logFolder / "orvo.log");
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(log.rfind("seed ", 0), 0u) << log;
    EXPECT_NE(log.find("save file " + settingsFilePath(data).string()), std::string::npos) << log;
}

} // namespace
} // namespace orvo
