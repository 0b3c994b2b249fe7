#pragma once
#include <cstdint>

namespace orvo::sim {

// Everything a run keeps in statics, engine and game, back to how a fresh process starts, with
// an empty store in memory and the generator seeded: each simulated battle starts from here.
// With keepStore the store in use stays: a campaign's save carried into its next scene.
void resetRunStatics(std::uint32_t seed, bool keepStore = false);

} // namespace orvo::sim
