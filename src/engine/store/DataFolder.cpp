#include "engine/store/DataFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/store/SettingsStore.h"

namespace orvo {
namespace {

// Relative values are ignored, as the XDG base-directory rules ask.
std::filesystem::path absoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path{};
}

} // namespace

std::filesystem::path defaultDataDirectory(const std::filesystem::path& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    char* pref = SDL_GetPrefPath("orvo", "orvo");
    if (!pref)
        throw StoreError(std::string("cannot find the user's data folder (") + SDL_GetError() +
                         "); pass --data-dir");
    std::filesystem::path dir(pref);
    SDL_free(pref);
    // SDL ends the path with a separator; drop it so callers get a plain folder path.
    return dir.has_filename() ? dir : dir.parent_path();
}

std::filesystem::path settingsFilePath(const std::filesystem::path& dataDir) {
    return dataDir / kSettingsFileName;
}

std::filesystem::path defaultCacheDirectory() {
    if (auto cache = absoluteFromEnv("XDG_CACHE_HOME"); !cache.empty()) return cache / "orvo";
    if (auto home = absoluteFromEnv("HOME"); !home.empty()) return home / ".cache" / "orvo";
    throw StoreError("cannot find the user's cache folder: neither XDG_CACHE_HOME nor HOME is set");
}

} // namespace orvo
