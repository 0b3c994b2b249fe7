/*
 * Feeds short script texts to the parser and compares the commands or the error message that come
 * back. Well-formed text is checked command by command. Each malformed text runs through one
 * parameterized test, which expects no commands and a message naming the line at fault. The last
 * test goes through a path instead, where the message starts with that path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/headless/HeadlessRunner.h"

using namespace orvo;

namespace {

TEST(InputScript, ReadsEachCommandInFrameOrder) {
    std::string error;
    // The comment line, the empty line and the words after # yield no command, so four remain.
    // Frame 3 appears twice: a frame number may repeat but not fall.
    const auto script = parseInputScript("# warm up\n0 tap 10 20\n\n3 down 1.5 2 # press\n3 up 1.5 2\n9 back\n", error);
    EXPECT_EQ(error, "");
    ASSERT_EQ(script.size(), 4u);
    EXPECT_EQ(script[0].action, "tap");
    EXPECT_EQ(script[1].frame, 3);
    EXPECT_FLOAT_EQ(script[1].at.x, 1.5f);
    EXPECT_EQ(script[3].action, "back");
}

struct BadScript {
    const char* label;
    // A std::string rather than a C string, because the nul_bytes case holds 4096 zero bytes and a
    // C string would end at the first.
    std::string text;
    const char* error;
};

class InputScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(InputScriptErrors, NameTheLine) {
    std::string error;
    EXPECT_TRUE(parseInputScript(GetParam().text, error).empty());
    EXPECT_EQ(error, GetParam().error);
}

// Labels become test names, so they must be unique and use letters, digits and underscores. 1e39
// is a valid number but exceeds the largest float, about 3.4e38. The endless line is blank and
// still counts as too long.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptErrors,
    ::testing::Values(BadScript{"no_frame", "tap 1 2\n", "line 1: expected a frame number"},
                      BadScript{"frame_beyond_int", "99999999999 back\n", "line 1: expected a frame number"},
                      BadScript{"negative_frame", "-4 back\n", "line 1: frame -4 is before the first frame"},
                      BadScript{"frames_going_back", "5 back\n2 back\n", "line 2: frame 2 comes after frame 5"},
                      BadScript{"point_missing", "0 tap 1\n", "line 1: 'tap' needs x and y"},
                      BadScript{"coordinate_nan", "0 tap nan 1\n", "line 1: 'tap' needs x and y"},
                      BadScript{"coordinate_infinite", "0 down 1 inf\n", "line 1: 'down' needs x and y"},
                      BadScript{"coordinate_beyond_float", "0 move 1e39 1\n", "line 1: 'move' needs x and y"},
                      BadScript{"unknown_action", "0 jump\n", "line 1: unknown action 'jump'"},
                      BadScript{"trailing_words", "0 back now\n", "line 1: unexpected 'now' after the command"},
                      BadScript{"endless_line", "0 back\n" + std::string(100000, ' ') + "\n",
                                "line 2: longer than 256 characters"},
                      BadScript{"nul_bytes", std::string(4096, '\0'), "line 1: longer than 256 characters"}),
    [](const ::testing::TestParamInfo<BadScript>& c) { return std::string(c.param.label); });

TEST(InputScript, AFileIsReadOnlyUpToItsLimit) {
    std::string error;
    // /dev/zero never ends, so the read has to stop by itself at 4194304 bytes, which is 4 * 1024
    // * 1024.
    EXPECT_TRUE(readInputScript("/dev/zero", error).empty());
    EXPECT_EQ(error, "/dev/zero: larger than 4194304 bytes, the most this file may hold");

    EXPECT_TRUE(readInputScript("/nonexistent/script.txt", error).empty());
    EXPECT_EQ(error, "/nonexistent/script.txt: cannot be opened");

    const auto file = std::filesystem::temp_directory_path() / "orvo-script-test.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before it is
    // read back.
    std::ofstream(file) << "0 back\n1 jump\n";
    error.clear();
    EXPECT_TRUE(readInputScript(file, error).empty());
    EXPECT_EQ(error, file.string() + ": line 2: unknown action 'jump'");
    std::filesystem::remove(file);
}

} // namespace
