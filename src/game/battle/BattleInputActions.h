#pragma once
#include "engine/core/InputActions.h"

namespace orvo {

// What a desktop player presses in battle, by action name: "attack" (Space or J, pad A), "life"
// (K, pad X), "energy" (L, pad Y), "potion1" ... "potion4" (keys 1 to 4; pad shoulders, then the
// d-pad's left and right), "chest" (hold Space or Enter, pad A), "continue" (Enter, pad A) and
// "pause" (P, pad Start). Back is the engine's own back key (Escape, pad B).
const InputActions& battleInputActions();

} // namespace orvo
