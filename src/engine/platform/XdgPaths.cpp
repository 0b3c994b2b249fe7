/*
 * Works out per-user folders from environment variables, falling back from the given variable to
 * HOME and then to an empty path.
 */
#include "engine/platform/XdgPaths.h"

#include <cstdlib>

namespace orvo {
namespace {

std::filesystem::path absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    // A relative value counts as unset, so xdgBaseFolder moves on to its next choice.
    return path.is_absolute() ? path : std::filesystem::path{};
}

} // namespace

std::filesystem::path xdgBaseFolder(const char* variable, const char* homeRelative) {
    if (auto base = absoluteFromEnv(variable); !base.empty()) return base;
    if (auto home = absoluteFromEnv("HOME"); !home.empty()) return home / homeRelative;
    return {};
}

std::filesystem::path defaultStateDirectory() {
    const auto base = xdgBaseFolder("XDG_STATE_HOME", ".local/state");
    // An empty base is passed on as it is; appending to it would give the relative path "orvo".
    return base.empty() ? base : base / "orvo";
}

} // namespace orvo
