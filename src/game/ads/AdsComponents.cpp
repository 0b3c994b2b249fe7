#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/ads/ADSManager.h"

namespace orvo {

// The adapter publishes itself on creation; its callers (landing, pharmacy) ask it from their updates.
void registerAdsComponents() {
    defineComponent<ADSManager>("ADSManager").order(-40).method("startBannerAD", &ADSManager::startBannerAD);
}

} // namespace orvo
