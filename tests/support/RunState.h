#pragma once
#include <cstdint>

namespace orvo::test {

// The seed every test starts from, so a test that draws without seeding still replays.
inline constexpr std::uint32_t kTestSeed = 20261224;

// Puts everything a run keeps in statics back to how a fresh run starts: the engine's clock, input,
// application state, scenes, generator and settings store, and each game subsystem's statics.
// Runs before every test (see TestMain.cpp).
void resetRunState();

// Each flow area puts its own statics back (one file per area in tests/support).
void resetLandingState();
void resetMenuState();
void resetStoryMusicState();
void resetTownState();
void resetKingdomState();

} // namespace orvo::test
