/*
 * Fetches scene packages, from the disk cache when a good copy is there and otherwise through a
 * PackageTransport. fetch() hands back a request that the caller watches; it waits in a queue
 * until a transfer is free, and poll(), run before the scene in each frame, lets the transport
 * report data and ends. Bytes from either way must pass verify() before succeed() puts the package
 * into the request. poll() also ends transfers that are too long, silent or slow. install() ties
 * one downloader to the frame loop and to the scene lookup.
 */
#include "engine/net/PackageDownloader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/net/PackageCache.h"
#include "engine/net/PackageTransport.h"

namespace orvo {
namespace {

using Clock = std::chrono::steady_clock;
// Names both the frame system and the scene source, so install() can remove the two with it.
constexpr const char* kSystemName = "packageDownloads";

bool isFileUrl(const std::string& url) {
    // The size check comes first because begin() + 7 would run past the end of a shorter address.
    return url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "file://", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

std::string describe(const PackageEndpoint& endpoint) {
    return "scene package '" + endpoint.name + "' from " + endpoint.url;
}

std::string hex32(std::uint32_t value) {
    // Room for "0x", eight digits and the closing zero: 2 + 8 + 1 = 11.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08x", value);
    return text;
}

std::string seconds(std::chrono::milliseconds ms) {
    char text[32];
    // 1500 ms becomes "1.5 s" and 2000 ms becomes "2 s".
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(ms.count()) / 1000.0);
    return text;
}

// The checks every package passes before it is used or cached: its checksum, then its container.
std::shared_ptr<const ScenePackage> verify(const PackageEndpoint& endpoint, const std::string& bytes,
                                           std::string& error) {
    const std::uint32_t crc = crc32Of(bytes);
    // Checked before parsing, so a cut or altered download is reported as a checksum mismatch and
    // its bytes never reach the parser.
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

std::string tooLargeReason(std::size_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

std::string httpStatusReason(long status) { return "the server answered with HTTP status " + std::to_string(status); }

std::string redirectSchemesFor(std::string_view url) {
    const bool plainHttp = url.size() >= 7 && std::equal(url.begin(), url.begin() + 7, "http://", [](char a, char b) {
                               return std::tolower(static_cast<unsigned char>(a)) == b;
                           });
    // A plain http address may move up to https, but an https one may not be led down to http.
    return plainHttp ? "http,https" : "https";
}

// One running transfer with the times and byte totals that brokenRule() judges it by.
struct PackageDownloader::Transfer {
    std::shared_ptr<PackageRequest> request;
    Clock::time_point started;
    std::size_t received = 0;
    Clock::time_point lastData;
    // (when, bytes received by then) at each change, back to the last one before the rate window.
    std::deque<std::pair<Clock::time_point, std::size_t>> counts;

    Transfer(std::shared_ptr<PackageRequest> r, Clock::time_point now)
        : request(std::move(r)), started(now), lastData(now), counts{{now, 0}} {}

    void take(std::size_t bytes, Clock::time_point now) {
        // `bytes` is the total so far, not the size of a piece. A repeated total does not renew
        // lastData, so it cannot hide a stall.
        if (bytes <= received) return;
        received = bytes;
        lastData = now;
        counts.emplace_back(now, bytes);
    }

    // Bytes received over the last `window`, or nothing while the transfer is younger than that.
    std::optional<std::size_t> receivedOver(std::chrono::milliseconds window, Clock::time_point now) {
        // With a window of 10 s, now at 25 s and counts (0 s, 0), (12 s, 500), (20 s, 900), `from`
        // is 15 s. The first entry is dropped, the one at 12 s stays as the total at the window's
        // start, and the result is 900 - 500 = 400. The constructor's first entry and the size
        // check keep front() valid.
        const Clock::time_point from = now - window;
        if (started > from) return std::nullopt;
        while (counts.size() > 1 && counts[1].first <= from) counts.pop_front();
        return received - counts.front().second;
    }
};

// Requests move from `waiting` to `running` and leave it when they finish, fail or are cancelled.
struct PackageDownloader::Impl : PackageTransport::Listener {
    Settings settings;
    PackageCache cache;
    std::unique_ptr<PackageTransport> transport = PackageTransport::create();
    std::deque<std::shared_ptr<PackageRequest>> waiting;
    std::map<PackageTransport::Id, Transfer> running;
    // Ids are not reused, so a late report for an ended transfer finds no entry and is ignored.
    PackageTransport::Id nextId = 1;
    // Every request still held by someone, for naming the packages that did not come.
    std::vector<std::weak_ptr<PackageRequest>> made;

    // `cache` is built from `settings`, so `settings` must stay declared before it.
    explicit Impl(Settings s) : settings(std::move(s)), cache(settings.cacheFolder) { cache.removeStaleTemporaries(); }

    ~Impl() override {
        // Requests can outlive the downloader; failing the open ones here keeps their holders from
        // waiting forever for isDone().
        for (auto& [id, t] : running) {
            transport->cancel(id);
            fail(*t.request, describe(t.request->endpoint()) + ": cancelled");
        }
        for (auto& r : waiting) fail(*r, describe(r->endpoint()) + ": cancelled");
    }

    void start(const std::shared_ptr<PackageRequest>& request) {
        const PackageTransport::Id id = nextId++;
        std::string failure;
        if (!transport->start(id, request->endpoint().url, settings.stallTimeout, failure)) {
            // A transfer that cannot start never enters `running`, so it takes no slot and
            // startWaiting() goes on with the next request.
            fail(*request, describe(request->endpoint()) + ": " + failure);
            return;
        }
        running.emplace(id, Transfer(request, Clock::now()));
    }

    void startWaiting() {
        // A maxParallel of 0 counts as 1, since otherwise no request would ever start.
        while (!waiting.empty() && running.size() < std::max<std::size_t>(1, settings.maxParallel)) {
            auto next = waiting.front();
            waiting.pop_front();
            start(next);
        }
    }

    void onReceived(PackageTransport::Id id, std::size_t received, std::size_t total) override {
        const auto it = running.find(id);
        if (it == running.end()) return;
        Transfer& t = it->second;
        t.take(received, Clock::now());
        // A total of 0 gives no ratio, so progress stays as it was. 300 of 1200 bytes give 0.25,
        // and the cap holds it at 1 if more arrives than was announced.
        if (total > 0)
            setProgress(*t.request, std::min(1.f, static_cast<float>(static_cast<double>(received) /
                                                                     static_cast<double>(total))));
    }

    void onFinished(PackageTransport::Id id, std::string body, std::string failure) override {
        const auto it = running.find(id);
        if (it == running.end()) return;
        // Copied before the erase, which destroys the Transfer and its hold on the request.
        const std::shared_ptr<PackageRequest> request = it->second.request;
        running.erase(it);
        std::string error = failure.empty() ? std::string() : describe(request->endpoint()) + ": " + failure;
        std::shared_ptr<const ScenePackage> package;
        // A transport failure skips the checks; a failed check fills `error`, so a null package
        // has a reason in both cases.
        if (error.empty()) package = verify(request->endpoint(), body, error);
        if (!package) {
            Debug::logError(error);
            fail(*request, error);
            return;
        }
        if (!isFileUrl(request->endpoint().url)) {
            std::string cacheError;
            // A full disk or similar trouble costs only the cached copy; the request still
            // succeeds with the package in memory.
            if (!cache.store(request->endpoint().versionHash, body, cacheError))
                Debug::logWarning("scene package '" + request->endpoint().name + "' is not cached: " + cacheError);
        }
        succeed(*request, std::move(package), false);
    }

    // Why a transfer must end now, or "" while it may go on.
    std::string brokenRule(Transfer& t, Clock::time_point now) const {
        // The rules are tried from the total time to the silence to the rate, and the first one
        // broken gives the message.
        if (now - t.started > settings.timeLimit)
            return "not finished within " + seconds(settings.timeLimit) + " (" + std::to_string(t.received) +
                   " bytes received)";
        if (now - t.lastData > settings.stallTimeout) return "received nothing for " + seconds(settings.stallTimeout);
        // A minimum of 0 switches the rate rule off; the two time limits above still hold.
        if (settings.minBytesPerSecond == 0) return {};
        const auto recent = t.receivedOver(settings.rateWindow, now);
        // With 1000 bytes a second and a window of 10000 ms, at least 1000 * 10000 / 1000 = 10000
        // bytes must have come.
        const double least = static_cast<double>(settings.minBytesPerSecond) *
                             static_cast<double>(settings.rateWindow.count()) / 1000.0;
        // `recent` is empty while the transfer is younger than the window, so a slow start is not
        // punished.
        if (recent && static_cast<double>(*recent) < least)
            return "received " + std::to_string(*recent) + " bytes in the last " + seconds(settings.rateWindow) +
                   ", less than " + std::to_string(settings.minBytesPerSecond) + " bytes a second";
        return {};
    }

    void failOverdue() {
        const auto now = Clock::now();
        // Collected first and ended in a second loop, because erasing from `running` inside the
        // first would break its iteration.
        std::vector<std::pair<PackageTransport::Id, std::string>> overdue;
        for (auto& [id, t] : running)
            if (std::string rule = brokenRule(t, now); !rule.empty()) overdue.emplace_back(id, std::move(rule));
        for (const auto& [id, rule] : overdue) {
            PackageRequest& request = *running.at(id).request;
            const std::string error = describe(request.endpoint()) + ": " + rule;
            Debug::logError(error);
            // The reference is used before the erase, since the map entry may be the last owner of
            // the request.
            fail(request, error);
            transport->cancel(id);
            running.erase(id);
        }
    }

    // What became of each package that has not come: its error, or how far it is.
    void noteWhatDidNotCome() const {
        const auto now = Clock::now();
        for (const auto& weak : made) {
            const auto request = weak.lock();
            // Requests that nobody holds any more and those that succeeded have nothing to
            // explain.
            if (!request || (request->isDone() && !request->failed())) continue;
            if (request->failed()) {
                SceneManager::noteMissing(request->error());
                continue;
            }
            std::string where = "waiting for a free transfer";
            // A request not found in `running` keeps the waiting text. The time is cut to tenths:
            // 1234 ms / 100 * 100 is 1200 ms, shown as "1.2 s".
            for (const auto& [id, t] : running)
                if (t.request == request)
                    where = "not finished after " +
                            seconds(std::chrono::duration_cast<std::chrono::milliseconds>(now - t.started) / 100 * 100) + " (" +
                            std::to_string(t.received) + " bytes received)";
            SceneManager::noteMissing(describe(request->endpoint()) + ": " + where);
        }
    }

    void poll() {
        startWaiting();
        if (running.empty()) return;
        transport->poll(*this);
        // Runs after the transport has reported, so data that came in this poll counts before a
        // transfer is judged overdue.
        failOverdue();
        // Slots freed by finished or overdue transfers are filled in the same frame instead of the
        // next.
        startWaiting();
    }
};

PackageDownloader::PackageDownloader(Settings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}
PackageDownloader::~PackageDownloader() = default;

// A refused address or a good cached copy gives a request that is already done; otherwise it is
// queued and poll() carries it on.
std::shared_ptr<PackageRequest> PackageDownloader::fetch(const PackageEndpoint& endpoint) {
    auto request = std::make_shared<PackageRequest>();
    request->endpoint_ = endpoint;
    // Drops entries whose request is gone, so the list does not grow with each fetch.
    std::erase_if(impl_->made, [](const std::weak_ptr<PackageRequest>& r) { return r.expired(); });
    // Entered before the checks, so a refused request is also named when a scene is missing.
    impl_->made.push_back(request);
    std::string refusal;
    // Both checks come before the cache is touched, because the hash becomes part of a file name
    // there.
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
        // The cache does not check contents, so its bytes go through the same verify() as a
        // download.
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
    // Starts at once when a slot is free, without waiting for the next frame's poll.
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
    // Progress reaches 1 on failure too, so it does not tell success; failed() does.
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
    // Destroys the downloader installed before, whose destructor fails its open requests.
    installedDownloader() = std::move(downloader);
    if (installedDownloader()) {
        FrameLoop::addSystemBeforeScene(kSystemName, [] {
            // Looked up on each run instead of captured, so the callback holds no pointer to a
            // downloader that has been replaced.
            if (PackageDownloader* d = installed()) d->poll();
        });
        // It holds no scene: it only names, for a scene no source holds, the packages that did not come.
        SceneManager::addSource(kSystemName, [](const std::string&) -> std::optional<std::string> {
            if (PackageDownloader* d = installed()) d->impl_->noteWhatDidNotCome();
            // Returning nothing lets sceneText go on to the sources added earlier. If one of them
            // holds the scene, the notes go unused and are cleared at the next lookup.
            return std::nullopt;
        });
    } else {
        // Both registrations go together, so neither the frame loop nor a scene lookup keeps a
        // callback for a downloader that is gone.
        FrameLoop::removeSystem(kSystemName);
        SceneManager::removeSource(kSystemName);
    }
}

PackageDownloader* PackageDownloader::installed() { return installedDownloader().get(); }

} // namespace orvo
