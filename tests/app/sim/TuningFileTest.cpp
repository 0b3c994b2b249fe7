// orvo-sim's tunings: the file reader's refusals, and a comparison that sees a changed boss.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/orvo-sim/Tuning.h"
#include "game/balance/Balance.h"

namespace orvo::testing {
namespace {

namespace fs = std::filesystem;

// Writes small JSON files into a folder of its own and gives them to readTuningFile, then to
// compareTuning for whole battles. The fixture makes the folder before each test and removes it
// afterwards, and write() returns the path of the file it made. Reading hands back a table or
// fills the error; neither reading nor comparing may leave changed numbers in Balance::active(),
// which two of the tests check at their end.
class TuningFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("orvo-tuning-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ec;
        // With the error code this does not throw, so a clean-up that fails does not fail the
        // test.
        fs::remove_all(folder_, ec);
    }
    fs::path write(const std::string& name, const std::string& text) {
        const fs::path file = folder_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path folder_;
};

TEST_F(TuningFile, GivesTheShippedNumbersWithTheChanges) {
    std::string error;
    const auto table = sim::readTuningFile(write("t.json", R"({"bosses": {"BOSS02": {"def": 0}}})"), error);
    ASSERT_TRUE(table) << error;
    EXPECT_EQ(table->bosses[1].def, 0);
    // The file names only def, so atk keeps its shipped value.
    EXPECT_EQ(table->bosses[1].atk, 12);
    // Reading a tuning puts nothing in force.
    EXPECT_EQ(Balance::active().bosses[1].def, 7);
}

TEST_F(TuningFile, RefusesWhatIsNoTuningNamingTheFile) {
    const fs::path fifo = folder_ / "fifo.json";
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
    // The reader has to look at the kind of file first, or this test would hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path file;
        std::string expected;
    };
    // big.json is one byte over the limit of 262144. The expected texts are searched for inside
    // the error, because the folder's path differs from run to run.
    const Case cases[] = {
        {"missing", folder_ / "none.json", "none.json: cannot be read (No such file or directory)"},
        {"a folder", folder_, "is not a file"},
        {"a pipe, never waited on", fifo, "fifo.json: is not a file"},
        {"too large", write("big.json", std::string(sim::kMaxTuningFileBytes + 1, ' ')),
         "big.json: 262145 bytes, more than a tuning file may hold"},
        {"a refused value", write("bad.json", R"({"heroes": {"Knight": {"atk": "strong"}}})"),
         "bad.json: heroes.Knight.atk: \"strong\" is not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(sim::readTuningFile(c.file, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(TuningFile, TheComparisonShowsAWeakerFirstBossFallingFaster) {
    std::string error;
    // 50 life against the shipped 500, and nothing else changed.
    const auto tuned = sim::readTuningFile(write("weak.json", R"({"bosses": {"BOSS01": {"maxLifeValue": 50}}})"), error);
    ASSERT_TRUE(tuned) << error;
    sim::SimOptions options;
    options.runs = 2;
    options.run.maxGameSeconds = 120;
    const std::string table = sim::compareTuning(options, tuned, "weak.json", error);
    EXPECT_EQ(error, "");
    EXPECT_NE(table.find("the shipped numbers and weak.json, 2 battles from seed 1"), std::string::npos) << table;
    // Boss 1's row: both runs fought and felled it in either table, the tuned one in fewer seconds.
    const auto row = table.find("\n   1 ");
    ASSERT_NE(row, std::string::npos) << table;
    // row is the position of the line break before the row, so the text starts one after it and
    // ends before the next break.
    const std::string line = table.substr(row + 1, table.find('\n', row + 1) - row - 1);
    EXPECT_NE(line.find("100.0   100.0     0.0"), std::string::npos) << line;
    // The last column is the change in seconds. It must be a minus with digits after it, so a lone
    // dash does not pass.
    const std::string secondsChange = line.substr(line.rfind(' ') + 1);
    EXPECT_TRUE(secondsChange.size() > 1 && secondsChange[0] == '-') << line;
    // The comparison played battles with the tuned boss, yet the shipped life is in force again
    // afterwards.
    EXPECT_EQ(Balance::active().bosses[0].maxLifeValue, 500);
}

} // namespace
} // namespace orvo::testing
