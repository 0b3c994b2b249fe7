#pragma once
// A real HTTP server on 127.0.0.1 for the package download tests of the engine and the landing.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace orvo::test {

// A door the server's handlers wait at until the test opens it (or the server goes down).
class Gate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// Serves /<name>.opk from `files`; /slow/, /stall/, /cut/, /chunked/ and /drip/ serve the same files
// in the ways a bad network would, /moved/ and /to-file/ redirect.
class PackageServer {
public:
    PackageServer() {
        server_.Get(R"(/(\w+)\.opk)", [this](const httplib::Request& req, httplib::Response& res) {
            const auto body = bodyFor(req, res);
            if (body) res.set_content(*body, "application/octet-stream");
        });
        // Half the body, then a wait at the gate, then the rest: progress can be seen between.
        server_.Get(R"(/slow/(\w+)\.opk)", [this](const httplib::Request& req, httplib::Response& res) {
            const auto body = bodyFor(req, res);
            if (!body) return;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [this, body = *body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write(body.data(), body.size() / 2);
                                             return true;
                                         }
                                         ++inFlight_;
                                         gate.wait();
                                         --inFlight_;
                                         sink.write(body.data() + offset, body.size() - offset);
                                         return true;
                                     });
        });
        // Headers, then nothing until the gate opens.
        server_.Get(R"(/stall/(\w+)\.opk)", [this](const httplib::Request& req, httplib::Response& res) {
            const auto body = bodyFor(req, res);
            if (!body) return;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [this](std::size_t, std::size_t, httplib::DataSink&) {
                                         gate.wait();
                                         return false;
                                     });
        });
        // Half the announced body, then the connection closes.
        server_.Get(R"(/cut/(\w+)\.opk)", [this](const httplib::Request& req, httplib::Response& res) {
            const auto body = bodyFor(req, res);
            if (!body) return;
            res.set_content_provider(body->size(), "application/octet-stream",
                                     [body = *body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                         sink.write(body.data(), body.size() / 2);
                                         return false;
                                     });
        });
        // No length announced: progress stays unknown until the end.
        server_.Get(R"(/chunked/(\w+)\.opk)", [this](const httplib::Request& req, httplib::Response& res) {
            const auto body = bodyFor(req, res);
            if (!body) return;
            res.set_chunked_content_provider("application/octet-stream",
                                             [this, body = *body](std::size_t offset, httplib::DataSink& sink) {
                                                 if (offset == 0) {
                                                     sink.write(body.data(), body.size() / 2);
                                                     return true;
                                                 }
                                                 gate.wait();
                                                 sink.write(body.data() + offset, body.size() - offset);
                                                 sink.done();
                                                 return true;
                                             });
        });
        // The body a few bytes at a time, `bytes` every `ms` milliseconds; with `/endless` it never ends.
        server_.Get(R"(/drip/(\d+)/(\d+)(/endless)?/(\w+)\.opk)", [this](const httplib::Request& req,
                                                                          httplib::Response& res) {
            const std::size_t step = std::max<std::size_t>(1, std::stoul(req.matches[1].str()));
            const auto every = std::chrono::milliseconds(std::stoul(req.matches[2].str()));
            const bool endless = req.matches[3].matched;
            const auto body = bodyFor(req, res, 4);
            if (!body) return;
            const auto drip = [this, step, every, endless, body = *body](std::size_t offset, httplib::DataSink& sink) {
                if (stopping_) return false;
                std::this_thread::sleep_for(every);
                const std::size_t at = endless ? offset % body.size() : offset;
                sink.write(body.data() + at, std::min(step, body.size() - at));
                if (!endless && offset + step >= body.size()) sink.done();
                return true;
            };
            res.set_chunked_content_provider("application/octet-stream", drip);
        });
        // A redirect to the same package, or to a file:// address on this machine.
        server_.Get(R"(/moved/(\w+)\.opk)", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(url("/" + req.matches[1].str() + ".opk"));
        });
        server_.Get(R"(/to-file/(\w+)\.opk)", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(redirectTarget);
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PackageServer() {
        stopping_ = true;
        gate.open();
        server_.stop();
        thread_.join();
    }
    PackageServer(const PackageServer&) = delete;
    PackageServer& operator=(const PackageServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    int hits() const { return hits_; }
    int inFlight() const { return inFlight_; }

    std::map<std::string, std::string> files;  // set before the first request
    std::string redirectTarget;                 // where /to-file/ sends the client; set before requests
    Gate gate;

private:
    std::optional<std::string> bodyFor(const httplib::Request& req, httplib::Response& res, std::size_t match = 1) {
        ++hits_;
        const auto it = files.find(req.matches[match].str());
        if (it != files.end()) return it->second;
        res.status = 404;
        return std::nullopt;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<int> hits_{0}, inFlight_{0};
    std::atomic<bool> stopping_{false};
};

} // namespace orvo::test
