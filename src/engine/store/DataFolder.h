#pragma once
#include <filesystem>

namespace orvo {

// Name of the save file inside the data folder.
inline constexpr const char* kSettingsFileName = "settings.sqlite";

// The folder saves live in: `overrideDir` when given (the --data-dir flag), else the user's data
// folder for the game as SDL reports it (created if missing). Raises StoreError when there is none.
std::filesystem::path defaultDataDirectory(const std::filesystem::path& overrideDir = {});

// The save file inside a data folder.
std::filesystem::path settingsFilePath(const std::filesystem::path& dataDir);

// Where downloaded scene packages are cached: $XDG_CACHE_HOME/orvo, else ~/.cache/orvo. Not
// created here. Raises StoreError when neither variable gives an absolute folder.
std::filesystem::path defaultCacheDirectory();

} // namespace orvo
