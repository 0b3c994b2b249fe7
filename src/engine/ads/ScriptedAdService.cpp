/*
 * Records the requests made of it in public fields for a test to inspect, and answers readiness
 * from a map the test fills.
 */
#include "engine/ads/ScriptedAdService.h"

namespace orvo {

void ScriptedAdService::initialize(const std::string& id, bool test) {
    gameId = id;
    testMode = test;
    ++initializeCalls;
    if (initializesAtOnce) initialized_ = true;
}

bool ScriptedAdService::isReady(const std::string& placementId) const {
    // A placement not given to setReady() counts as not ready.
    const auto it = ready_.find(placementId);
    return it != ready_.end() && it->second;
}

void ScriptedAdService::showBanner(const std::string& placementId) {
    bannersShown.push_back(placementId);
    bannerHidden = false;
}

} // namespace orvo
