/*
 * Holds the advertising service in use and passes its events on to listeners. The first current()
 * or install() also hooks a callback into the frame loop; it looks the service up again on every
 * run, so a swap needs no new hook. Listeners are raw pointers that the service does not own, and
 * the list lives in the service object, so installing another service does not carry them over.
 */
#include "engine/ads/AdService.h"

#include <algorithm>

#include "engine/ads/HouseAdService.h"
#include "engine/core/FrameLoop.h"

namespace orvo {
namespace {

std::unique_ptr<AdService>& installed() {
    static std::unique_ptr<AdService> service;
    return service;
}

// The installed service gets its frame from the engine's loop, whichever service it is.
void runEachFrame() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    FrameLoop::addSystemBeforeScene("orvo.ads", [] { AdService::current().frame(); });
}

} // namespace

const char* showResultName(ShowResult result) {
    switch (result) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
    }
    return "Failed";
}

AdService& AdService::current() {
    if (!installed()) install(nullptr);
    return *installed();
}

std::unique_ptr<AdService> AdService::install(std::unique_ptr<AdService> service) {
    if (!service) service = std::make_unique<HouseAdService>();
    runEachFrame();
    // After the swap the parameter holds the old service, and returning it leaves its lifetime to
    // the caller. The first install returns null.
    std::swap(installed(), service);
    return service;
}

void AdService::addListener(AdListener* listener) {
    if (listener && !hasListener(listener)) listeners_.push_back(listener);
}

void AdService::removeListener(AdListener* listener) { std::erase(listeners_, listener); }

bool AdService::hasListener(const AdListener* listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

template <class F> void AdService::notifyAll(F&& call) {
    // Iterating over a copy keeps the loop valid when a callback adds or removes listeners. The
    // hasListener check skips one removed earlier in the same round; one added during it first
    // hears the next event.
    const std::vector<AdListener*> snapshot = listeners_;
    for (AdListener* l : snapshot)
        if (hasListener(l)) call(*l);
}

void AdService::notifyReady(const std::string& placementId) {
    notifyAll([&](AdListener& l) { l.onAdReady(placementId); });
}
void AdService::notifyError(const std::string& message) {
    notifyAll([&](AdListener& l) { l.onAdError(message); });
}
void AdService::notifyStarted(const std::string& placementId) {
    notifyAll([&](AdListener& l) { l.onAdStarted(placementId); });
}
void AdService::notifyFinished(const std::string& placementId, ShowResult result) {
    notifyAll([&](AdListener& l) { l.onAdFinished(placementId, result); });
}

} // namespace orvo
