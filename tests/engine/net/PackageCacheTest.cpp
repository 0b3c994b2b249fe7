// The package cache writes only inside its folder: links planted there, at the names a copy could be
// written under, are never followed, and a file outside the cache keeps its bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <set>
#include <string>

#include "engine/net/PackageCache.h"
#include "support/TestSupport.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

const std::string kHash = "0123456789abcdef0123456789abcdef";

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

TEST(PackageCache, LinksPlantedAtTheNamesItCouldWriteAreNotFollowed) {
    test::TempFolder cacheFolder("orvo-cache-links");
    test::TempFolder outside("orvo-outside");
    const fs::path victim = outside.write("victim", "keep me");
    const fs::path wouldBeCreated = outside / "created-by-the-cache";

    // Every name a copy of this hash was written under before (the game's process id and a count),
    // the name pattern itself, and the copy's own name: half at a file outside, half dangling.
    std::set<std::string> planted;
    std::vector<std::string> names = {kHash + ".opk.part-XXXXXX", kHash + ".opk"};
    for (int n = 0; n < 32; ++n)
        names.push_back(kHash + ".opk.part-" + std::to_string(::getpid()) + "-" + std::to_string(n));
    for (std::size_t i = 0; i < names.size(); ++i) {
        fs::create_symlink(i % 2 ? wouldBeCreated : victim, cacheFolder / names[i]);
        planted.insert(names[i]);
    }

    PackageCache cache(cacheFolder.path());
    std::string error;
    for (const char* bytes : {"the first copy", "the copy that replaces it"}) {
        ASSERT_TRUE(cache.store(kHash, bytes, error)) << error;
        EXPECT_EQ(test::readBytes(victim), "keep me");
        EXPECT_FALSE(fs::exists(wouldBeCreated));
        EXPECT_EQ(fs::symlink_status(cache.fileFor(kHash)).type(), fs::file_type::regular)
            << "the copy replaces the link, not what it points at";
        EXPECT_EQ(test::readBytes(cache.fileFor(kHash)), bytes);
    }
    // Nothing else was written, and the other links are as they were.
    EXPECT_EQ(namesIn(cacheFolder.path()), planted);
    for (const std::string& name : planted) {
        if (name != kHash + ".opk") {
            EXPECT_TRUE(fs::is_symlink(cacheFolder / name)) << name;
        }
    }
    EXPECT_EQ(namesIn(outside.path()), std::set<std::string>{"victim"});
}

TEST(PackageCache, ACopyThatCannotBeWrittenLeavesNoTemporaryFile) {
    test::TempFolder cacheFolder("orvo-cache-full");
    const fs::path blocked = cacheFolder / "not-a-folder";
    test::writeBytes(blocked, "a file where the cache folder should be");
    PackageCache cache(blocked / "packages");
    std::string error;
    EXPECT_FALSE(cache.store(kHash, "bytes", error));
    EXPECT_NE(error.find(blocked.string()), std::string::npos) << error;
    EXPECT_EQ(namesIn(cacheFolder.path()), std::set<std::string>{"not-a-folder"});
}

} // namespace
