#include "engine/net/PackageDownloader.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/net/PackageCache.h"

namespace orvo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kSystemName = "packageDownloads";

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool isFileUrl(const std::string& url) {
    return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "file://", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

std::string describe(const PackageEndpoint& endpoint) {
    return "scene package '" + endpoint.name + "' from " + endpoint.url;
}

std::string hex32(std::uint32_t value) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

std::string seconds(std::chrono::milliseconds ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(ms.count()) / 1000.0);
    return text;
}

// The checks every package passes before it is used or cached: its checksum, then its container.
std::shared_ptr<const ScenePackage> verify(const PackageEndpoint& endpoint, const std::string& bytes,
                                           std::string& error) {
    const std::uint32_t crc = crc32Of(bytes);
    if (crc != endpoint.crc) {
        error = describe(endpoint) + ": checksum " + hex32(crc) + " of its " + std::to_string(bytes.size()) +
                " bytes does not match the release's " + hex32(endpoint.crc);
        return nullptr;
    }
    auto package = ScenePackage::parse(bytes, describe(endpoint), error);
    if (!package) return nullptr;
    return std::make_shared<const ScenePackage>(std::move(*package));
}

} // namespace

struct PackageDownloader::Transfer {
    std::shared_ptr<PackageRequest> request;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
    char curlError[CURL_ERROR_SIZE] = {};
    Clock::time_point lastData;

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* self) {
        auto& t = *static_cast<Transfer*>(self);
        const std::size_t n = size * count;
        if (t.body.size() + n > ScenePackage::kMaxPackageBytes) {
            t.tooLarge = true;
            return 0;  // ends the transfer with a write error
        }
        t.body.append(data, n);
        t.lastData = Clock::now();
        return n;
    }

    static int onProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto& t = *static_cast<Transfer*>(self);
        // Taking a handle out of the transfers may report once more; a finished request keeps its 1.
        if (total > 0 && !t.request->isDone())
            setProgress(*t.request, std::min(1.f, static_cast<float>(static_cast<double>(now) /
                                                                     static_cast<double>(total))));
        return 0;
    }
};

struct PackageDownloader::Impl {
    Settings settings;
    PackageCache cache;
    CURLM* multi = nullptr;
    std::deque<std::shared_ptr<PackageRequest>> waiting;
    std::vector<std::unique_ptr<Transfer>> running;

    explicit Impl(Settings s) : settings(std::move(s)), cache(settings.cacheFolder) {
        initCurlOnce();
        multi = curl_multi_init();
        cache.removeStaleTemporaries();
    }

    ~Impl() {
        for (auto& t : running) {
            curl_multi_remove_handle(multi, t->easy);
            curl_easy_cleanup(t->easy);
            fail(*t->request, describe(t->request->endpoint()) + ": cancelled");
        }
        for (auto& r : waiting) fail(*r, describe(r->endpoint()) + ": cancelled");
        if (multi) curl_multi_cleanup(multi);
    }

