#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace orvo {

// The part of a package download that moves the bytes: libcurl on the desktop, the browser's fetch
// in the browser. The downloader above it queues, times out, checks, caches and words the failures,
// so both behave the same to the game.
class PackageTransport {
public:
    using Id = std::uint64_t;

    class Listener {
    public:
        virtual ~Listener() = default;
        // Bytes received so far, and the whole size (0 while it is not known).
        virtual void onReceived(Id id, std::size_t received, std::size_t total) = 0;
        // The whole body, or why there is none (`failure` not empty), once per transfer.
        virtual void onFinished(Id id, std::string body, std::string failure) = 0;
    };

    // The transport of this platform.
    static std::unique_ptr<PackageTransport> create();

    virtual ~PackageTransport() = default;
    // Starts fetching `url`; false with `failure` when it cannot even start.
    virtual bool start(Id id, const std::string& url, std::chrono::milliseconds connectTimeout,
                       std::string& failure) = 0;
    // Reports what happened since the last call; never blocks.
    virtual void poll(Listener& listener) = 0;
    // Ends a transfer that is no longer wanted; it is not reported.
    virtual void cancel(Id id) = 0;
};

// Reasons a transport gives, worded alike on every platform.
std::string tooLargeReason(std::size_t limit);
std::string httpStatusReason(long status);

// The schemes a redirect of `url` may lead to, as a comma-separated list: a transfer that starts on
// https stays there, a plain http address (a local server) may move to either, and nothing else
// (file:// above all) is ever reached by a redirect.
std::string redirectSchemesFor(std::string_view url);

} // namespace orvo
