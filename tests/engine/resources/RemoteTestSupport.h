// Files served from elsewhere, fetched by hand: a resource folder whose beside-page.txt lists the
// remote files, a transport whose requests wait until the test answers them, and a sound device
// that notes which clips start.
#pragma once
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/FrameLoop.h"
#include "engine/net/PackageTransport.h"
#include "engine/resources/RemoteResources.h"
#include "engine/resources/ResourceTestSupport.h"
#include "engine/resources/Resources.h"

namespace orvo::test {

// What the hand transport was asked, and the answers the test has given but not yet delivered.
struct HandRequests {
    std::vector<std::string> started;  // every address asked for, in order
    std::map<std::string, PackageTransport::Id> open;  // addresses with no answer yet
    std::set<std::string> refusedAtStart;  // addresses whose fetch cannot even start
    std::vector<std::tuple<PackageTransport::Id, std::string, std::string>> answers;  // id, body, failure
    std::vector<PackageTransport::Id> cancelled;
};

class HandTransport : public PackageTransport {
public:
    explicit HandTransport(std::shared_ptr<HandRequests> requests) : requests_(std::move(requests)) {}

    bool start(Id id, const std::string& url, std::chrono::milliseconds, std::string& failure) override {
        requests_->started.push_back(url);
        if (requests_->refusedAtStart.count(url)) {
            failure = "no connection";
            return false;
        }
        requests_->open[url] = id;
        return true;
    }
    void poll(Listener& listener) override {
        auto answers = std::move(requests_->answers);
        requests_->answers.clear();
        for (auto& [id, body, failure] : answers) listener.onFinished(id, body, failure);
    }
    void cancel(Id id) override { requests_->cancelled.push_back(id); }

private:
    std::shared_ptr<HandRequests> requests_;
};

// Clip names the device was asked to play as a source's own clip, in order.
class StartedClips : public AudioBackend {
public:
    explicit StartedClips(std::vector<std::string>& started) : started_(started) {}
    void play(SourceId, const AudioClip& clip, float, bool, bool) override { started_.push_back(clip.name()); }
    void playOneShot(SourceId, const AudioClip& clip, float) override { started_.push_back("shot " + clip.name()); }
    void stop(SourceId, bool) override {}
    void setVolume(SourceId, float) override {}
    void release(SourceId) override {}

private:
    std::vector<std::string>& started_;
};

// A resource folder with `remote` listed as served from elsewhere (names with their extension),
// fetched through a hand transport, and a device that notes the clips started.
class RemoteFolder {
public:
    explicit RemoteFolder(const std::vector<std::string>& remote) : saved_(Resources::root()) {
        std::string list;
        for (const auto& name : remote) list += name + "\n";
        folder.write("beside-page.txt", list);
        Resources::setRoot(folder.path());
        RemoteResources::useTransport(std::make_unique<HandTransport>(requests));
        AudioDevice::install(std::make_unique<StartedClips>(startedClips));
    }
    ~RemoteFolder() {
        AudioDevice::close();
        RemoteResources::useTransport(RemoteResources::platformTransport());
        Resources::setRoot(saved_);
    }
    RemoteFolder(const RemoteFolder&) = delete;
    RemoteFolder& operator=(const RemoteFolder&) = delete;

    static std::string urlOf(const std::string& file) { return "resources/" + file; }

    // The server's answer to the open request for `file`, heard at the next frame.
    void answer(const std::string& file, const std::string& body) { reply(file, body, {}); }
    void refuse(const std::string& file, const std::string& failure) { reply(file, {}, failure); }
    bool isOpen(const std::string& file) const { return requests->open.count(urlOf(file)) > 0; }
    int timesAsked(const std::string& file) const {
        return static_cast<int>(std::count(requests->started.begin(), requests->started.end(), urlOf(file)));
    }

    ResourceFolder folder;
    std::shared_ptr<HandRequests> requests = std::make_shared<HandRequests>();
    std::vector<std::string> startedClips;

private:
    void reply(const std::string& file, std::string body, std::string failure) {
        const auto it = requests->open.find(urlOf(file));
        if (it == requests->open.end()) throw std::logic_error("no open request for " + file);
        requests->answers.emplace_back(it->second, std::move(body), std::move(failure));
        requests->open.erase(it);
    }

    std::filesystem::path saved_;
};

// One second of sound at 1000 frames a second, so game-time lengths are exact.
inline std::string oneSecondWav() { return wavBytes(1, 1000, 16, 1000); }

} // namespace orvo::test
