/*
 * These tests open log files in temporary folders, write lines and read the files back as text,
 * covering the rotation of old runs, immediate writing, the size limit and the reporting of
 * folders that cannot be used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/LogFile.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

// A file that cannot be opened reads as an empty string, so a missing log shows up as a failed
// comparison.
std::string contents(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One whole run: the log is closed when this returns, and the next call to open() finds a finished
// file to move aside.
void runOnce(const std::filesystem::path& folder, const std::string& line, int runsKept = 3) {
    std::string error;
    auto log = LogFile::open(folder, error, runsKept);
    ASSERT_TRUE(log) << error;
    log->write(LogLevel::Info, line);
}

// With 3 runs kept, opening run 5 leaves run 4 in .1 and run 3 in .2, while runs 1 and 2 are gone.
// Neither level of the folder exists before the first run.
TEST(LogFile, EachRunStartsAFreshLogAndKeepsTheLastFewRuns) {
    test::TempFolder temp;
    const auto folder = temp.path() / "state" / "orvo";  // created on first use
    for (int run = 1; run <= 5; ++run) runOnce(folder, "run " + std::to_string(run));

    EXPECT_EQ(contents(folder / "orvo.log"), "run 5\n");
    EXPECT_EQ(contents(folder / "orvo.log.1"), "run 4\n");
    EXPECT_EQ(contents(folder / "orvo.log.2"), "run 3\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "orvo.log.3"));
}

TEST(LogFile, LinesAreOnDiskAtOnceWithTheirLevel) {
    test::TempFolder temp;
    std::string error;
    auto log = LogFile::open(temp.path(), error);
    ASSERT_TRUE(log) << error;
    log->write(LogLevel::Info, "seed 1");
    log->write(LogLevel::Warning, "odd");
    log->write(LogLevel::Error, "bad");
    // Read while the file is still open: nothing waits in a buffer.
    EXPECT_EQ(contents(log->path()), "seed 1\nwarning: odd\nerror: bad\n");
}

TEST(LogFile, AChattyRunStopsAtItsLimitWithOneNote) {
    test::TempFolder temp;
    std::string error;
    auto log = LogFile::open(temp.path(), error);
    ASSERT_TRUE(log) << error;
    const std::string line(1000, 'x');
    // About 10 MB in all, 1001 bytes a line with its line break, which has to be more than the
    // limit for the note to appear.
    for (int i = 0; i < 10000; ++i) log->write(LogLevel::Info, line);
    const std::string text = contents(log->path());
    // The extra 100 bytes leave room for the note itself.
    EXPECT_LE(text.size(), LogFile::kMaxBytes + 100);
    EXPECT_NE(text.find("(log full"), std::string::npos);
    // The first and the last match are the same, so there is exactly one note. The check before is
    // needed because two failed searches would compare equal too.
    EXPECT_EQ(text.find("(log full"), text.rfind("(log full"));
}

TEST(LogFile, AFolderThatCannotBeMadeIsReportedNotThrown) {
    test::TempFolder temp;
    // A plain file where a parent folder is needed makes creating the folder fail.
    std::ofstream(temp.path() / "file") << "x";
    std::string error;
    EXPECT_FALSE(LogFile::open(temp.path() / "file" / "sub", error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
    // An empty folder path is refused too, with a message that names the environment variable.
    EXPECT_FALSE(LogFile::open({}, error));
    EXPECT_NE(error.find("XDG_STATE_HOME"), std::string::npos) << error;
}

} // namespace
} // namespace orvo
