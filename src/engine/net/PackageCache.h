#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace orvo {

// Fetched scene packages on disk, one file per version hash ("<hash>.opk"). A copy is written to a
// temporary file and renamed into place, so a crash mid-write never leaves a half package under a
// name that is later served. The temporary file's name cannot be guessed and it is created anew,
// so a link planted in the folder never turns the write onto a file elsewhere. The cache knows
// nothing of checksums: its caller checks what it reads.
class PackageCache {
public:
    explicit PackageCache(std::filesystem::path folder);

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path fileFor(std::string_view versionHash) const;

    // The cached bytes, or nothing when there is no copy (or it cannot be read, which `error` says).
    std::optional<std::string> read(std::string_view versionHash, std::string& error) const;
    bool store(std::string_view versionHash, std::string_view bytes, std::string& error) const;
    void discard(std::string_view versionHash) const;
    // Removes temporary files older than an hour that a crash left behind.
    void removeStaleTemporaries() const;

private:
    std::filesystem::path folder_;
};

// The cache folder of this device: $XDG_CACHE_HOME/orvo or ~/.cache/orvo on desktops, a "cache"
// folder under the app's own storage on phones. Empty (with `error` set) when there is none.
std::filesystem::path defaultPackageCacheFolder(std::string& error);

} // namespace orvo
