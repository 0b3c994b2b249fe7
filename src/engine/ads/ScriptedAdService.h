#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/ads/AdService.h"

namespace orvo {

// A service whose every answer the caller decides, for tests: readiness per placement, when
// initialisation completes and how each advertisement ends. It reports only when told to.
class ScriptedAdService : public AdService {
public:
    // What the game asked of it.
    std::string gameId;
    bool testMode = false;
    int initializeCalls = 0;
    std::vector<std::string> shown;
    std::vector<std::string> bannersShown;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    bool bannerHidden = false;

    // False: initialize() is recorded but the service stays uninitialised until completeInitialization().
    bool initializesAtOnce = true;

    void setReady(const std::string& placementId, bool ready) { ready_[placementId] = ready; }
    void completeInitialization() { initialized_ = true; }

    // Tells the listeners, now, as a service would on a later frame.
    void reportReady(const std::string& placementId) { notifyReady(placementId); }
    void reportError(const std::string& message) { notifyError(message); }
    void reportStarted(const std::string& placementId) { notifyStarted(placementId); }
    void reportFinished(const std::string& placementId, ShowResult result) { notifyFinished(placementId, result); }

    void initialize(const std::string& id, bool test) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId) override { shown.push_back(placementId); }
    void setBannerPosition(BannerPosition position) override { bannerPosition = position; }
    void showBanner(const std::string& placementId) override;
    void hideBanner() override { bannerHidden = true; }

private:
    std::map<std::string, bool> ready_;
    bool initialized_ = false;
};

} // namespace orvo
