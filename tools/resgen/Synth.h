#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvo::resgen {

// A value over time. JSON forms: 440 (constant), [880, 220] (from, to over the layer),
// {"from": 880, "to": 220, "over": 0.3, "lin": true} and {"points": [[0, 880], [0.1, 440], ...]}.
// Sweeps are exponential unless "lin" is set (or a value is 0 or below), which is how pitch and
// cutoff sweeps sound natural.
struct Curve {
    std::vector<std::pair<double, double>> points; // time in seconds, value
    bool linear = false;

    static Curve constant(double v);
    static Curve parse(const nlohmann::json& j, double span);
    double at(double t) const;
    bool empty() const { return points.empty(); }
};

// Attack, hold, decay to sustain, release after the gate; levels 0 … 1. curve > 1 makes the decay
// fall fast first, like a struck or plucked thing.
struct Envelope {
    double a = 0.002, h = 0, d = 0.2, s = 0, r = 0.02, curve = 2;

    static Envelope parse(const nlohmann::json& j);
    double at(double t, double gate) const;
    // How long a note held for `gate` seconds sounds.
    double length(double gate) const;
};

enum class Wave { sine, triangle, square, saw, pulse, noise, fm };
enum class FilterType { none, lowpass, highpass, bandpass };

// One voice of a sound: an oscillator through an envelope, an optional filter and drive.
struct Layer {
    Wave wave = Wave::sine;
    Curve freq;          // Hz; empty means "the note's frequency" inside an instrument
    double ratio = 1;    // multiplies the note's frequency
    Curve pitch;         // semitones added over time
    double detune = 0;   // cents
    double duty = 0.5;
    double fmRatio = 2;
    Curve fmIndex;
    Envelope env;
    FilterType filter = FilterType::none;
    Curve cutoff;
    double q = 0.707;
    double drive = 0;
    double vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
    double amRate = 0, amDepth = 0;
    double gain = 1;
    double start = 0;
    double dur = -1; // < 0: as long as the envelope sounds
    int repeatCount = 1;
    double repeatEvery = 0.1, repeatDecay = 1, repeatPitch = 0;
    std::uint32_t seed = 1;

    static Layer parse(const nlohmann::json& j, double span);
};

// Renders one layer into out (mono) starting at sample `offset`; noteHz is used when the layer
// has no frequency of its own, gate is how long the note is held (one-shots: the layer's length).
void renderLayer(const Layer& layer, double noteHz, double gate, float gain, std::vector<float>& out,
                 std::size_t offset);

// Seconds a layer sounds, repeats included, counted from its start.
double layerLength(const Layer& layer, double gate);

double midiToHz(double midi);

} // namespace orvo::resgen
