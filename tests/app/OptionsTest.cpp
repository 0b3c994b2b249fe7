// The command line of the game. The parser lives in the program's own folder, which no library
// holds, so its one source file is compiled into this test.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/orvo/Options.cpp"
#include "support/TestSupport.h"

#include <sys/stat.h>

using namespace orvo;

namespace {

// Runs the parser on args as if they had been typed after the program's name. The result is empty
// when the command line is refused, and error then holds the message. args is taken by value,
// because the parser gets writable pointers into these strings; the pointers are good until this
// function returns.
std::optional<app::Options> parse(std::vector<std::string> args, std::string& error) {
    // The name goes in before the pointers are taken: inserting moves the strings, which would
    // leave earlier pointers dangling.
    args.insert(args.begin(), "orvo");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // Unlike the argv of main, this array has no closing null pointer, so the parser has to go by
    // the count.
    return app::parseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// Values given as separate arguments. The seed is the largest that fits 32 bits; one more,
// 4294967296, is among the refused cases below. "/" serves as a resource folder that exists on any
// POSIX system.
TEST(Options, ReadsGoodValues) {
    std::string error;
    auto o = parse({"--headless", "--delta", "0.5", "--frames", "10", "--seed", "4294967295", "--size", "800x600",
                    "--resources", "/"},
                   error);
    // A refusal ends the test here with the parser's own message, before the empty result is read
    // below.
    ASSERT_TRUE(o) << error;
    EXPECT_FLOAT_EQ(o->delta, 0.5f);
    EXPECT_EQ(o->frames, 10);
    EXPECT_EQ(o->seed, 4294967295u);
    EXPECT_EQ(o->width, 800);
    EXPECT_EQ(o->resourceDir, "/");
}

TEST(Options, NoVibrationIsASwitchOffUntilGiven) {
    std::string error;
    auto plain = parse({"--headless"}, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->noVibration);
    auto off = parse({"--headless", "--no-vibration"}, error);
    ASSERT_TRUE(off) << error;
    EXPECT_TRUE(off->noVibration);
    // A switch refuses even a value that would agree with it, and the message names the flag
    // without the "=1".
    EXPECT_FALSE(parse({"--no-vibration=1"}, error));
    EXPECT_EQ(error, "--no-vibration takes no value");
}

// The same flags written as one argument. The height of --size is checked here and the width in
// ReadsGoodValues, so between them both halves of WxH are covered.
TEST(Options, TakesValuesAfterAnEqualsSignToo) {
    std::string error;
    auto o = parse({"--frames=12", "--seed=7", "--size=640x480", "--scene=battle", "--delta=0.25"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->frames, 12);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->height, 480);
    EXPECT_EQ(o->scene, "battle");
    EXPECT_TRUE(o->sceneChosen);
    EXPECT_FLOAT_EQ(o->delta, 0.25f);
}

// With no flag the renderer is an empty string, which stands for no choice made. A flag given
// twice is not an error: the last one counts, so software followed by accelerated gives
// accelerated.
TEST(Options, TheRendererIsTheGamesChoiceUnlessNamed) {
    const struct {
        std::vector<std::string> args;
        const char* renderer;
    } cases[] = {{{}, ""},
                 {{"--renderer", "software"}, "software"},
                 {{"--renderer=accelerated"}, "accelerated"},
                 {{"--renderer", "software", "--renderer", "accelerated"}, "accelerated"}};
    for (const auto& c : cases) {
        std::string error;
        auto o = parse(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->renderer, c.renderer);
    }
}

// Recording leaves the run windowed unless told otherwise, while --replay turns headless on
// without --headless being given.
TEST(Options, ARecordingIsMadeAnywhereAndReplayedHeadless) {
    std::string error;
    auto recorded = parse({"--record", "run.orvorec", "--scene", "battle", "--seed", "5"}, error);
    ASSERT_TRUE(recorded) << error;
    EXPECT_EQ(recorded->record, "run.orvorec");
    EXPECT_FALSE(recorded->headless);
    // The file after --replay must exist, as the missing_replay case shows, so /dev/null takes the
    // place of a recording. --size and --screenshot may go with a replay, unlike --seed or
    // --frames.
    auto replayed = parse({"--replay=/dev/null", "--screenshot", "end.png", "--size", "640x360"}, error);
    ASSERT_TRUE(replayed) << error;
    EXPECT_EQ(replayed->replay, "/dev/null");
    EXPECT_TRUE(replayed->headless);
    EXPECT_EQ(replayed->screenshot, "end.png");
}

// --watch takes an existing file as --replay does, but it leaves the choice of a window to the
// player: --fullscreen is accepted with it, where a replay refuses it.
TEST(Options, AWatchPlaysInAWindowOrHeadless) {
    std::string error;
    auto windowed = parse({"--watch", "/dev/null", "--fullscreen"}, error);
    ASSERT_TRUE(windowed) << error;
    EXPECT_EQ(windowed->watch, "/dev/null");
    EXPECT_FALSE(windowed->headless) << "a watch is seen, unlike a replay";
    auto headless = parse({"--watch=/dev/null", "--headless", "--screenshot", "end.png"}, error);
    ASSERT_TRUE(headless) << error;
    EXPECT_TRUE(headless->headless);
}

// One refused command line. To cover a new refusal, add a row to the list below; no new test body
// is needed.
struct BadArgs {
    // Becomes part of the test's name, so it must be unique within the list and made of letters,
    // digits and underscores, as GoogleTest requires.
    const char* label;
    std::vector<std::string> args;
    // The start of the expected message. A row may leave out the tail: "--delta expects seconds
    // above 0" is enough for 0, -0.1 and 1e30.
    const char* error;
};

class OptionsErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(OptionsErrors, RefuseWithAMessage) {
    std::string error;
    EXPECT_FALSE(parse(GetParam().args, error));
    // The message is cut to the length of the expected text before the two are compared, so a
    // longer message passes and a shorter or different one fails. The full message is printed on
    // failure.
    EXPECT_EQ(error.substr(0, std::string(GetParam().error).size()), GetParam().error) << error;
}

// Some rows pin down less obvious rules. A following argument that starts with two dashes is not
// taken as a value, so "--scene --headless" lacks one, while "-0.1" is read as a value and then
// refused for its range. An empty argument after --delta is a bad number, but "--scene=" counts as
// no value. Two flags that clash are named in an order that does not depend on the command line:
// --replay before --record is still reported as "--record and --replay". The /nonexistent paths
// must really be absent on the machine.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsErrors,
    ::testing::Values(BadArgs{"delta_nan", {"--delta", "nan"}, "--delta expects seconds above 0 and at most 1, not 'nan'"},
                      BadArgs{"delta_inf", {"--delta", "inf"}, "--delta expects seconds above 0 and at most 1, not 'inf'"},
                      BadArgs{"delta_negative", {"--delta", "-0.1"}, "--delta expects seconds above 0"},
                      BadArgs{"delta_zero", {"--delta", "0"}, "--delta expects seconds above 0"},
                      BadArgs{"delta_huge", {"--delta", "1e30"}, "--delta expects seconds above 0"},
                      BadArgs{"delta_empty", {"--delta", ""}, "--delta expects seconds above 0"},
                      BadArgs{"delta_trailing", {"--delta", "0.1s"}, "--delta expects seconds above 0"},
                      BadArgs{"delta_missing", {"--delta"}, "--delta needs a value"},
                      BadArgs{"frames_beyond_int", {"--frames", "9999999999"}, "--frames expects a whole number"},
                      BadArgs{"frames_beyond_long", {"--frames", "99999999999999999999999"}, "--frames expects"},
                      BadArgs{"seed_beyond_32_bits", {"--seed", "4294967296"}, "--seed expects a whole number"},
                      BadArgs{"size_huge", {"--size", "100000x100000"}, "--size expects WxH"},
                      BadArgs{"unknown", {"--fly"}, "unknown option --fly"},
                      BadArgs{"renderer_unknown", {"--renderer", "vulkan"},
                              "--renderer expects software or accelerated, not 'vulkan'"},
                      BadArgs{"renderer_capitalised", {"--renderer=Software"},
                              "--renderer expects software or accelerated, not 'Software'"},
                      BadArgs{"renderer_missing", {"--renderer"}, "--renderer needs a value"},
                      BadArgs{"frames_just_beyond_int", {"--frames=2147483648"}, "--frames expects a whole number"},
                      BadArgs{"seed_equals_beyond", {"--seed=4294967296"}, "--seed expects a whole number"},
                      BadArgs{"switch_with_value", {"--headless=yes"}, "--headless takes no value"},
                      BadArgs{"value_is_next_option", {"--scene", "--headless"}, "--scene needs a value"},
                      BadArgs{"empty_after_equals", {"--scene="}, "--scene needs a value"},
                      BadArgs{"windowed_and_fullscreen", {"--windowed", "--fullscreen"},
                              "--windowed and --fullscreen cannot be used together"},
                      BadArgs{"missing_release", {"--release", "/nonexistent/release.json"},
                              "--release: no such file /nonexistent/release.json"},
                      BadArgs{"missing_script", {"--script=/nonexistent.txt"}, "--script: no such file"},
                      BadArgs{"release_is_a_folder", {"--release", "/"}, "--release: no such file /"},
                      BadArgs{"content_not_a_folder", {"--content", "/nonexistent"}, "--content: no such folder"},
                      BadArgs{"export_and_import", {"--export-save", "a.json", "--import-save", "b.json"},
                              "--export-save and --import-save cannot be used together"},
                      BadArgs{"record_and_replay", {"--replay", "/dev/null", "--record", "r.orvorec"},
                              "--record and --replay cannot be used together"},
                      BadArgs{"replay_and_script", {"--replay=/dev/null", "--script=/dev/null"},
                              "--replay and --script cannot be used together"},
                      BadArgs{"replay_and_seed", {"--seed", "3", "--replay", "/dev/null"},
                              "--replay and --seed cannot be used together"},
                      BadArgs{"replay_and_scene", {"--replay", "/dev/null", "--scene", "battle"},
                              "--replay and --scene cannot be used together"},
                      BadArgs{"replay_and_frames", {"--replay", "/dev/null", "--frames", "9"},
                              "--replay and --frames cannot be used together"},
                      BadArgs{"replay_and_delta", {"--replay", "/dev/null", "--delta", "0.5"},
                              "--replay and --delta cannot be used together"},
                      BadArgs{"replay_and_data_dir", {"--replay", "/dev/null", "--data-dir", "/tmp"},
                              "--replay and --data-dir cannot be used together"},
                      BadArgs{"replay_in_a_window", {"--replay", "/dev/null", "--fullscreen"},
                              "--replay and --fullscreen cannot be used together"},
                      BadArgs{"record_and_export", {"--record", "r.orvorec", "--export-save", "a.json"},
                              "--export-save and --record cannot be used together"},
                      BadArgs{"record_empty", {"--record="}, "--record needs a value"},
                      BadArgs{"missing_replay", {"--replay", "/nonexistent.orvorec"},
                              "--replay: no such file /nonexistent.orvorec"},
                      BadArgs{"watch_and_record", {"--watch", "/dev/null", "--record", "r.orvorec"},
                              "--record and --watch cannot be used together"},
                      BadArgs{"watch_and_replay", {"--watch", "/dev/null", "--replay", "/dev/null"},
                              "--watch and --replay cannot be used together"},
                      BadArgs{"watch_and_seed", {"--watch", "/dev/null", "--seed", "3"},
                              "--watch and --seed cannot be used together"},
                      BadArgs{"watch_and_data_dir", {"--watch", "/dev/null", "--data-dir", "/tmp"},
                              "--watch and --data-dir cannot be used together"},
                      BadArgs{"watch_and_script", {"--watch", "/dev/null", "--script", "/dev/null"},
                              "--watch and --script cannot be used together"},
                      BadArgs{"missing_watch", {"--watch", "/nonexistent.link"},
                              "--watch: no such file /nonexistent.link"}),
    [](const ::testing::TestParamInfo<BadArgs>& c) { return std::string(c.param.label); });

// A release named with --release is read with the flags, so one that cannot be read refuses the run
// before it starts, naming the flag, the file and the field.
struct BadReleaseFlag {
    // Becomes part of the test's name, under the same rules as the label of BadArgs.
    const char* label;
    std::string text;   // the file's bytes; "<fifo>" for a pipe nobody writes to
    std::string error;  // after "--release: FILE: "
};

// Builds the text of a release with four well-formed packages, main, play, attr and select,
// followed by last. The hashes are 32 repeated letters, enough to pass as well formed. Every one
// of the four ends in a comma, so last must be a whole JSON object; an empty string would leave a
// trailing comma and fail as bad JSON instead.
std::string fiveAnd(const std::string& last) {
    std::string list;
    for (const char* name : {"main", "play", "attr", "select"})
        list += std::string(R"({"name": ")") + name + R"(", "url": "http://x/m", "hash": ")" +
                std::string(32, 'a') + R"(", "crc": 1}, )";
    // last becomes the fifth entry, so a message about it speaks of packages[4].
    return R"({"format": 1, "packages": [)" + list + last + "]}";
}

