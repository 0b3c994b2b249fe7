// Every seed input of the fuzz runs and every input they found a fault with, through the same
// reader entry points as the fuzzers, in the normal suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "targets/FuzzTargets.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(ORVO_CONTENT_DIR).parent_path() / "fuzz";

std::vector<fs::path> inputsOf(const fs::path& folder) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class FuzzInputs : public ::testing::TestWithParam<fuzz::NamedTarget> {};

TEST_P(FuzzInputs, SeedsAndKeptFaultsAreHandled) {
    const fuzz::NamedTarget& target = GetParam();
    const auto seeds = inputsOf(kFuzzDir / "corpus" / target.name);
    EXPECT_FALSE(seeds.empty()) << "no seed corpus in fuzz/corpus/" << target.name;
    auto inputs = seeds;
    const auto kept = inputsOf(kFuzzDir / "regressions" / target.name);
    inputs.insert(inputs.end(), kept.begin(), kept.end());
    EXPECT_EQ(target.run(""), "") << "the empty input";
    for (const fs::path& file : inputs) EXPECT_EQ(target.run(test::readBytes(file)), "") << file;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzInputs, ::testing::ValuesIn(fuzz::allTargets().begin(), fuzz::allTargets().end()),
                         [](const auto& target) { return std::string(target.param.name); });

// An input kept under a misspelt folder would never be run again.
TEST(FuzzInputFolders, EveryFolderNamesATarget) {
    for (const char* kind : {"corpus", "regressions"}) {
        const fs::path root = kFuzzDir / kind;
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::directory_iterator(root))
            EXPECT_TRUE(entry.is_directory() && fuzz::findTarget(entry.path().filename().string()))
                << entry.path() << " is no folder of a fuzz target";
    }
}

} // namespace
} // namespace orvo
