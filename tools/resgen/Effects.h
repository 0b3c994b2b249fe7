#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "Wav.h"

namespace orvo::resgen {

// A one-shot sound from its recipe:
//   {"layers": [Layer, ...], "peak": 0.8, "echo": {"delay": 0.12, "feedback": 0.3, "mix": 0.4}, "fade": 0.01}
// The result is mono and normalised so its loudest sample is `peak` (never more than 0.95).
Audio renderEffect(const nlohmann::json& recipe, const std::string& name);

} // namespace orvo::resgen
