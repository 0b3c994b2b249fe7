/*
 * Stores packages as files named by version hash and reads them back. store() writes a temporary
 * file in the cache folder, flushes it to disk and only then renames it to its final name, which
 * is the one read() opens. The object keeps nothing but the folder path, so what is cached is
 * asked from the disk anew. read() and store() report failures through an error text, while the
 * clean-up calls ignore them.
 */
#include "engine/net/PackageCache.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/net/ScenePackage.h"
#include "engine/resources/FileBytes.h"
#include "engine/store/DataFolder.h"
#include "engine/store/PersistentFiles.h"
#include "engine/store/SettingsStore.h"

namespace orvo {
namespace fs = std::filesystem;

namespace {

constexpr const char* kExtension = ".opk";
constexpr const char* kTemporaryMark = ".part-";

std::string systemReason() { return std::strerror(errno); }

// A new file of a name nobody can guess, made here and now: created exclusively (never through a link
// or over a file someone put there first) inside the cache folder, so the rename stays in the folder.
int createTemporary(const fs::path& folder, std::string_view versionHash, fs::path& file, std::string& error) {
    // mkstemp needs the six X at the very end and writes the real name over them in place, so
    // `pattern` holds it afterwards.
    std::string pattern = (folder / (std::string(versionHash) + kExtension + kTemporaryMark + "XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = pattern + ": cannot be created (" + systemReason() + ")";
        return -1;
    }
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    file = pattern;
    return fd;
}

// Writes the whole buffer and flushes it to the disk before the rename makes it visible; closes `fd`.
bool writeDurably(int fd, const fs::path& file, std::string_view bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress. The reason is read
        // before close(), which may change errno.
        if (n <= 0) {
            error = file.string() + ": cannot be written (" + systemReason() + ")";
            ::close(fd);
            return false;
        }
        // write() may take only part: after 4 of 10 bytes the next call sends the last 6.
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = file.string() + ": cannot be flushed to disk (" + systemReason() + ")";
        ::close(fd);
        return false;
    }
    // close() can report a late write error, so its result counts; the descriptor is not closed a
    // second time.
    if (::close(fd) != 0) {
        error = file.string() + ": cannot be closed (" + systemReason() + ")";
        return false;
    }
    return true;
}

} // namespace

PackageCache::PackageCache(fs::path folder) : folder_(std::move(folder)) {}

fs::path PackageCache::fileFor(std::string_view versionHash) const {
    // The hash goes into the file name as it is, so its form must be checked first, as
    // PackageDownloader::fetch does.
    return folder_ / (std::string(versionHash) + kExtension);
}

std::optional<std::string> PackageCache::read(std::string_view versionHash, std::string& error) const {
    const fs::path file = fileFor(versionHash);
    std::error_code ec;
    // A plain miss leaves `error` untouched, which lets the caller tell it from a copy that cannot
    // be read.
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::string bytes;
    if (!readFileBytes(file, ScenePackage::kMaxPackageBytes, bytes, error)) return std::nullopt;
    return bytes;
}

bool PackageCache::store(std::string_view versionHash, std::string_view bytes, std::string& error) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        error = folder_.string() + ": cannot be created (" + ec.message() + ")";
        return false;
    }
    fs::path temporary;
    const int fd = createTemporary(folder_, versionHash, temporary, error);
    if (fd < 0) return false;
    if (!writeDurably(fd, temporary, bytes, error)) {
        // `error` keeps the reason of the failed write; the result of this removal is ignored.
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, fileFor(versionHash), ec);
    if (ec) {
        error = fileFor(versionHash).string() + ": cannot be put in place (" + ec.message() + ")";
        fs::remove(temporary, ec);
        return false;
    }
    persistWrittenFiles();
    return true;
}

void PackageCache::discard(std::string_view versionHash) const {
    std::error_code ec;
    // True only when a file was really removed, so a miss causes no needless call.
    if (fs::remove(fileFor(versionHash), ec)) persistWrittenFiles();
}

void PackageCache::removeStaleTemporaries() const {
    std::error_code ec;
    // A younger file may still be in use by another running process.
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // A folder that does not exist sets `ec` and ends the loop at once.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(kTemporaryMark) == std::string::npos) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (!timeError && written < cutoff) fs::remove(it->path(), timeError);
    }
}

fs::path defaultPackageCacheFolder(std::string& error) {
// In the browser the app's storage is the one folder the page keeps.
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(__EMSCRIPTEN__)
    char* pref = SDL_GetPrefPath("orvo", "orvo");
    if (!pref) {
        error = std::string("cannot find the app's storage folder (") + SDL_GetError() + ")";
        return {};
    }
    fs::path dir = fs::path(pref) / "cache";
    SDL_free(pref);
    return dir;
#else
    try {
        return defaultCacheDirectory();
    } catch (const StoreError& e) {
        error = e.what();
        return {};
    }
#endif
}

} // namespace orvo