    bool start(const std::shared_ptr<PackageRequest>& request) {
        auto t = std::make_unique<Transfer>();
        t->request = request;
        t->easy = curl_easy_init();
        if (!t->easy || !multi) {
            if (t->easy) curl_easy_cleanup(t->easy);
            fail(*request, describe(request->endpoint()) + ": the network library could not start a transfer");
            return false;
        }
        CURL* e = t->easy;
        const long stallMs = static_cast<long>(settings.stallTimeout.count());
        curl_easy_setopt(e, CURLOPT_URL, request->endpoint().url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, stallMs);
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ScenePackage::kMaxPackageBytes));
        curl_easy_setopt(e, CURLOPT_USERAGENT, "orvo");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->curlError);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        if (curl_multi_add_handle(multi, e) != CURLM_OK) {
            curl_easy_cleanup(e);
            fail(*request, describe(request->endpoint()) + ": the network library refused the transfer");
            return false;
        }
        t->lastData = Clock::now();
        running.push_back(std::move(t));
        return true;
    }

    void startWaiting() {
        while (!waiting.empty() && running.size() < std::max<std::size_t>(1, settings.maxParallel)) {
            auto next = waiting.front();
            waiting.pop_front();
            start(next);
        }
    }

    std::string transferError(const Transfer& t, CURLcode result) const {
        const std::string what = describe(t.request->endpoint());
        if (t.tooLarge) return what + ": larger than " + std::to_string(ScenePackage::kMaxPackageBytes) + " bytes";
        if (result != CURLE_OK)
            return what + ": " + curl_easy_strerror(result) + (t.curlError[0] ? std::string(" (") + t.curlError + ")" : "");
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (!isFileUrl(t.request->endpoint().url) && status != 200)
            return what + ": the server answered with HTTP status " + std::to_string(status);
        return {};
    }

    void finish(Transfer& t, CURLcode result) {
        PackageRequest& request = *t.request;
        std::string error = transferError(t, result);
        std::shared_ptr<const ScenePackage> package;
        if (error.empty()) package = verify(request.endpoint(), t.body, error);
        if (!package) {
            Debug::logError(error);
            fail(request, error);
            return;
        }
        if (!isFileUrl(request.endpoint().url)) {
            std::string cacheError;
            if (!cache.store(request.endpoint().versionHash, t.body, cacheError))
                Debug::logWarning("scene package '" + request.endpoint().name + "' is not cached: " + cacheError);
        }
        succeed(request, std::move(package), false);
    }

    void remove(Transfer* t) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        std::erase_if(running, [t](const std::unique_ptr<Transfer>& p) { return p.get() == t; });
    }

    void collectFinished() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            finish(*t, msg->data.result);
            remove(t);
        }
    }

    void failStalled() {
        const auto now = Clock::now();
        std::vector<Transfer*> stalled;
        for (auto& t : running)
            if (now - t->lastData > settings.stallTimeout) stalled.push_back(t.get());
        for (Transfer* t : stalled) {
            const std::string error =
                describe(t->request->endpoint()) + ": received nothing for " + seconds(settings.stallTimeout);
            Debug::logError(error);
            fail(*t->request, error);
            remove(t);
        }
    }

    void poll() {
        startWaiting();
        if (running.empty()) return;
        int stillRunning = 0;
        if (const CURLMcode rc = curl_multi_perform(multi, &stillRunning); rc != CURLM_OK)
            Debug::logError(std::string("package downloads: ") + curl_multi_strerror(rc));
        collectFinished();
        failStalled();
        startWaiting();
    }
};

PackageDownloader::PackageDownloader(Settings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
PackageDownloader::~PackageDownloader() = default;

std::shared_ptr<PackageRequest> PackageDownloader::fetch(const PackageEndpoint& endpoint) {
    auto request = std::make_shared<PackageRequest>();
    request->endpoint_ = endpoint;
    std::string refusal;
    if (!isPackageUrl(endpoint.url)) refusal = "not an http://, https:// or file:// address";
    else if (!isVersionHash(endpoint.versionHash))
        refusal = "version hash '" + endpoint.versionHash + "' is not 32 hexadecimal digits";
    if (!refusal.empty()) {
        Debug::logError(describe(endpoint) + ": " + refusal);
        fail(*request, describe(endpoint) + ": " + refusal);
        return request;
    }
    if (!isFileUrl(endpoint.url)) {
        std::string error;
        if (auto bytes = impl_->cache.read(endpoint.versionHash, error)) {
            if (auto package = verify(endpoint, *bytes, error)) {
                succeed(*request, std::move(package), true);
                return request;
            }
            // A damaged copy is only a missed cache: drop it, so it is never served again, and fetch anew.
            Debug::logWarning("cached copy " + impl_->cache.fileFor(endpoint.versionHash).string() +
                              " is dropped: " + error);
            impl_->cache.discard(endpoint.versionHash);
        } else if (!error.empty()) {
            Debug::logWarning("cached copy is not used: " + error);
        }
    }
    impl_->waiting.push_back(request);
    impl_->startWaiting();
    return request;
}

void PackageDownloader::poll() { impl_->poll(); }

std::size_t PackageDownloader::pending() const { return impl_->waiting.size() + impl_->running.size(); }

void PackageDownloader::succeed(PackageRequest& request, std::shared_ptr<const ScenePackage> package,
                                bool fromCache) {
    request.package_ = std::move(package);
    request.fromCache_ = fromCache;
    request.progress_ = 1.f;
    request.done_ = true;
}

void PackageDownloader::fail(PackageRequest& request, std::string error) {
    request.error_ = std::move(error);
    request.package_.reset();
    request.progress_ = 1.f;
    request.done_ = true;
}

void PackageDownloader::setProgress(PackageRequest& request, float progress) { request.progress_ = progress; }

namespace {
std::unique_ptr<PackageDownloader>& installedDownloader() {
    static std::unique_ptr<PackageDownloader> d;
    return d;
}
} // namespace

void PackageDownloader::install(std::unique_ptr<PackageDownloader> downloader) {
    installedDownloader() = std::move(downloader);
    if (installedDownloader())
        FrameLoop::addSystemBeforeScene(kSystemName, [] {
            if (PackageDownloader* d = installed()) d->poll();
        });
    else
        FrameLoop::removeSystem(kSystemName);
}

PackageDownloader* PackageDownloader::installed() { return installedDownloader().get(); }

} // namespace orvo
