#pragma once
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/net/Release.h"
#include "engine/net/ScenePackage.h"

namespace orvo {

// One package being fetched. The downloader fills it in while it is polled; the game reads it.
class PackageRequest {
public:
    const PackageEndpoint& endpoint() const { return endpoint_; }
    // −1 while the size of the transfer is not known yet, else the share received; 1 once the
    // request has finished, whatever its outcome.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return done_ && !package_; }
    // Why the request failed: the package, the address and the reason.
    const std::string& error() const { return error_; }
    bool servedFromCache() const { return fromCache_; }
    // The checked and parsed package once done; null on failure.
    std::shared_ptr<const ScenePackage> package() const { return package_; }

private:
    friend class PackageDownloader;
    PackageEndpoint endpoint_;
    float progress_ = -1.f;
    bool done_ = false;
    bool fromCache_ = false;
    std::string error_;
    std::shared_ptr<const ScenePackage> package_;
};

// Fetches scene packages over http://, https:// and file://, a few at a time, without blocking:
// poll() advances every transfer and is called once per frame. The bytes move through the
// platform's PackageTransport (libcurl on the desktop, the browser's fetch in the browser).
//
// A package is served from the cache when a copy of its version hash is there and still matches its
// CRC-32; a copy that does not is dropped and fetched again. Every fetched package must match its
// CRC-32 and parse before it is used or cached. http(s) packages are cached; file:// ones are read
// in place. A failed request leaves the cache as it was. Every request ends: a transfer that stalls,
// goes too slowly or takes too long fails with the package, its address and the rule it broke.
//
// While installed, the downloader tells the scene manager which packages did not come, so an error
// for a scene that no source holds names them.
class PackageDownloader {
public:
    struct Settings {
        std::filesystem::path cacheFolder;
        // A transfer that receives nothing for this long fails.
        std::chrono::milliseconds stallTimeout{30000};
        std::size_t maxParallel = 5;
        // A transfer that receives fewer than minBytesPerSecond on average over rateWindow fails, so
        // a server that drips a byte now and then cannot keep it going; 0 turns the rule off.
        std::size_t minBytesPerSecond = 1024;
        std::chrono::milliseconds rateWindow{15000};
        // However its bytes come, a package that has not arrived after this long fails.
        std::chrono::milliseconds timeLimit{300000};
    };

    explicit PackageDownloader(Settings settings);
    ~PackageDownloader();
    PackageDownloader(const PackageDownloader&) = delete;
    PackageDownloader& operator=(const PackageDownloader&) = delete;

    std::shared_ptr<PackageRequest> fetch(const PackageEndpoint& endpoint);
    void poll();
    // Requests started or waiting for a free transfer.
    std::size_t pending() const;

    // The run's downloader, polled by the frame loop before the scene's hooks. Installing nothing
    // removes it (its unfinished requests fail).
    static void install(std::unique_ptr<PackageDownloader> downloader);
    static PackageDownloader* installed();

private:
    struct Impl;
    struct Transfer;
    static void succeed(PackageRequest& request, std::shared_ptr<const ScenePackage> package, bool fromCache);
    static void fail(PackageRequest& request, std::string error);
    static void setProgress(PackageRequest& request, float progress);
    std::unique_ptr<Impl> impl_;
};

} // namespace orvo