class ReleaseFlagErrors : public ::testing::TestWithParam<BadReleaseFlag> {};

// Each case writes its own release.json in a temporary folder, so the path differs from run to run
// and the expected message is put together here from the real one.
TEST_P(ReleaseFlagErrors, RefuseTheRunNamingTheFileAndTheField) {
    test::TempFolder folder("orvo-release-flag");
    const std::filesystem::path file = folder / "release.json";
    // Opening a pipe for plain reading blocks until someone opens it for writing. The parser
    // therefore has to look at the kind of file before it opens it; if it did not, this case would
    // hang instead of failing.
    if (GetParam().text == "<fifo>") ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    else test::writeBytes(file, GetParam().text);
    std::string error;
    EXPECT_FALSE(parse({"--headless", "--release", file.string()}, error));
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the flag, the path and the reason. Text after that is allowed.
    EXPECT_EQ(error.rfind("--release: " + file.string() + ": " + GetParam().error, 0), 0u) << error;
}

// The rows also fix which fault is reported first. An empty package list is reported for 'main',
// while a list that has the first four names is reported for 'kingdom'. The path_as_name list
// lacks 'kingdom' too, yet the message is about the bad name, so the entries are checked before
// the search for missing packages. The empty and the cut-short file both count as invalid JSON,
// with no field named.
INSTANTIATE_TEST_SUITE_P(
    Files, ReleaseFlagErrors,
    ::testing::Values(
        BadReleaseFlag{"empty_file", "", "not valid JSON"},
        BadReleaseFlag{"cut_short", R"({"format": 1, "packages": [)", "not valid JSON"},
        BadReleaseFlag{"later_format", R"({"format": 2, "packages": []})", "format: must be 1"},
        BadReleaseFlag{"no_packages", R"({"format": 1, "packages": []})", "packages: has no package named 'main'"},
        BadReleaseFlag{"path_as_name",
                       fiveAnd(R"({"name": "../../evil", "url": "http://x/e", "hash": ")" + std::string(32, 'b') +
                               R"(", "crc": 1})"),
                       "packages[4].name: '../../evil' is not a package name"},
        BadReleaseFlag{"no_kingdom", fiveAnd(R"({"name": "extra", "url": "http://x/e", "hash": ")" +
                                             std::string(32, 'b') + R"(", "crc": 1})"),
                       "packages: has no package named 'kingdom'"},
        BadReleaseFlag{"pipe_without_writer", "<fifo>", "not a regular file"}),
    [](const ::testing::TestParamInfo<BadReleaseFlag>& c) { return std::string(c.param.label); });

