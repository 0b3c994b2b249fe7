#pragma once
#include <filesystem>

#include "Manifest.h"

namespace orvo::resgen {

// The sound sources: effects/*.json (one-shot recipes by resource name), instruments.json and
// music/*.json (looping tracks by resource name). Rendered in parallel; every file is 16-bit PCM.
void buildSounds(const std::filesystem::path& soundDir, const std::filesystem::path& outDir, Manifest& manifest);

} // namespace orvo::resgen
