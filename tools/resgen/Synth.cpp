/*
 * Renders synthesizer layers described in JSON into mono sample buffers. The parse functions fill
 * a Layer with its curves, envelope and settings. renderLayer then sends an oscillator through
 * filter, drive, amplitude modulation and envelope, and adds the result to the buffer, so several
 * layers can be mixed by rendering them into the same one. Oscillator, noise and filter state
 * starts afresh for each repeat, and the sine table is the only data that separate calls share by
 * themselves.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Files.h"
#include "Wav.h"

namespace orvo::resgen {

using nlohmann::json;

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the jump of a waveform at phase 0 to reduce aliasing; dt is the phase step per sample.
// The result climbs from 0 to 1 in the last step before the jump and from -1 to 0 in the first
// step after it. Added to a square that goes from -1 to 1, it makes both sides meet at 0.
double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// sin(2πx) for a phase x in [0, 1), from a table: the oscillators call it millions of times.
double sinTurn(double x) {
    constexpr int kSize = 4096;
    // Built once, on first use; other threads that arrive meanwhile wait for it. The extra last
    // entry is there for the interpolation, which reads table[k + 1] at k = 4095.
    static const auto table = [] {
        std::vector<double> t(kSize + 1);
        for (int k = 0; k <= kSize; ++k) t[static_cast<std::size_t>(k)] = std::sin(kTwoPi * k / kSize);
        return t;
    }();
    const double pos = x * kSize;
    const auto k = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(k);
    return table[k] + (table[k + 1] - table[k]) * frac;
}

struct Noise {
    std::uint32_t state;
    // A xorshift state of 0 would stay 0 forever, so that seed is replaced.
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9U) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }
};

// RBJ biquad; coefficients are refreshed every few samples while the cutoff moves.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void set(FilterType type, double hz, double q) {
        // The filter formulas break down towards half the sample rate, so the cutoff stops at 0.45
        // of it.
        hz = std::clamp(hz, 20.0, kSampleRate * 0.45);
        const double w = kTwoPi * hz / kSampleRate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2 * std::max(q, 0.05));
        double nb0, nb1, nb2;
        switch (type) {
        case FilterType::highpass:
            nb0 = (1 + cw) / 2, nb1 = -(1 + cw), nb2 = (1 + cw) / 2;
            break;
        case FilterType::bandpass:
            nb0 = alpha, nb1 = 0, nb2 = -alpha;
            break;
        // Lowpass, and none as well; renderLayer does not call set() for none.
        default:
            nb0 = (1 - cw) / 2, nb1 = 1 - cw, nb2 = (1 - cw) / 2;
        }
        const double a0 = 1 + alpha;
        // Only the coefficients change here. z1 and z2 keep their values, so the signal runs on
        // through a moving cutoff.
        b0 = nb0 / a0, b1 = nb1 / a0, b2 = nb2 / a0, a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    }
    double process(double x) {
        double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

double number(const json& j, const char* key, double fallback) {
    return j.contains(key) ? j.at(key).get<double>() : fallback;
}

Wave waveOf(const std::string& name) {
    if (name == "sine") return Wave::sine;
    if (name == "triangle") return Wave::triangle;
    if (name == "square") return Wave::square;
    if (name == "saw") return Wave::saw;
    if (name == "pulse") return Wave::pulse;
    if (name == "noise") return Wave::noise;
    if (name == "fm") return Wave::fm;
    throw Error("unknown wave '" + name + "'");
}

FilterType filterOf(const std::string& name) {
    if (name == "lowpass") return FilterType::lowpass;
    if (name == "highpass") return FilterType::highpass;
    if (name == "bandpass") return FilterType::bandpass;
    throw Error("unknown filter '" + name + "'");
}

} // namespace

// Note 69 is 440 Hz and 12 semitones double it: 81 gives 880, 57 gives 220.
double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Curve Curve::constant(double v) {
    Curve c;
    c.points = {{0, v}};
    return c;
}

Curve Curve::parse(const json& j, double span) {
    Curve c;
    if (j.is_number()) return constant(j.get<double>());
    if (j.is_array() && j.size() == 2 && j[0].is_number()) {
        c.points = {{0, j[0].get<double>()}, {span, j[1].get<double>()}};
    } else if (j.is_object() && j.contains("points")) {
        for (const auto& p : j.at("points")) c.points.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
        c.linear = j.value("lin", false);
    } else if (j.is_object()) {
        c.points = {{0, j.at("from").get<double>()}, {number(j, "over", span), j.at("to").get<double>()}};
        c.linear = j.value("lin", false);
    } else {
        throw Error("cannot read a curve from " + j.dump());
    }
    if (c.points.empty()) throw Error("a curve needs at least one point");
    // Equal times are allowed and make a step in the curve.
    for (std::size_t i = 1; i < c.points.size(); ++i)
        if (c.points[i].first < c.points[i - 1].first) throw Error("curve points must go forward in time");
    return c;
}

// Holds the first value before the curve and the last one after it; there must be at least one
// point. Halfway from 880 to 220 the exponential form gives 880 * 0.25^0.5 = 440, the linear one
// 550.
double Curve::at(double t) const {
    if (points.size() == 1 || t <= points.front().first) return points.front().second;
    if (t >= points.back().first) return points.back().second;
    // The first point later than t. Of several points at the same time, the last one therefore
    // starts the next segment.
    auto it = std::upper_bound(points.begin(), points.end(), t,
                               [](double v, const std::pair<double, double>& p) { return v < p.first; });
    const auto& [t1, v1] = *it;
    const auto& [t0, v0] = *(it - 1);
    const double u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
    if (linear || v0 <= 0 || v1 <= 0) return v0 + (v1 - v0) * u;
    return v0 * std::pow(v1 / v0, u);
}

Envelope Envelope::parse(const json& j) {
    Envelope e;
    e.a = std::max(number(j, "a", e.a), 0.001); // never start on a step: that clicks
    e.h = number(j, "h", e.h);
    e.d = number(j, "d", e.d);
    e.s = number(j, "s", e.s);
    // at() divides by r, and a shorter fade would end almost as a step.
    e.r = std::max(number(j, "r", e.r), 0.002);
    e.curve = number(j, "curve", e.curve);
    return e;
}

// Level at t seconds for a note released at gate. With the default values, t = 0.102 is halfway
// through the decay and gives 0.5^2 = 0.25. When d is 0 the decay branch cannot be entered, so
// nothing is divided by it.
double Envelope::at(double t, double gate) const {
    if (t < 0) return 0;
    double level;
    if (t < a) level = t / a;
    else if (t < a + h) level = 1;
    else if (t < a + h + d) level = s + (1 - s) * std::pow(1 - (t - a - h) / d, curve);
    else level = s;
    // The inner call gets a gate later than its own time, so it returns the held level and does
    // not recurse again.
    if (t > gate) {
        // Release from wherever the level stood when the gate closed.
        double atGate = at(gate, gate + 1);
        double u = (t - gate) / r;
        // Without the minimum, a note released during its attack would go on rising. A decay that
        // is still running goes on below the release.
        return u >= 1 ? 0 : std::min(level, atGate) * (1 - u);
    }
    return level;
}

// Without sustain the sound dies by itself, however long the gate: the default envelope lasts
// 0.002 + 0.2 + 0.02 = 0.222 seconds at a gate of 1, and 0.12 at a gate of 0.1.
double Envelope::length(double gate) const {
    if (s <= 0) return std::min(a + h + d, gate) + r;
    return gate + r;
}

Layer Layer::parse(const json& j, double span) {
    Layer l;
    l.wave = waveOf(j.value("wave", std::string("sine")));
    l.start = number(j, "start", 0);
    l.dur = number(j, "dur", -1);
    if (j.contains("env")) l.env = Envelope::parse(j.at("env"));
    // Time over which curves without times of their own are stretched. The default envelope gives
    // 0.202, so a two-value pitch sweep ends together with the decay; a sustained layer adds span.
    const double own = l.dur > 0 ? l.dur : l.env.a + l.env.h + l.env.d + (l.env.s > 0 ? span : 0);
    if (j.contains("freq")) l.freq = Curve::parse(j.at("freq"), own);
    l.ratio = number(j, "ratio", 1);
    if (j.contains("pitch")) l.pitch = Curve::parse(j.at("pitch"), own);
    l.detune = number(j, "detune", 0);
    l.duty = number(j, "duty", 0.5);
    if (j.contains("fm")) {
        l.fmRatio = number(j.at("fm"), "ratio", 2);
        l.fmIndex = Curve::parse(j.at("fm").at("index"), own);
    }
    if (j.contains("filter")) {
        const json& f = j.at("filter");
        l.filter = filterOf(f.at("type").get<std::string>());
        l.cutoff = Curve::parse(f.at("freq"), own);
        l.q = number(f, "q", 0.707);
    }
    l.drive = number(j, "drive", 0);
    if (j.contains("vibrato")) {
        l.vibratoRate = number(j.at("vibrato"), "rate", 5);
        l.vibratoDepth = number(j.at("vibrato"), "depth", 0.2);
        l.vibratoDelay = number(j.at("vibrato"), "delay", 0);
    }
    if (j.contains("am")) {
        l.amRate = number(j.at("am"), "rate", 20);
        l.amDepth = number(j.at("am"), "depth", 0.5);
    }
    l.gain = number(j, "gain", 1);
    if (j.contains("repeat")) {
        const json& r = j.at("repeat");
        l.repeatCount = r.at("count").get<int>();
        l.repeatEvery = number(r, "every", 0.1);
        l.repeatDecay = number(r, "decay", 1);
        l.repeatPitch = number(r, "pitch", 0);
        if (l.repeatCount < 1) throw Error("repeat count must be at least 1");
    }
    l.seed = j.value("seed", 1U);
    // A positive span lets the layer go without a freq, since renderLayer then uses the frequency
    // of the note. Noise has no pitch to set.
    if (l.wave != Wave::noise && l.freq.empty() && span <= 0) throw Error("a sound layer needs a freq");
    return l;
}

// Repeats may overlap, so only their spacing counts: 0.2 seconds repeated 3 times every 0.1 lasts
// 0.4. The layer's own start delay is not included.
double layerLength(const Layer& layer, double gate) {
    double one = layer.dur > 0 ? layer.dur : layer.env.length(gate);
    return one + (layer.repeatCount - 1) * layer.repeatEvery;
}

void renderLayer(const Layer& layer, double noteHz, double gate, float gain, std::vector<float>& out,
                 std::size_t offset) {
    const double len = layer.dur > 0 ? layer.dur : layer.env.length(gate);
    // With a fixed dur the gate closes early enough for the release to end in time: dur 0.5 and r
    // 0.02 close it at 0.48 at the latest.
    const double noteGate = layer.dur > 0 ? std::min(gate, layer.dur - layer.env.r) : gate;
    for (int rep = 0; rep < layer.repeatCount; ++rep) {
        const std::size_t start = offset + static_cast<std::size_t>(std::lround(
                                               (layer.start + rep * layer.repeatEvery) * kSampleRate));
        const auto count = static_cast<std::size_t>(len * kSampleRate);
        // The buffer only grows, so what other layers have put there stays.
        if (out.size() < start + count) out.resize(start + count, 0.0f);
        const double repGain = gain * layer.gain * std::pow(layer.repeatDecay, rep);
        const double repSemis = layer.repeatPitch * rep;
        // Each repeat gets its own seed, so noise bursts differ from one another, yet the same
        // recipe gives the same samples on every run.
        Noise noise(layer.seed + static_cast<std::uint32_t>(rep) * 7919U);
        Biquad filter;
        // The triangle starts at its lowest point. Over the first half cycle it gains 4 * dt for
        // 0.5 / dt samples, which is 2, and so reaches 1.
        double phase = 0, modPhase = 0, tri = -1;
        // Pitch, envelope, modulation index and cutoff move at a control rate of one value per
        // block (the envelope interpolated across it): inaudible, and it keeps pow() out of the
        // per-sample loop.
        constexpr std::size_t kBlock = 16;
        for (std::size_t b0 = 0; b0 < count; b0 += kBlock) {
            const double t = static_cast<double>(b0) / kSampleRate;
            // A freq of the layer's own replaces the note and the ratio together.
            double hz = layer.freq.empty() ? noteHz * layer.ratio : layer.freq.at(t);
            // Detune is in cents: 50 is half a semitone.
            double semis = repSemis + layer.detune / 100.0;
            if (!layer.pitch.empty()) semis += layer.pitch.at(t);
            if (layer.vibratoDepth > 0 && t > layer.vibratoDelay)
                semis += layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * (t - layer.vibratoDelay));
            if (semis != 0) hz *= std::pow(2.0, semis / 12.0);
            // Phase step per sample in cycles. 0.5 is half the sample rate, the highest frequency
            // the samples can carry.
            const double dt = std::min(hz / kSampleRate, 0.5);
            const double fmIndex = layer.wave == Wave::fm ? layer.fmIndex.at(t) : 0;
            if (layer.filter != FilterType::none) filter.set(layer.filter, layer.cutoff.at(t), layer.q);
            const std::size_t b1 = std::min(count, b0 + kBlock);
            const double env0 = layer.env.at(t, noteGate);
            // A full block ends on the value the next one starts with, so the envelope has no
            // steps between them.
            const double env1 = layer.env.at(static_cast<double>(b1) / kSampleRate, noteGate);
            for (std::size_t n = b0; n < b1; ++n) {
                double x = 0;
                switch (layer.wave) {
                case Wave::sine: x = sinTurn(phase); break;
                case Wave::triangle:
                    // Integrated band-limited square: soft and alias-free enough for bass and flutes.
                    x = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                    tri = tri + 4 * dt * x;
                    // A slight leak lets any offset gathered by the integration die away.
                    tri *= 0.9995;
                    x = tri;
                    break;
                case Wave::square:
                    x = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                    break;
                case Wave::pulse:
                    // The second correction belongs to the falling edge, so the phase is shifted
                    // to put that edge at 0: with duty 0.25, phase 0.25 becomes fmod(1.0, 1.0) =
                    // 0.
                    x = (phase < layer.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                        polyBlep(std::fmod(phase + 1.0 - layer.duty, 1.0), dt);
                    break;
                // The saw jumps down at the wrap, so the correction is subtracted.
                case Wave::saw: x = 2 * phase - 1 - polyBlep(phase, dt); break;
                case Wave::noise: x = noise.next(); break;
                case Wave::fm:
                {
                    // The index is a phase swing in radians, turned into cycles here. floor also
                    // wraps a negative p, -0.25 to 0.75, where fmod would keep the sign.
                    double p = phase + fmIndex * sinTurn(modPhase) / kTwoPi;
                    x = sinTurn(p - std::floor(p));
                }
                    modPhase += dt * layer.fmRatio;
                    modPhase -= std::floor(modPhase);
                    break;
                }
                phase += dt;
                phase -= std::floor(phase);
                if (layer.filter != FilterType::none) x = filter.process(x);
                // Dividing by tanh(drive) keeps an input of 1 at 1, while quieter input is raised.
                if (layer.drive > 0) x = std::tanh(layer.drive * x) / std::tanh(layer.drive);
                if (layer.amDepth > 0) {
                    const double tn = static_cast<double>(n) / kSampleRate;
                    // Swings between 1 and 1 - amDepth, starting at 1 in each repeat because n
                    // counts from its first sample.
                    x *= 1 - layer.amDepth * 0.5 * (1 - std::cos(kTwoPi * layer.amRate * tn));
                }
                const double u = static_cast<double>(n - b0) / kBlock;
                x *= env0 + (env1 - env0) * u;
                // Adds to the mix without limiting it, so overlapping layers can go beyond 1.
                out[start + n] += static_cast<float>(x * repGain);
            }
        }
    }
}

} // namespace orvo::resgen
