#include "engine/store/DataFolder.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/platform/XdgPaths.h"
#include "engine/store/SettingsStore.h"

namespace orvo {

std::filesystem::path defaultDataDirectory(const std::filesystem::path& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
#if defined(__linux__) && !defined(__ANDROID__)
    // SDL's own choice takes an empty or relative XDG_DATA_HOME as it stands (a save at /orvo/orvo,
    // or beside wherever the game was started); the same folder, by the XDG rules.
    const std::filesystem::path base = xdgBaseFolder("XDG_DATA_HOME", ".local/share");
    if (base.empty())
        throw StoreError("cannot find the user's data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir");
    const std::filesystem::path dir = base / "orvo" / "orvo";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        throw StoreError("cannot create the data folder " + dir.string() + ": " + ec.message() + "; pass --data-dir");
    return dir;
#else
    char* pref = SDL_GetPrefPath("orvo", "orvo");
    if (!pref)
        throw StoreError(std::string("cannot find the user's data folder (") + SDL_GetError() +
                         "); pass --data-dir");
    std::filesystem::path dir(pref);
    SDL_free(pref);
    // SDL ends the path with a separator; drop it so callers get a plain folder path.
    return dir.has_filename() ? dir : dir.parent_path();
#endif
}

std::filesystem::path settingsFilePath(const std::filesystem::path& dataDir) {
    return dataDir / kSettingsFileName;
}

std::filesystem::path defaultCacheDirectory() {
    if (auto cache = xdgBaseFolder("XDG_CACHE_HOME", ".cache"); !cache.empty()) return cache / "orvo";
    throw StoreError("cannot find the user's cache folder: neither XDG_CACHE_HOME nor HOME is set");
}

} // namespace orvo
