#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Synth.h"
#include "Wav.h"

namespace orvo::resgen {

// An instrument is a stack of layers played at each note's pitch (layers with their own "freq",
// like drums, ignore the pitch).
struct Instrument {
    std::vector<Layer> layers;
    double gain = 1;
};
using Instruments = std::map<std::string, Instrument>;
Instruments parseInstruments(const nlohmann::json& j);

// A looping track from a seeded pattern description: chords per bar of each section, a bass and
// arpeggio from step patterns, drums, and a melody generated from the seed (a motif per section
// that repeats and follows the chords). The track is exactly its bars long, and every tail (notes,
// echo, reverb) wraps around to the start, so the loop point is seamless. Stereo.
Audio renderMusic(const nlohmann::json& track, const Instruments& instruments, const std::string& name);

} // namespace orvo::resgen
