/*
 * Registers the engine's component types first and then each game area's, walking the whole list
 * on the first call and returning at once on later ones.
 */
#include "game/GameComponents.h"

#include "engine/EngineComponents.h"

namespace orvo {

void registerGameComponents() {
    static bool registered = false;
    if (registered) return;
    // Set before the list runs, so a nested call would return instead of starting it again.
    registered = true;
    registerEngineComponents();
    registerPresentationComponents();
    registerPersistenceComponents();
    registerEquipmentComponents();
    registerHeroesComponents();
    registerBossesComponents();
    registerBattleComponents();
    registerDemoComponents();
    registerAdsComponents();
    registerLandingComponents();
    registerMenuComponents();
    registerStoryComponents();
    registerMusicComponents();
    registerTownComponents();
    registerPharmacyComponents();
}

} // namespace orvo
