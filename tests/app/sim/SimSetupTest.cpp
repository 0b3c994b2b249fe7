// The simulator's command line and set-up file: good values are taken, bad ones refused with the
// flag or the file and the place named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/orvo-sim/SimOptions.h"

using namespace orvo;
using namespace orvo::sim;

namespace {

// The program name goes in first because argv[0] is not an argument. Pointers are collected only
// after that insert, since inserting can move the strings and leave earlier c_str() results
// dangling. `args` is taken by value, so the pointers stay good for the whole call.
std::optional<SimOptions> parse(std::vector<std::string> args, std::string& error) {
    args.insert(args.begin(), "orvo-sim");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return parseSimOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// The stream is a temporary that is flushed and closed at the end of its statement, so the text is
// on disk before the path is returned. Writing the same name again replaces the old text. Names
// therefore have to differ between tests whose files must not mix.
std::string writeFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::temp_directory_path() / ("orvo-sim-test-" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

TEST(SimOptions, FlagsOverrideTheSetupFile) {
    const std::string file = writeFile("good.json", R"({"job": "fighter", "look": 9, "skills": [1, 2, 3, 4, 5, 6],
        "worn": ["elvenSword"], "heroPower": 7, "potions": [0, 1, 2, 3], "startRank": 4})");
    std::string error;
    // `look` is 9 in the file and 2 on the command line, and 2 must win, while the fields without
    // a flag keep the file's values. Both spellings are covered, `--look=2` and a flag followed by
    // its value. The seed is the largest unsigned 32-bit number; the refusal case further down
    // uses the next one up.
    auto o = parse({"--setup", file, "--look=2", "--runs", "30", "--seed", "4294967295", "--threads", "8", "--policy",
                    "random", "--heal-below", "0.7", "--check"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->setup.job, HeroJob::Fighter);
    EXPECT_EQ(o->setup.look, 2);
    EXPECT_EQ(o->setup.skills, (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(o->setup.worn, std::vector<std::string>{"elvenSword"});
    EXPECT_EQ(o->setup.heroPower, 7);
    EXPECT_EQ(o->setup.potions, (std::array<std::int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(o->setup.startRank, 4);
    EXPECT_EQ(o->runs, 30);
    EXPECT_EQ(o->seed, 4294967295u);
    EXPECT_EQ(o->threads, 8);
    EXPECT_EQ(o->policy, "random");
    EXPECT_FLOAT_EQ(o->policySettings.healBelow, 0.7f);
    EXPECT_TRUE(o->run.check);
}

struct Refused {
    const char* name;
    std::vector<std::string> args;
    // Null means the case is about flags alone; the test then skips the check for the file's path.
    const char* fileText;  // written to a set-up file passed first, when given
    const char* expected;  // part of the error line
};

class SimOptionsRefuse : public ::testing::TestWithParam<Refused> {};

// A case passes when parsing gives no options and the message contains the expected part. Only a
// part is compared, so the rest of the wording may change freely.
TEST_P(SimOptionsRefuse, NamesTheFlagOrTheFileAndPlace) {
    const Refused& c = GetParam();
    std::vector<std::string> args = c.args;
    std::string file;
    if (c.fileText) {
        file = writeFile(std::string(c.name) + ".json", c.fileText);
        // The set-up file goes in front of the case's own flags, and its path must then also
        // appear in the message.
        args.insert(args.begin(), {"--setup", file});
    }
    std::string error;
    EXPECT_FALSE(parse(args, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    if (c.fileText) {
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
}

// Several cases sit just past a limit: six skills of 100 add up to 600 against the cap of 500, and
// look 18 is one above 17. Entries of a list are counted from 0, so the 3 after "elvenSword" is
// entry 1. The lambda turns each case's name into the test's suffix, so names must be unique and
// made of letters, digits or underscores. The same name also keeps the set-up files of the cases
// apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimOptionsRefuse,
    ::testing::Values(
        Refused{"unknownFlag", {"--fast"}, nullptr, "unknown argument '--fast'"},
        Refused{"missingValue", {"--runs"}, nullptr, "--runs: a value is expected"},
        Refused{"noRuns", {"--runs", "0"}, nullptr, "--runs: '0' is not a whole number"},
        Refused{"tooManyThreads", {"--threads", "1000"}, nullptr, "--threads"},
        Refused{"seedOutOfRange", {"--seed", "4294967296"}, nullptr, "--seed"},
        Refused{"policy", {"--policy", "lazy"}, nullptr, "unknown policy 'lazy'"},
        Refused{"job", {"--job", "wizard"}, nullptr, "--job: unknown job 'wizard'"},
        Refused{"fiveSkills", {"--skills", "1,2,3,4,5"}, nullptr, "--skills: six whole numbers"},
        Refused{"pointsAboveCap", {"--skills", "100,100,100,100,100,100"}, nullptr, "above the game's cap of 500"},
        Refused{"item", {"--wear", "elvenSword,nothing"}, nullptr, "'nothing' is no equipment item id"},
        Refused{"delta", {"--delta", "nan"}, nullptr, "--delta"},
        Refused{"badJson", {}, "{\"job\": \"knight\",", "at byte"},
        Refused{"notAnObject", {}, "[1, 2]", "a JSON object"},
        Refused{"unknownField", {}, "{\"speed\": 3}", "field 'speed': unknown field"},
        Refused{"wrongType", {}, "{\"look\": \"two\"}", "field 'look'"},
        Refused{"lookRange", {}, "{\"look\": 18}", "0 ... 17"},
        Refused{"sameSlotTwice", {}, "{\"worn\": [\"elvenSword\", \"cursedSword\"]}", "second item for the weapon slot"},
        Refused{"wornEntry", {}, "{\"worn\": [\"elvenSword\", 3]}", "entry 1"},
        Refused{"startRank", {}, "{\"startRank\": 12}", "field 'startRank'"},
        Refused{"twiceTheKey", {}, "{\"look\": 1, \"look\": 2}", "'look' appears twice"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(SimOptions, AMissingSetupFileIsNamed) {
    std::string error;
    EXPECT_FALSE(parse({"--setup", "/nonexistent/setup.json"}, error));
    EXPECT_NE(error.find("/nonexistent/setup.json: cannot be read"), std::string::npos) << error;
}

} // namespace