// The counterpart of the refusals above: a good release file passes the same check, and its path
// is kept just as it was given.
TEST(Options, TheBuildsOwnReleaseGivenOnTheCommandLineIsTaken) {
    std::string error;
    const auto o = parse({"--release", ORVO_DEFAULT_RELEASE}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->releaseFile, ORVO_DEFAULT_RELEASE);
}

} // namespace

namespace {

// The flags named in a text: every "--name" token.
std::set<std::string> flagsIn(const std::string& text) {
    // A set, so a flag named twice counts once and the order of the text plays no part in the
    // comparison.
    std::set<std::string> flags;
    // A letter must follow the two dashes, so a table's rule of dashes yields nothing. Inner
    // dashes belong to the name: "--data-dir" is one flag, and "--size WxH" gives "--size".
    const std::regex flag("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), flag); it != std::sregex_iterator(); ++it)
        flags.insert(it->str());
    return flags;
}

// The first cells of the README's table of flags, one row a line.
std::string readmeFlagCells(const std::string& readme) {
    // Returns an empty string when the table's heading is not found, which makes the comparison in
    // the test below fail rather than pass unnoticed.
    std::istringstream in(readme);
    std::string line, cells;
    bool inTable = false;
    while (std::getline(in, line)) {
        // The heading switches the table on and adds nothing itself; the first later line without
        // a leading bar ends it. From a row such as "| --seed N | text |" the part before the
        // second bar is kept, "| --seed N ", so flags mentioned in a description are not counted.
        if (line.rfind("| flag | meaning |", 0) == 0) inTable = true;
        else if (inTable && line.rfind("|", 0) != 0) break;
        else if (inTable) cells += line.substr(0, line.find('|', 1)) + "\n";
    }
    return cells;
}

// The option column of the usage text: each line's part before its description.
std::string usageOptionColumn() {
    // An option line is known by its two spaces and two dashes. Its first 30 characters are kept,
    // so a flag's name has to end within them and its description has to start after them;
    // otherwise a name would be cut short or a flag mentioned in the description would be counted.
    std::istringstream in(app::usage());
    std::string line, column;
    while (std::getline(in, line))
        if (line.rfind("  --", 0) == 0) column += line.substr(0, std::min<std::size_t>(line.size(), 30)) + "\n";
    return column;
}

} // namespace

// Keeps the two lists of flags in step: a flag added to or removed from the usage text needs the
// same change in the README's table, and the other way round.
TEST(Options, TheReadmesTableAndTheUsageTextNameTheSameFlags) {
    // The README is looked for one level above the content folder, so the test needs the source
    // tree's layout.
    std::ifstream file(std::string(ORVO_CONTENT_DIR) + "/../README.md");
    ASSERT_TRUE(file) << "README.md beside the content folder";
    const std::string readme((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::set<std::string> documented = flagsIn(readmeFlagCells(readme));
    const std::set<std::string> offered = flagsIn(usageOptionColumn());
    // Two empty sets would compare equal, so a change in the layout of the usage text could
    // otherwise let the test pass with nothing compared.
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(documented, offered);
}
