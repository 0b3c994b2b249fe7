/*
 * Checks which state folder results from different values of XDG_STATE_HOME and HOME. Each case
 * sets or clears both variables through scoped guards, so the machine's own environment does not
 * matter, and the guards put the old values back when the case ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/XdgPaths.h"

namespace orvo {
namespace {

// Sets or clears an environment variable for one test and puts the old value back.
class EnvValue {
public:
    EnvValue(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied at once, since setenv may invalidate the text getenv points to. A variable that
        // was unset leaves old_ empty, and the destructor then unsets it again.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~EnvValue() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Not copied, so the name has to outlive the guard; string literals do.
    const char* name_;
    std::optional<std::string> old_;
};

struct XdgCase {
    const char* what;
    // nullopt leaves the variable unset, which is a different case from an empty string.
    std::optional<std::string> state;
    std::optional<std::string> home;
    std::string expected;
};

class XdgStateFolder : public testing::TestWithParam<XdgCase> {};

TEST_P(XdgStateFolder, FollowsTheBaseDirectoryRules) {
    const XdgCase& c = GetParam();
    EnvValue state("XDG_STATE_HOME", c.state);
    EnvValue home("HOME", c.home);
    EXPECT_EQ(defaultStateDirectory().string(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Environments, XdgStateFolder,
    testing::Values(XdgCase{"absolute variable", "/var/tmp/st", "/home/p", "/var/tmp/st/orvo"},
                    XdgCase{"unset variable", std::nullopt, "/home/p", "/home/p/.local/state/orvo"},
                    XdgCase{"empty variable is ignored", "", "/home/p", "/home/p/.local/state/orvo"},
                    XdgCase{"relative variable is ignored", "state", "/home/p", "/home/p/.local/state/orvo"},
                    XdgCase{"relative home gives nothing", std::nullopt, "home", ""},
                    XdgCase{"nothing set", std::nullopt, std::nullopt, ""}));

} // namespace
} // namespace orvo
