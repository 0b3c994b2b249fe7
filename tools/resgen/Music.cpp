/*
 * Renders a looping stereo track from its JSON description and a set of instruments. The Song
 * constructor reads the description and fixes the scale, chords, parts and exact frame count;
 * rendering then plays each part through the sections of the form. Notes are summed into shared
 * buffers: dry left and right, plus mono sends for reverb and echo. Their tails wrap round the end
 * of those buffers, so the effects can run only after the last note is in. A melody is generated
 * on first use and reused when its section letter returns.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "Files.h"

namespace orvo::resgen {

using nlohmann::json;

Instruments parseInstruments(const json& j) {
    Instruments out;
    for (const auto& [name, def] : j.items()) {
        Instrument ins;
        try {
            // "layers" is required. Any standard exception raised while reading a layer, JSON or
            // not, comes out as an Error that names the instrument.
            for (const auto& l : def.at("layers")) ins.layers.push_back(Layer::parse(l, 1));
        } catch (const std::exception& e) {
            throw Error("instrument '" + name + "': " + e.what());
        }
        ins.gain = def.value("gain", 1.0);
        out[name] = std::move(ins);
    }
    return out;
}

namespace {

// Semitones above the key note. Each scale has exactly seven notes, and the code that adds or
// subtracts 7 to move a scale index by an octave depends on it.
const std::map<std::string, std::vector<int>>& scales() {
    static const std::map<std::string, std::vector<int>> s = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},         {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},        {"phrygian", {0, 1, 3, 5, 7, 8, 10}},
        {"harmonicMinor", {0, 2, 3, 5, 7, 8, 11}}, {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"lydian", {0, 2, 4, 6, 7, 9, 11}}};
    return s;
}

// Semitones above C. Sharps and flats are both accepted, so "D#" and "Eb" both give 3, but the
// spelling must match the table: "c" or "Cb" is an error.
int pitchClass(const std::string& key) {
    static const std::map<std::string, int> k = {{"C", 0},  {"C#", 1}, {"Db", 1},  {"D", 2},  {"D#", 3}, {"Eb", 3},
                                                 {"E", 4},  {"F", 5},  {"F#", 6},  {"Gb", 6}, {"G", 7},  {"G#", 8},
                                                 {"Ab", 8}, {"A", 9},  {"A#", 10}, {"Bb", 10}, {"B", 11}};
    auto it = k.find(key);
    if (it == k.end()) throw Error("unknown key '" + key + "'");
    return it->second;
}

// Pitch is kept as a scale index rather than in semitones, so adding to it transposes a phrase
// without leaving the key.
struct Note {
    int step;  // from the start of its section
    int len;   // in steps
    int index; // scale index relative to the part's octave
};

struct Part {
    // Points into the caller's instrument map, which must stay alive and unchanged while the song
    // renders.
    const Instrument* instrument = nullptr;
    std::string role;
    int octave = 4;
    // legato is the share of a note's written length used as its gate: four steps of 0.125 s at
    // 0.92 give 0.46 s.
    double gain = 1, pan = 0, reverb = 0, echo = 0, legato = 0.92;
    std::string sections; // letters it plays in; empty = all
    // Each is null when absent, one string for all sections, or an object keyed by section letter;
    // patternFor sorts out which.
    json pattern, fill, first;
    std::string rhythm = "calm";
    // Used for melodies alone, in scale steps; makeMelody derives its lowest and highest index
    // from it.
    int range = 7;
    int seed = 0;
};

// Rhythm cells of one beat (4 steps): onset and length pairs; "H" spans two beats.
struct Cell {
    std::vector<std::pair<int, int>> notes;
    int beats = 1;
};

// The number beside each cell is its weight in barRhythm's draw: in "calm" the weights add up to
// 11, so a plain quarter note comes up 4 times in 11. Each style needs at least one one-beat cell,
// or the last beat of a bar could never be filled.
std::vector<std::pair<Cell, int>> cellsFor(const std::string& style) {
    const Cell q{{{0, 4}}}, ee{{{0, 2}, {2, 2}}}, ds{{{0, 3}, {3, 1}}}, sse{{{0, 1}, {1, 1}, {2, 2}}},
        ess{{{0, 2}, {2, 1}, {3, 1}}}, rest{{}}, re{{{2, 2}}}, h{{{0, 8}}, 2};
    if (style == "busy") return {{ee, 4}, {sse, 2}, {ess, 2}, {q, 2}, {ds, 2}, {re, 1}};
    if (style == "march") return {{q, 3}, {ee, 3}, {ds, 3}, {h, 1}};
    if (style == "sparse") return {{q, 3}, {h, 4}, {rest, 2}, {re, 1}};
    if (style != "calm") throw Error("unknown rhythm '" + style + "'");
    return {{q, 4}, {ee, 2}, {h, 3}, {rest, 1}, {ds, 1}};
}

// Holds the state of one render. The constructor must finish the timing, scale and buffers before
// any note is added, since addNote wraps its positions by the frame count.
class Song {
public:
    Song(const json& track, const Instruments& instruments) : track_(track), rng_(track.value("seed", 1U)) {
        bpm_ = track.at("bpm").get<double>();
        beats_ = track.value("beats", 4);
        steps_ = beats_ * 4;
        // Four steps make a beat: at 120 bpm a step lasts 60 / 120 / 4 = 0.125 s.
        stepSec_ = 60.0 / bpm_ / 4.0;
        key_ = pitchClass(track.at("key").get<std::string>());
        auto sc = scales().find(track.value("mode", std::string("minor")));
        if (sc == scales().end()) throw Error("unknown mode");
        scale_ = sc->second;
        form_ = track.at("form").get<std::string>();
        sectionBars_ = track.at("sectionBars").get<int>();
        for (const auto& [letter, degrees] : track.at("chords").items()) {
            if (letter.size() != 1) throw Error("chord sections are single letters");
            for (const auto& d : degrees) chords_[letter[0]].push_back(d.get<int>());
        }
        // A section with an empty chord list gets no entry above, so it is caught here too. That
        // keeps chordAt from taking a remainder by zero.
        for (char c : form_)
            if (!chords_.count(c)) throw Error(std::string("section ") + c + " has no chords");
        const int bars = static_cast<int>(form_.size()) * sectionBars_;
        // Rounded once for the whole track, so rounding does not build up from bar to bar. Two
        // sections of 4 bars with 16 steps of 0.125 s make 8 * 16 * 0.125 = 16 s.
        frames_ = static_cast<std::size_t>(std::lround(bars * steps_ * stepSec_ * kSampleRate));
        for (auto* b : {&dryL_, &dryR_, &revIn_, &echoIn_}) b->assign(frames_, 0.0f);
        for (const auto& p : track.at("parts")) parts_.push_back(parsePart(p, instruments));
    }

    Audio render() {
        // The order of parts and sections affects the sound: drum hits draw their velocity from
        // the shared generator, and making a melody reseeds it.
        for (const auto& part : parts_) {
            for (std::size_t s = 0; s < form_.size(); ++s) playSection(part, form_[s], static_cast<int>(s));
        }
        Audio out;
        out.channels = 2;
        out.samples.resize(frames_ * 2);
        std::vector<float> revL, revR, echoL, echoR;
        // Both effects read send buffers that must already hold all notes, including the tails
        // wrapped to the start.
        reverb(revL, revR);
        pingPong(echoL, echoR);
        for (std::size_t n = 0; n < frames_; ++n) {
            out.samples[2 * n] = dryL_[n] + revL[n] + echoL[n];
            out.samples[2 * n + 1] = dryR_[n] + revR[n] + echoR[n];
        }
        // A track may ask for its own peak, but the target passed on is capped at 0.9.
        normalize(out, static_cast<float>(std::min(track_.value("peak", 0.72), 0.9)));
        return out;
    }

private:
    // A reference, not a copy: the mix and effect settings are still read from it during
    // rendering.
    const json& track_;
    // Shared by drum velocities and melody rhythms. makeMelody reseeds it, so a new draw elsewhere
    // shifts the drum velocities that follow but not the melodies.
    std::mt19937 rng_;
    double bpm_ = 120, stepSec_ = 0.125;
    int beats_ = 4, steps_ = 16, key_ = 0, sectionBars_ = 4;
    std::vector<int> scale_;
    std::string form_;
    std::map<char, std::vector<int>> chords_;
    std::vector<Part> parts_;
    std::size_t frames_ = 0;
    // The dry pair carries the panning; the two sends are mono, and the effects make their own
    // stereo from them.
    std::vector<float> dryL_, dryR_, revIn_, echoIn_;
    // Keyed by the part's position in parts_ and the section letter.
    std::map<std::pair<std::size_t, char>, std::vector<Note>> melodies_;

    Part parsePart(const json& p, const Instruments& instruments) {
        Part part;
        std::string name = p.at("instrument").get<std::string>();
        auto it = instruments.find(name);
        if (it == instruments.end()) throw Error("unknown instrument '" + name + "'");
        part.instrument = &it->second;
        part.role = p.at("role").get<std::string>();
        part.octave = p.value("octave", 4);
        part.gain = p.value("gain", 1.0);
        // The clamp keeps the angle in addNote within a quarter circle, where neither channel gain
        // goes negative.
        part.pan = std::clamp(p.value("pan", 0.0), -1.0, 1.0);
        part.reverb = p.value("reverb", 0.0);
        part.echo = p.value("echo", 0.0);
        part.legato = p.value("legato", 0.92);
        part.sections = p.value("in", std::string());
        part.pattern = p.value("pattern", json());
        part.fill = p.value("fill", json());
        part.first = p.value("first", json());
        part.rhythm = p.value("rhythm", std::string("calm"));
        part.range = p.value("range", 7);
        part.seed = p.value("seed", 0);
        return part;
    }

    // A chord list shorter than the section repeats: two chords over four bars play as 1st, 2nd,
    // 1st, 2nd.
    int chordAt(char section, int bar) const {
        const auto& c = chords_.at(section);
        return c[static_cast<std::size_t>(bar) % c.size()];
    }

    double midiOf(int octave, int index) const {
        const int n = static_cast<int>(scale_.size());
        // Division rounded down, so that indices below zero land in the octave beneath. With seven
        // notes, index -1 gives octave -1 and scale entry 6; plain integer division would give
        // octave 0 and a negative entry.
        int oct = index >= 0 ? index / n : -((-index + n - 1) / n);
        int pc = scale_[static_cast<std::size_t>(index - oct * n)];
        // Octave 4 in C with index 0 gives 12 * 5 = 60, middle C.
        return 12 * (octave + 1) + key_ + 12 * oct + pc;
    }

    // Picks the step string of one bar. The last bar tries the fill, bar 0 then tries the opening
    // pattern, and anything that yields no text falls back to the ordinary pattern. An empty
    // result means the part rests for this bar.
    std::string patternFor(const Part& part, char section, int bar) const {
        auto pick = [&](const json& j) -> std::string {
            if (j.is_null()) return {};
            if (j.is_string()) return j.get<std::string>();
            std::string s(1, section);
            return j.contains(s) ? j.at(s).get<std::string>() : std::string();
        };
        std::string p;
        if (bar == sectionBars_ - 1) p = pick(part.fill);
        if (p.empty() && bar == 0) p = pick(part.first);
        if (p.empty()) p = pick(part.pattern);
        if (p.empty()) return p;
        // Short patterns repeat until the bar is full and are then cut, so "x..." plays on each
        // beat and a six-step pattern in a 16-step bar loses the end of its third round.
        std::string full;
        while (static_cast<int>(full.size()) < steps_) full += p;
        return full.substr(0, static_cast<std::size_t>(steps_));
    }

    // Renders the instrument's layers into one mono buffer, then mixes that into the dry and send
    // buffers.
    void addNote(const Part& part, double midi, double startSec, double gateSec, double velocity) {
        std::vector<float> note;
        for (const auto& layer : part.instrument->layers)
            renderLayer(layer, midiToHz(midi), gateSec, static_cast<float>(velocity), note, 0);
        const double g = part.gain * part.instrument->gain;
        // Equal-power panning: -1 to 1 maps to 0 to 90 degrees. The factor 1.4142 makes the centre
        // neutral, since cos 45° * 1.4142 is about 1, while a hard-panned note gets about 1.41 on
        // one side and nothing on the other.
        const double angle = (part.pan + 1) * 0.25 * 3.141592653589793;
        const auto gl = static_cast<float>(g * std::cos(angle) * 1.4142), gr = static_cast<float>(g * std::sin(angle) * 1.4142);
        const auto rv = static_cast<float>(g * part.reverb), ec = static_cast<float>(g * part.echo);
        const auto start = static_cast<std::size_t>(std::lround(startSec * kSampleRate));
        for (std::size_t k = 0; k < note.size(); ++k) {
            // A tail that runs past the end continues at the start, where the next round of the
            // loop would play it.
            const std::size_t n = (start + k) % frames_;
            dryL_[n] += note[k] * gl;
            dryR_[n] += note[k] * gr;
            revIn_[n] += note[k] * rv;
            echoIn_[n] += note[k] * ec;
        }
    }

    // Section 1, bar 2 with 4 bars per section is bar 6 of the track: 6 * 16 steps * 0.125 s = 12
    // s.
    double barStart(int sectionIndex, int bar) const {
        return (sectionIndex * sectionBars_ + bar) * steps_ * stepSec_;
    }

    void playSection(const Part& part, char section, int sectionIndex) {
        if (!part.sections.empty() && part.sections.find(section) == std::string::npos) return;
        if (part.role == "melody") {
            // A melody is made for the whole section at once because later bars copy earlier ones;
            // the other roles are played bar by bar.
            playMelody(part, section, sectionIndex);
            return;
        }
        for (int bar = 0; bar < sectionBars_; ++bar) playBar(part, section, sectionIndex, bar);
    }

    // Tones of the bar's chord as scale indices: root, third, fifth, octave, ...
    std::vector<int> chordTones(int degree) const {
        // Degrees count from 1, scale indices from 0. Degree 5 gives 4, 6, 8, then 11, 13, 15 an
        // octave up, and the seventh, 10, last; toneFor relies on this order.
        int r = degree - 1;
        return {r, r + 2, r + 4, r + 7, r + 9, r + 11, r + 6};
    }

    void playBar(const Part& part, char section, int sectionIndex, int bar) {
        const std::string p = patternFor(part, section, bar);
        const int degree = chordAt(section, bar);
        const auto tones = chordTones(degree);
        const double t0 = barStart(sectionIndex, bar);
        std::uniform_real_distribution<double> human(0.88, 1.0);
        for (int s = 0; s < steps_; ++s) {
            const char c = p.empty() ? '.' : p[static_cast<std::size_t>(s)];
            // '.' is a rest. A '-' that follows a note has already been counted in that note's
            // length, and one with no note before it stays silent.
            if (c == '.' || c == '-') continue;
            // The hold stops at the bar line, so a '-' at the start of the next bar does not
            // extend this note.
            int len = 1;
            while (s + len < steps_ && p[static_cast<std::size_t>(s + len)] == '-') ++len;
            const double start = t0 + s * stepSec_, gate = len * stepSec_ * part.legato;
            if (part.role == "drum") {
                double v = c == 'x' ? 1.0 : c == 'o' ? 0.6 : c == 'g' ? 0.32 : 0;
                if (v == 0) throw Error(std::string("drum steps are x, o, g, '.': got ") + c);
                // The pitch is fixed at 60 and the gate at one step, so neither legato nor '-'
                // lengthens a hit. Random scaling between 0.88 and 1 keeps repeated hits from
                // sounding identical.
                addNote(part, 60, start, stepSec_, v * human(rng_));
            } else if (part.role == "chord") {
                // For chords the character itself does not matter; anything but '.' and '-'
                // strikes the whole chord.
                for (double m : voicing(degree, part.octave)) addNote(part, m, start, gate, 1.0);
            } else if (part.role == "bass" || part.role == "arp") {
                addNote(part, midiOf(part.octave, toneFor(c, tones)), start, gate, 1.0);
            } else {
                throw Error("unknown role '" + part.role + "'");
            }
        }
    }

    // Two notations share this table: bass-like names (R, 3, 5, 7, 8) and arpeggio positions 0, 1,
    // 2, 4, 6 climbing through the chord. '4' and '6' are therefore the third and fifth an octave
    // up, not scale degrees.
    int toneFor(char c, const std::vector<int>& tones) const {
        switch (c) {
        case 'R': case '0': return tones[0];
        case '3': case '1': return tones[1];
        case '5': case '2': return tones[2];
        case '8': return tones[3];
        case '7': return tones[6];
        case '4': return tones[4];
        case '6': return tones[5];
        default: throw Error(std::string("pattern step '") + c + "' is not a chord tone");
        }
    }

    // The three chord tones as MIDI notes, in the inversion nearest the middle of the octave,
    // so that chords move smoothly instead of jumping.
    std::vector<double> voicing(int degree, int octave) const {
        const auto t = chordTones(degree);
        // In C at octave 4 the centre is 60 + 7 = 67. For the tonic major chord, 60-64-67 averages
        // 63.7, 64-67-72 averages 67.7 and 67-72-76 averages 71.7, so the middle one wins.
        const double centre = 12 * (octave + 1) + key_ + 7;
        std::vector<double> best;
        double bestDist = 1e9;
        for (int inv = 0; inv < 3; ++inv) {
            std::vector<double> v;
            for (int k = 0; k < 3; ++k) v.push_back(midiOf(octave, t[static_cast<std::size_t>((k + inv) % 3)] + (k + inv >= 3 ? 7 : 0)));
            // Each inversion is also tried an octave lower, because chords on high degrees would
            // otherwise sit well above the centre.
            for (int shift : {-12, 0}) {
                double mean = (v[0] + v[1] + v[2]) / 3 + shift;
                if (std::fabs(mean - centre) < bestDist) {
                    bestDist = std::fabs(mean - centre);
                    best = {v[0] + shift, v[1] + shift, v[2] + shift};
                }
            }
        }
        return best;
    }

    // Returns onset and length pairs in steps from the start of the bar. The notes need not fill
    // it, as some cells contain rests.
    std::vector<std::pair<int, int>> barRhythm(const std::string& style, bool ending) {
        auto cells = cellsFor(style);
        int total = 0;
        for (const auto& [c, w] : cells) total += w;
        std::vector<std::pair<int, int>> notes;
        int beat = 0;
        if (ending) {
            // One beat of movement, then a note held to the end of the bar.
            notes.push_back({0, 2});
            notes.push_back({2, 2});
            notes.push_back({4, steps_ - 4});
            return notes;
        }
        while (beat < beats_) {
            // Weighted draw: the weights are subtracted in turn until r drops below zero. With
            // "calm" and r = 5, taking 4 leaves 1 and taking 2 leaves -1, so the second cell, two
            // eighths, is chosen.
            int r = std::uniform_int_distribution<int>(0, total - 1)(rng_);
            const Cell* cell = nullptr;
            for (const auto& [c, w] : cells) {
                if ((r -= w) < 0) {
                    cell = &c;
                    break;
                }
            }
            // A two-beat cell does not fit in the last beat, so draw again.
            if (cell->beats > beats_ - beat) continue;
            for (auto [on, len] : cell->notes) notes.push_back({beat * 4 + on, len});
            beat += cell->beats;
        }
        // A bar drawn entirely from rests still gets one note, so a freshly made bar is never
        // empty.
        if (notes.empty()) notes.push_back({0, 4});
        return notes;
    }

    int nearest(int from, const std::vector<int>& candidates) {
        int best = candidates.front();
        // On a tie the earlier candidate stays, which is the lower note in the ascending lists
        // makeMelody passes.
        for (int c : candidates)
            if (std::abs(c - from) < std::abs(best - from)) best = c;
        return best;
    }

    // Builds the notes of one section. Bars are either copied from bar 0 or 1, or walked note by
    // note from the last pitch, with the final bar coming to rest on the chord's root.
    std::vector<Note> makeMelody(const Part& part, char section) {
        std::mt19937 rng(static_cast<unsigned>(track_.value("seed", 1) * 131 + part.seed * 17 + section));
        // barRhythm draws from the member generator, so it is reseeded here; otherwise the rhythm
        // would depend on how many drum hits came before.
        rng_.seed(rng());
        const int lift = section == form_[0] ? 0 : 2; // later sections sit a little higher
        // With a range of 7 the opening section's letter stays within -3 to 7, and any other
        // letter within -1 to 9.
        const int lo = -part.range / 2 + lift, hi = part.range + lift;
        // Bars that repeat an earlier bar's rhythm, transposed to their own chord: the motif.
        std::vector<int> copyOf(static_cast<std::size_t>(sectionBars_), -1);
        // In an 8-bar section bars 2 and 6 copy bar 0, and bar 4 copies bar 1. The sources are
        // always freshly made bars, and the last bar is left out so that it can end the phrase.
        for (int b = 2; b < sectionBars_ - 1; b += 2) copyOf[static_cast<std::size_t>(b)] = (b % 4 == 2) ? 0 : 1;
        std::vector<std::vector<Note>> bars;
        int prev = std::clamp(chordTones(chordAt(section, 0))[2], lo, hi);
        int direction = 1;
        for (int b = 0; b < sectionBars_; ++b) {
            const auto tones = chordTones(chordAt(section, b));
            std::vector<Note> bar;
            if (copyOf[static_cast<std::size_t>(b)] >= 0) {
                int src = copyOf[static_cast<std::size_t>(b)];
                // The distance between the two chord roots, folded by octaves into -3 to 3 so the
                // motif moves as little as possible. From degree 1 to degree 6 it is 5, which
                // becomes -2.
                int shift = tones[0] - chordTones(chordAt(section, src))[0];
                while (shift > 3) shift -= 7;
                while (shift < -3) shift += 7;
                for (Note n : bars[static_cast<std::size_t>(src)]) {
                    // At the edge of the range notes are pressed onto the limit, so a copied motif
                    // can lose some of its shape there.
                    n.index = std::clamp(n.index + shift, lo, hi);
                    bar.push_back(n);
                }
                // The next fresh bar carries on from the last copied note instead of leaping back
                // to an older pitch.
                prev = bar.empty() ? prev : bar.back().index;
                bars.push_back(bar);
                continue;
            }
            const bool ending = b == sectionBars_ - 1;
            auto rhythm = barRhythm(part.rhythm, ending);
            // Root, third and fifth over six octaves, in ascending order, as the tie rule in
            // nearest expects.
            std::vector<int> chordSet;
            for (int k = -2; k <= 3; ++k)
                for (int i = 0; i < 3; ++i) chordSet.push_back(tones[static_cast<std::size_t>(i)] + 7 * k);
            for (std::size_t k = 0; k < rhythm.size(); ++k) {
                auto [on, len] = rhythm[k];
                int idx;
                // In four-beat bars steps 0 and 8 are strong, otherwise just the first step.
                // Strong notes always take a chord tone, except the closing note, which takes the
                // root.
                const bool strong = on % (beats_ == 4 ? 8 : steps_) == 0;
                if (ending && k + 1 == rhythm.size()) {
                    idx = nearest(prev, {tones[0] - 7, tones[0], tones[0] + 7, tones[0] + 14});
                } else if (strong || (on % 4 == 0 && rng() % 2 == 0)) {
                    // Looking one step ahead in the current direction keeps the line moving rather
                    // than settling on the same chord tone.
                    idx = nearest(prev + direction, chordSet);
                } else {
                    // The signs are dropped below, so the table only sets the odds of the step
                    // size: 1 in six cases of nine, 2 in two, 0 in one. One time in four the step
                    // goes against the direction.
                    static const int steps[] = {-2, -1, -1, -1, 1, 1, 1, 2, 0};
                    idx = prev + std::abs(steps[rng() % 9]) * direction * ((rng() % 4 == 0) ? -1 : 1);
                }
                // Leaving the range moves the note an octave back and turns the line round. This
                // comes before prev is set, so the walk goes on from the note actually played.
                if (idx > hi) idx -= 7, direction = -1;
                if (idx < lo) idx += 7, direction = 1;
                if (rng() % 5 == 0) direction = -direction;
                bar.push_back({b * steps_ + on, len, idx});
                prev = idx;
            }
            bars.push_back(bar);
        }
        std::vector<Note> all;
        for (std::size_t b = 0; b < bars.size(); ++b) {
            for (Note n : bars[b]) {
                // Copied notes still carry the steps of their source bar. Step 4 of bar 0 copied
                // to bar 2 becomes 4 - 0 + 32 = 36 with 16 steps to the bar.
                if (copyOf[b] >= 0) n.step = n.step - copyOf[b] * steps_ + static_cast<int>(b) * steps_;
                all.push_back(n);
            }
        }
        return all;
    }

    void playMelody(const Part& part, char section, int sectionIndex) {
        // The index comes from the address, so part must be an element of parts_ itself; a copy
        // would give a meaningless key.
        const std::size_t partIndex = static_cast<std::size_t>(&part - parts_.data());
        auto key = std::make_pair(partIndex, section);
        if (!melodies_.count(key)) melodies_[key] = makeMelody(part, section);
        const double t0 = barStart(sectionIndex, 0);
        for (const Note& n : melodies_[key])
            addNote(part, midiOf(part.octave, n.index), t0 + n.step * stepSec_, n.len * stepSec_ * part.legato, 1.0);
    }

    // Effects run twice round the loop; the second pass hears the first pass's tail, as a looping
    // player would, so the output joins itself without a seam.
    void reverb(std::vector<float>& outL, std::vector<float>& outR) const {
        const double room = track_.value("room", 0.82), damp = 0.3;
        // Builds one side: six damped comb filters in parallel, then three all-pass filters in
        // series. spread lengthens every delay line, by 23 samples on the right, so the two sides
        // differ although their input is the same.
        auto channel = [&](int spread, std::vector<float>& out) {
            static const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1491};
            static const int apLen[] = {556, 441, 341};
            std::vector<std::vector<float>> combs, aps;
            std::vector<double> lp(6, 0.0);
            for (int l : combLen) combs.emplace_back(static_cast<std::size_t>(l + spread), 0.0f);
            for (int l : apLen) aps.emplace_back(static_cast<std::size_t>(l + spread), 0.0f);
            std::vector<std::size_t> ci(6, 0), ai(3, 0);
            out.assign(frames_, 0.0f);
            // Delay lines, filter states and positions carry over from the first pass to the
            // second; clearing them in between would cut the tail off at the loop point.
            for (int pass = 0; pass < 2; ++pass) {
                for (std::size_t n = 0; n < frames_; ++n) {
                    const double x = revIn_[n] * 0.2;
                    double y = 0;
                    for (std::size_t c = 0; c < combs.size(); ++c) {
                        float& cell = combs[c][ci[c]];
                        const double o = cell;
                        // A low-pass inside the feedback path: 70% new sample and 30% previous
                        // state, so high frequencies fade sooner than low ones.
                        lp[c] = o * (1 - damp) + lp[c] * damp;
                        cell = static_cast<float>(x + lp[c] * room);
                        if (++ci[c] == combs[c].size()) ci[c] = 0;
                        y += o;
                    }
                    for (std::size_t a = 0; a < aps.size(); ++a) {
                        float& cell = aps[a][ai[a]];
                        const double b = cell;
                        // The all-pass stage thickens the echoes: it stores the input plus half
                        // the delayed sample and passes on the delayed sample minus the input.
                        cell = static_cast<float>(y + b * 0.5);
                        y = b - y;
                        if (++ai[a] == aps[a].size()) ai[a] = 0;
                    }
                    if (pass == 1) out[n] = static_cast<float>(y * 0.5);
                }
            }
        };
        channel(0, outL);
        channel(23, outR);
    }

    void pingPong(std::vector<float>& outL, std::vector<float>& outR) const {
        const double beatsDelay = track_.value("echoBeats", 0.75), feedback = track_.value("echoFeedback", 0.38);
        // At 120 bpm the default 0.75 beats is 0.375 s.
        const auto d = static_cast<std::size_t>(std::lround(beatsDelay * 60.0 / bpm_ * kSampleRate));
        std::vector<float> dl(d, 0.0f), dr(d, 0.0f);
        outL.assign(frames_, 0.0f);
        outR.assign(frames_, 0.0f);
        std::size_t i = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (std::size_t n = 0; n < frames_; ++n) {
                const float yl = dl[i], yr = dr[i];
                // The input enters on the left only and each side feeds the other. With feedback
                // 0.38 a click returns left at 1 after one delay, right at 0.38 after two and left
                // at about 0.14 after three.
                dl[i] = static_cast<float>(echoIn_[n] + yr * feedback);
                dr[i] = static_cast<float>(yl * feedback);
                if (++i == d) i = 0;
                if (pass == 1) {
                    outL[n] = yl;
                    outR[n] = yr;
                }
            }
        }
    }
};

} // namespace

// The song lives only for this call, so the references it keeps to the track and instruments stay
// valid. JSON errors and Errors alike come out with the track's name in front.
Audio renderMusic(const json& track, const Instruments& instruments, const std::string& name) {
    try {
        return Song(track, instruments).render();
    } catch (const json::exception& e) {
        throw Error("music '" + name + "': " + e.what());
    } catch (const Error& e) {
        throw Error("music '" + name + "': " + e.what());
    }
}

} // namespace orvo::resgen
