/*
 * Checks how the data folder, the settings file path and the cache folder follow from an explicit
 * argument or from HOME, XDG_DATA_HOME and XDG_CACHE_HOME. Those variables are shared by the whole
 * process, so the tests that depend on them change them through ScopedEnv, which puts the old
 * values back at the end of its scope. Where a folder may really be created, a temporary folder
 * plays the part of the home folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "support/TestSupport.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

// Sets or clears one environment variable for the length of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the variable changes, because setenv may invalidate the pointer getenv
        // returned. An empty optional records "was unset", which differs from "was set to an empty
        // text".
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    // Not copied, so the name must outlive the object; the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataFolder, DataDirFlagWinsOverTheUserFolder) {
    EXPECT_EQ(defaultDataDirectory("/srv/orvo-saves"), fs::path("/srv/orvo-saves"));
    EXPECT_EQ(settingsFilePath("/srv/orvo-saves"), fs::path("/srv/orvo-saves/settings.sqlite"));
}

TEST(DataFolder, UserDataFolderIsTheGamesPreferenceFolderAndExists) {
    test::TempFolder home;
    ScopedEnv data("XDG_DATA_HOME", home.path().c_str());
    fs::path dir = defaultDataDirectory();
    EXPECT_EQ(dir, home.path() / "orvo" / "orvo");
    EXPECT_TRUE(fs::is_directory(dir));
    EXPECT_EQ(settingsFilePath(dir), home.path() / "orvo" / "orvo" / "settings.sqlite");
}

TEST(DataFolder, AnEmptyOrRelativeXdgDataHomeIsIgnored) {
    test::TempFolder home;
    ScopedEnv homeVar("HOME", home.path().c_str());
    for (const char* value : {"", "relative/data"}) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME='") + value + "'");
        ScopedEnv data("XDG_DATA_HOME", value);
        EXPECT_EQ(defaultDataDirectory(), home.path() / ".local" / "share" / "orvo" / "orvo");
    }
    // Nests inside homeVar: destructors run in reverse order, so the temporary home returns first
    // and the real one after it.
    ScopedEnv noHome("HOME", nullptr);
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    EXPECT_THROW(defaultDataDirectory(), StoreError);
}

TEST(DataFolder, CacheFolderFollowsXdgCacheHomeThenHome) {
    struct Case {
        const char* xdgCache;
        const char* home;
        std::optional<fs::path> expected;  // none: no folder can be found
    };
    // A relative XDG path counts as unset: "relative/cache" with HOME "/home/u" gives
    // "/home/u/.cache/orvo", but with a relative HOME too nothing is left and the call throws.
    const Case cases[] = {
        {"/var/cache/u", "/home/u", fs::path("/var/cache/u/orvo")},
        {nullptr, "/home/u", fs::path("/home/u/.cache/orvo")},
        {"", "/home/u", fs::path("/home/u/.cache/orvo")},
        {"relative/cache", "/home/u", fs::path("/home/u/.cache/orvo")},
        {nullptr, nullptr, std::nullopt},
        {"relative/cache", "also/relative", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_CACHE_HOME=") + (c.xdgCache ? c.xdgCache : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        ScopedEnv cache("XDG_CACHE_HOME", c.xdgCache);
        ScopedEnv home("HOME", c.home);
        if (c.expected) {
            EXPECT_EQ(defaultCacheDirectory(), *c.expected);
        } else {
            EXPECT_THROW(defaultCacheDirectory(), StoreError);
        }
    }
}

} // namespace
} // namespace orvo
