#pragma once

namespace orvo {

// Each game folder lists its component types, with their execution orders, in one place.
void registerPresentationComponents();
void registerPersistenceComponents();
void registerEquipmentComponents();
void registerHeroesComponents();
void registerBossesComponents();
void registerBattleComponents();
void registerDemoComponents();
void registerAdsComponents();
// The flow folder (landing, menus, story, music, town) keeps one list per area.
void registerLandingComponents();
void registerMenuComponents();
void registerStoryComponents();
void registerMusicComponents();
void registerTownComponents();
void registerPharmacyComponents();

// Every component type of the engine and the game; safe to call more than once.
void registerGameComponents();

} // namespace orvo
