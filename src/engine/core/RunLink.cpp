/*
 * Turns a captured run into link text and reads it back. Encoding serialises the run, compresses
 * it with zlib behind a small header and spells the result in base64url; decoding undoes those
 * layers in reverse, with a limit checked at each before memory is taken for the next. The
 * serialised fields carry no names, so runBytes and readRun, with their helpers, must handle the
 * same fields in the same order. Log lines are not carried, only their count and a hash. Files can
 * also hold a plain text recording, told apart by how they begin.
 */
#include "engine/core/RunLink.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "engine/core/InputRecorder.h"
#include "engine/resources/FileBytes.h"

namespace orvo {
namespace {

// A character's position is its six-bit value; alphabetIndex is the inverse and has to change with
// it.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr std::size_t kHeaderBytes = 5;  // version, run bytes (u32)
constexpr std::size_t kMaxText = 1u << 20;  // one text of a run (a save document fits)

// Bits of the run's first byte. kAllFlags is the sum of the others, and readRun refuses bits
// outside it, so a new flag must be added there as well.
constexpr unsigned kHasEntry = 1, kComplete = 2, kSceneChosen = 4, kHasDay = 8, kAllFlags = 15;

// The browser's standard library has no std::bit_cast.
std::uint32_t bitsOf(float v) {
    std::uint32_t bits = 0;
    // Copying the bytes keeps the exact bit pattern and, unlike a pointer cast, respects the
    // aliasing rules.
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
float floatOf(std::uint32_t bits) {
    float v = 0.f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// ---- writing -------------------------------------------------------------------------------

class Writer {
public:
    void byte(unsigned v) { out_.push_back(static_cast<char>(v & 0xff)); }
    // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
    // 0x02. A value below 128 takes a single byte.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            byte(static_cast<unsigned>(v | 0x80));
            v >>= 7;
        }
        byte(static_cast<unsigned>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3.
    void signedVarint(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    // Shifts put the lowest byte first whatever the machine's own byte order.
    void fixed32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(v >> (8 * i));
    }
    void fixed64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned>(v >> (8 * i)));
    }
    void real(float v) { fixed32(bitsOf(v)); }
    void text(std::string_view s) {
        // The length goes first, so a text may hold any byte, zeros and newlines included.
        varint(s.size());
        out_.append(s);
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

void writeValues(Writer& w, const std::vector<RecordedValue>& values) {
    w.varint(values.size());
    for (const RecordedValue& v : values) {
        w.text(v.key);
        // This byte tells readValues whether a text or a number follows.
        w.byte(v.isText ? 1 : 0);
        if (v.isText) w.text(v.text);
        else w.signedVarint(v.number);
    }
}

// Most frames of a run last one of a few durations: each change names one from a table.
void writeDeltas(Writer& w, const std::vector<RecordedDelta>& deltas) {
    // Keyed by bit pattern instead of float value: 0.0 and -0.0 stay apart, and the lookup below
    // also finds a NaN, which has no usable order as a float.
    std::map<std::uint32_t, std::size_t> index;
    std::vector<std::uint32_t> table;
    for (const RecordedDelta& d : deltas) {
        const std::uint32_t bits = bitsOf(d.seconds);
        // The size before the push is the new entry's index. A duration seen before keeps its
        // first index, and nothing is pushed.
        if (index.emplace(bits, table.size()).second) table.push_back(bits);
    }
    w.varint(table.size());
    for (std::uint32_t bits : table) w.fixed32(bits);
    w.varint(deltas.size());
    int last = 0;
    for (const RecordedDelta& d : deltas) {
        // Stores the gap to the change before: frames 0, 10, 12 become 0, 10, 2. The list must be
        // in frame order, since a step back would wrap to a huge gap that the reader refuses.
        w.varint(static_cast<std::uint64_t>(d.frame - last));
        last = d.frame;
        w.varint(index.at(bitsOf(d.seconds)));
    }
}

void writeInput(Writer& w, const RecordedInput& in) {
    // Kinds, keys and buttons are written as their enumerator's number, so reordering those
    // enumerations changes what existing links mean.
    w.byte(static_cast<unsigned>(in.kind));
    switch (in.kind) {
    case RecordedInput::Kind::Pointer:
        w.byte(static_cast<unsigned>(in.pointer.kind));
        w.real(in.pointer.position.x);
        w.real(in.pointer.position.y);
        w.varint(static_cast<std::uint64_t>(in.pointer.pointerId));
        break;
    case RecordedInput::Kind::Key:
        w.byte(static_cast<unsigned>(in.key));
        w.byte(in.down ? 1 : 0);
        w.byte(static_cast<unsigned>(in.device));
        break;
    case RecordedInput::Kind::Pad:
        w.byte(static_cast<unsigned>(in.pad));
        w.byte(in.down ? 1 : 0);
        break;
    case RecordedInput::Kind::FocusLost: break;
    case RecordedInput::Kind::Text: w.text(in.text); break;
    case RecordedInput::Kind::ScreenSize:
        w.real(in.size.x);
        w.real(in.size.y);
        break;
    }
}

std::string runBytes(const SharedRun& run) {
    const InputRecording& r = run.recording;
    Writer w;
    unsigned flags = (run.entry ? kHasEntry : 0) | (r.complete ? kComplete : 0) | (r.sceneChosen ? kSceneChosen : 0) |
                     (r.day ? kHasDay : 0);
    w.byte(flags);
    w.varint(r.seed);
    if (r.day) w.signedVarint(*r.day);
    // The texts have no labels; readRun lists the same seven in the same order.
    for (const std::string* s : {&r.scene, &r.releaseFile, &r.contentDir, &r.resourceDir, &r.startSave, &r.endSave,
                                 &r.endScene})
        w.text(*s);
    writeValues(w, r.startValues);
    writeValues(w, r.endValues);
    if (run.entry) {
        w.real(run.entry->leadDelta);
        for (std::uint32_t v : run.entry->random) w.fixed32(v);
        for (std::uint64_t v : run.entry->identifiers) w.fixed64(v);
    }
    w.varint(static_cast<std::uint64_t>(r.frames));
    writeDeltas(w, r.deltas);
    w.varint(r.inputs.size());
    int last = 0;
    for (const RecordedInput& in : r.inputs) {
        // Several inputs may share a frame; each after the first then has a gap of 0.
        w.varint(static_cast<std::uint64_t>(in.frame - last));
        last = in.frame;
        writeInput(w, in);
    }
    // A decoded run has a digest but no log lines. Its digest is passed on as it is, where hashing
    // the empty log would replace it with that of no lines.
    const LogDigest digest = run.logDigest && r.log.empty() ? *run.logDigest : digestOf(r.log);
    w.varint(digest.lines);
    w.fixed64(digest.hash);
    return std::move(w.bytes());
}

std::string base64url(std::string_view bytes) {
    std::string out;
    // The exact length without padding: 1, 2 and 3 bytes give 2, 3 and 4 characters.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    // Goes through unsigned char so that bytes from 0x80 up are not sign-extended into the
    // neighbouring bits.
    auto at = [&](std::size_t n) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[n])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        // Three bytes make four groups of six bits, the highest first: "Man" is 0x4D616E, split
        // into 19, 22, 5, 46, which spells "TWFu".
        const std::uint32_t v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    // One byte left over takes two characters and two bytes take three, the unused low bits being
    // zero. No '=' is added; the reader tells the cases apart by the length.
    if (bytes.size() - i == 1) {
        const std::uint32_t v = at(i) << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
    } else if (bytes.size() - i == 2) {
        const std::uint32_t v = at(i) << 16 | at(i + 1) << 8;
        for (int s = 18; s >= 6; s -= 6) out += kAlphabet[(v >> s) & 63];
    }
    return out;
}

// ---- reading -------------------------------------------------------------------------------

// Reads the run's bytes from the front, each count and length checked against what is left
// before anything is made of that size. The first problem stays, with the byte where it was met.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    std::size_t left() const { return bytes_.size() - at_; }

    void fail(const std::string& what) {
        // Later problems are mostly consequences of the first, so they do not replace it.
        if (problem_.empty()) problem_ = "byte " + std::to_string(at_) + ": " + what;
    }
    unsigned byte() {
        // After a failure each read returns 0 without moving on. Callers can therefore read
        // several fields in a row and test failed() once, before they use the values.
        if (failed() || left() < 1) return fail("the run ends early"), 0u;
        return static_cast<unsigned char>(bytes_[at_++]);
    }
    std::uint64_t varint() {
        std::uint64_t v = 0;
        // Shifts of 0 to 63 in steps of seven allow ten bytes, enough for 64 bits. If the tenth
        // still announces another, the number is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned b = byte();
            if (failed()) return 0;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        fail("a number runs past 64 bits");
        return 0;
    }
    std::int64_t signedVarint() {
        const std::uint64_t v = varint();
        // Undoes the writer's folding: 3 gives 1 ^ -1, which is -2.
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint32_t fixed32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return v;
    }
    std::uint64_t fixed64() {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte()) << (8 * i);
        return v;
    }
    float real() { return floatOf(fixed32()); }
    // A count of things that take at least `bytesEach` bytes each: never more than the rest holds.
    std::size_t count(const char* what, std::size_t most, std::size_t bytesEach = 1) {
        const std::uint64_t n = varint();
        if (failed()) return 0;
        // The test against most comes first and the limits passed in are small, so the product
        // cannot wrap. With 200 bytes left, 1000 values of 3 bytes each are refused here, before a
        // vector of that size is made.
        if (n > most || n * bytesEach > left()) {
            fail(std::string("the run says ") + std::to_string(n) + " " + what + ", more than it can hold");
            return 0;
        }
        return static_cast<std::size_t>(n);
    }
    std::string text(const char* what) {
        const std::size_t n = count(what, kMaxText);
        if (failed()) return {};
        std::string s(bytes_.substr(at_, n));
        at_ += n;
        return s;
    }
    // A value that must be below `limit` (an enumeration's size).
    unsigned below(unsigned limit, const char* what) {
        const unsigned v = byte();
        // The value is returned even when refused. readInput stops before it switches on a refused
        // kind, and readRun throws away a run with any problem.
        if (!failed() && v >= limit) fail(std::string("no such ") + what + " (" + std::to_string(v) + ")");
        return v;
    }
    // Frames never go back and stay within the run.
    int frameAfter(int last, int frames, const char* what) {
        const std::uint64_t gap = varint();
        // Compared in 64 bits before the cast to int below, so the sum cannot overflow. In a run
        // of 100 frames with last at 90, a gap of 10 gives frame 100 and a gap of 11 is refused.
        // It relies on last never exceeding frames, which holds as callers start at 0 and pass
        // back the result.
        if (!failed() && gap > static_cast<std::uint64_t>(frames - last))
            fail(std::string("a ") + what + " after the run's last frame");
        return failed() ? last : last + static_cast<int>(gap);
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    std::string problem_;
};

// These sizes are taken from the enumerator named in each line, which has to stay the last, with
// the numbers running from 0 without gaps. One added behind it would be written but refused on
// reading until the line here names it.
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Other) + 1;
constexpr std::size_t kPads = static_cast<std::size_t>(PadButton::DpadRight) + 1;
constexpr std::size_t kDevices = static_cast<std::size_t>(InputDevice::Gamepad) + 1;
constexpr std::size_t kInputKinds = static_cast<std::size_t>(RecordedInput::Kind::ScreenSize) + 1;
constexpr std::size_t kPointerKinds = static_cast<std::size_t>(PointerEvent::Kind::Move) + 1;

bool isBool(unsigned v) { return v <= 1; }

std::vector<RecordedValue> readValues(Reader& r) {
    // A value takes at least three bytes: one for the key's length, one for its type and one for
    // the number or the text's length.
    std::vector<RecordedValue> values(r.count("values", 1024, 3));
    for (RecordedValue& v : values) {
        v.key = r.text("key bytes");
        if (!r.failed() && (v.key.empty() || v.key.size() > InputRecording::kMaxKey)) r.fail("a value's key is empty or too long");
        const unsigned isText = r.byte();
        if (!r.failed() && !isBool(isText)) r.fail("a value is neither a number nor a text");
        v.isText = isText == 1;
        if (v.isText) v.text = r.text("text bytes");
        else {
            const std::int64_t n = r.signedVarint();
            if (!r.failed() && (n < INT32_MIN || n > INT32_MAX)) r.fail("a value's number is out of range");
            v.number = static_cast<std::int32_t>(n);
        }
        // The remaining values stay at their defaults; the caller sees the failure through the
        // reader.
        if (r.failed()) break;
    }
    return values;
}

// Both bounds are included. NaN and the infinities fail the first test.
bool finiteWithin(float v, float low, float high) { return std::isfinite(v) && v >= low && v <= high; }

void readDeltas(Reader& r, InputRecording& out) {
    std::vector<float> table(r.count("frame durations", 1u << 20, 4));
    for (float& seconds : table) {
        seconds = r.real();
        if (!r.failed() && !finiteWithin(seconds, 0.f, InputRecording::kMaxDelta))
            r.fail("a frame duration is not from 0 to 1 second");
    }
    // Frames 0 to out.frames allow one change each, hence the + 1. A change takes at least two
    // bytes, its gap and its table index.
    out.deltas.resize(r.count("duration changes", static_cast<std::size_t>(out.frames) + 1, 2));
    int last = 0;
    for (RecordedDelta& d : out.deltas) {
        d.frame = last = r.frameAfter(last, out.frames, "frame duration");
        const std::uint64_t index = r.varint();
        // Tested before the table is indexed; an empty table refuses any index.
        if (!r.failed() && index >= table.size()) r.fail("a frame duration not in the run's table");
        if (r.failed()) return;
        d.seconds = table[static_cast<std::size_t>(index)];
    }
}

void readInput(Reader& r, RecordedInput& in) {
    in.kind = static_cast<RecordedInput::Kind>(r.below(kInputKinds, "input kind"));
    if (r.failed()) return;
    switch (in.kind) {
    case RecordedInput::Kind::Pointer: {
        in.pointer.kind = static_cast<PointerEvent::Kind>(r.below(kPointerKinds, "pointer action"));
        // Braces evaluate their contents from left to right, so x is read before y as written. Two
        // arguments of an ordinary call would have no such order.
        in.pointer.position = {r.real(), r.real()};
        const std::uint64_t id = r.varint();
        if (r.failed()) return;
        const float most = InputRecording::kMaxCoordinate;
        if (!finiteWithin(in.pointer.position.x, -most, most) || !finiteWithin(in.pointer.position.y, -most, most))
            r.fail("a pointer lies outside any screen");
        if (id > static_cast<std::uint64_t>(InputRecording::kMaxPointerId)) r.fail("a pointer's number is too large");
        in.pointer.pointerId = static_cast<int>(id);
        break;
    }
    case RecordedInput::Kind::Key: {
        in.key = static_cast<Key>(r.below(kKeys, "key"));
        const unsigned down = r.byte();
        in.device = static_cast<InputDevice>(r.below(kDevices, "device"));
        if (!r.failed() && !isBool(down)) r.fail("a key is neither down nor up");
        in.down = down == 1;
        break;
    }
    case RecordedInput::Kind::Pad: {
        in.pad = static_cast<PadButton>(r.below(kPads, "pad button"));
        const unsigned down = r.byte();
        if (!r.failed() && !isBool(down)) r.fail("a pad button is neither down nor up");
        in.down = down == 1;
        break;
    }
    case RecordedInput::Kind::FocusLost: break;
    case RecordedInput::Kind::Text: in.text = r.text("text bytes"); break;
    case RecordedInput::Kind::ScreenSize:
        in.size = {r.real(), r.real()};
        if (!r.failed() && (!finiteWithin(in.size.x, 0.f, InputRecording::kMaxScreenSide) ||
                            !finiteWithin(in.size.y, 0.f, InputRecording::kMaxScreenSide)))
            r.fail("a screen size is out of range");
        break;
    }
}

std::optional<SharedRun> readRun(std::string_view bytes, std::string& problem) {
    Reader r(bytes);
    SharedRun run;
    InputRecording& out = run.recording;
    const unsigned flags = r.byte();
    // An unknown bit might announce a field this reader cannot skip, and everything after it would
    // be read from the wrong place.
    if (!r.failed() && (flags & ~kAllFlags)) r.fail("unknown flags");
    out.complete = flags & kComplete;
    out.sceneChosen = flags & kSceneChosen;
    const std::uint64_t seed = r.varint();
    if (!r.failed() && seed > UINT32_MAX) r.fail("the seed is out of range");
    out.seed = static_cast<std::uint32_t>(seed);
    if (flags & kHasDay) {
        const std::int64_t day = r.signedVarint();
        if (!r.failed() && (day < INT32_MIN || day > INT32_MAX)) r.fail("the day is out of range");
        out.day = static_cast<std::int32_t>(day);
    }
    for (std::string* s : {&out.scene, &out.releaseFile, &out.contentDir, &out.resourceDir, &out.startSave,
                           &out.endSave, &out.endScene})
        *s = r.text("text bytes");
    if (!r.failed() && out.scene.empty()) r.fail("the run names no scene");
    out.startValues = readValues(r);
    out.endValues = readValues(r);
    if (flags & kHasEntry) {
        SceneEntry entry;
        entry.leadDelta = r.real();
        for (std::uint32_t& v : entry.random) v = r.fixed32();
        for (std::uint64_t& v : entry.identifiers) v = r.fixed64();
        if (!r.failed() && !finiteWithin(entry.leadDelta, 0.f, InputRecording::kMaxDelta))
            r.fail("the first frame's duration is not from 0 to 1 second");
        // Random::setIdentifierState replaces an all-zero state with another, so this one could
        // not be restored as written.
        if (!r.failed() && entry.identifiers == Random::IdentifierState{})
            r.fail("the identifier generator's state is all zeros");
        run.entry = entry;
    }
    const std::uint64_t frames = r.varint();
    // Must hold before the cast to int and before readDeltas, which counts its gaps against the
    // number of frames.
    if (!r.failed() && frames > static_cast<std::uint64_t>(InputRecording::kMaxFrames)) r.fail("too many frames");
    out.frames = static_cast<int>(frames);
    if (!r.failed()) readDeltas(r, out);
    // An input takes at least two bytes, its gap and its kind, so the count is held to half of the
    // bytes left.
    if (!r.failed()) out.inputs.resize(r.count("inputs", bytes.size(), 2));
    int last = 0;
    for (RecordedInput& in : out.inputs) {
        if (r.failed()) break;
        // An input queued after the last frame never reached the game.
        in.frame = last = r.frameAfter(last, out.frames, "input");
        readInput(r, in);
    }
    LogDigest digest;
    const std::uint64_t lines = r.varint();
    if (!r.failed() && lines > UINT32_MAX) r.fail("the log's line count is out of range");
    digest.lines = static_cast<std::uint32_t>(lines);
    digest.hash = r.fixed64();
    run.logDigest = digest;
    // Leftover bytes mean that writer and reader disagree about the fields, even if each one read
    // well by itself.
    if (!r.failed() && r.left() > 0) r.fail("bytes after the run's end");
    // The one place where a reader's problem becomes a refusal. The steps above may run on with
    // zeros after a failure, and nothing they filled in leaves this function.
    if (r.failed()) {
        problem = r.problem();
        return std::nullopt;
    }
    return run;
}

// The '#' part from whatever the player gave: a whole address, "#run=...", or "run=...".
std::optional<std::string_view> fragmentOf(std::string_view link) {
    while (!link.empty() && std::isspace(static_cast<unsigned char>(link.back()))) link.remove_suffix(1);
    while (!link.empty() && std::isspace(static_cast<unsigned char>(link.front()))) link.remove_prefix(1);
    // Without a '#' the text is taken as it stands, which lets a bare "run=..." through.
    if (const auto hash = link.find('#'); hash != std::string_view::npos) link = link.substr(hash + 1);
    if (!link.starts_with(RunLink::kFragmentKey)) return std::nullopt;
    return link.substr(RunLink::kFragmentKey.size());
}

// Gives -1 for characters outside the alphabet, '=' padding included.
int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

bool unbase64url(std::string_view text, std::string& out, std::string& problem) {
    // Four characters hold three bytes, so a single one left over brings six bits, too few for a
    // byte.
    if (text.size() % 4 == 1) {
        problem = "the link's length (" + std::to_string(text.size()) + " characters) cannot be base64url";
        return false;
    }
    out.clear();
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int v = alphabetIndex(text[i]);
        if (v < 0) {
            problem = "character " + std::to_string(i + 1) + " of the run is not base64url";
            return false;
        }
        // Only the lowest held bits still matter; older ones drift out at the top. For "TW" the
        // values 19 and 22 make 1238 with 12 bits held; taking eight leaves 4, and 1238 >> 4 is
        // 77, the letter M.
        bits = bits << 6 | static_cast<std::uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>((bits >> held) & 0xff);
        }
    }
    return true;
}

bool inflateExactly(std::string_view packed, std::size_t size, std::string& out, std::string& problem) {
    // The caller has already limited size. The buffer has exactly that length, so a stream that
    // unpacks to more stops at its end instead of growing it.
    out.assign(size, '\0');
    // Zeroed because inflateInit reads the allocator fields; null there selects zlib's own
    // allocation.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        problem = "the run cannot be inflated here";
        return false;
    }
    // zlib declares its input pointer without const by default, but inflate only reads from it.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(size);
    // Z_FINISH asks for the whole stream in one call, so anything other than Z_STREAM_END means it
    // is broken or does not fit.
    const int status = inflate(&z, Z_FINISH);
    const std::size_t produced = size - z.avail_out;
    const bool allIn = z.avail_in == 0;
    inflateEnd(&z);
    if (status != Z_STREAM_END) {
        // A full buffer with input left over means the header's size is too small for the stream,
        // which gets its own message.
        const bool full = (status == Z_OK || status == Z_BUF_ERROR) && produced == size && !allIn;
        problem = full ? "the run is damaged (it holds more than the " + std::to_string(size) + " bytes it says)"
                       : "the run is damaged (it does not inflate)";
        return false;
    }
    // A stream can end properly and still be short of the stated size or have bytes behind it;
    // both are refused.
    if (produced != size || !allIn) {
        problem = produced != size ? "the run is damaged (it holds " + std::to_string(produced) + " bytes, not the " +
                                         std::to_string(size) + " it says)"
                                   : "bytes after the run's compressed stream";
        return false;
    }
    return true;
}

} // namespace

namespace {
bool isTimingLine(std::string_view text) {
    if (!text.ends_with(" ms")) return false;
    const std::size_t after = text.rfind(" after ");
    if (after == std::string_view::npos) return false;
    // 7 is the length of " after " and 3 that of " ms": "loaded after 120 ms" leaves "120". Where
    // the two overlap, as in " after ms", the length wraps, substr limits it to the rest, and the
    // digit test rejects "ms".
    const std::string_view number = text.substr(after + 7, text.size() - 3 - (after + 7));
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}
} // namespace

// These lines depend on the machine or on timing, so they can differ between two plays of the same
// input. RunCapture::heardLog leaves them out of what it records.
bool isDeviceLine(std::string_view text) {
    return isTimingLine(text) || InputRecorder::isDeviceLine(text) || text.starts_with("renderer: ") ||
           text.starts_with("no gamepad support: ") || text.starts_with("window closed after ");
}

LogDigest digestOf(const std::vector<RecordedLogLine>& log) {
    // 64-bit FNV-1a: each byte is xored in first, then the hash is multiplied. Links carry the
    // result, so the constants and the text mixed below cannot change without making older digests
    // differ.
    std::uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](std::string_view bytes) {
        for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    };
    for (const RecordedLogLine& line : log) {
        // Frame, level and text all count, and the newline marks where a line ends: a warning
        // "low" in frame 12 mixes in "12 w low" and a newline.
        mix(std::to_string(line.frame));
        mix(line.level == LogLevel::Info ? " i " : line.level == LogLevel::Warning ? " w " : " e ");
        mix(line.text);
        mix("\n");
    }
    return {static_cast<std::uint32_t>(log.size()), hash};
}

namespace RunLink {

std::string encode(const SharedRun& run) {
    const std::string plain = runBytes(run);
    // The bound covers data that does not shrink at all. compress2 then sets packedSize to the
    // bytes really used, and the resize below trims the rest.
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::string packed(kHeaderBytes + packedSize, '\0');
    packed[0] = static_cast<char>(kVersion);
    // The plain size, lowest byte first: 300 is stored as 2C 01 00 00. The reader needs it to make
    // its buffer before inflating.
    for (int i = 0; i < 4; ++i) packed[1 + i] = static_cast<char>((plain.size() >> (8 * i)) & 0xff);
    compress2(reinterpret_cast<Bytef*>(packed.data() + kHeaderBytes), &packedSize,
              reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION);
    packed.resize(kHeaderBytes + packedSize);
    return std::string(kFragmentKey) + base64url(packed);
}

std::optional<SharedRun> decode(std::string_view link, const std::string& place, std::string& error) {
    auto refuse = [&](const std::string& problem) {
        error = place + ": " + problem;
        return std::nullopt;
    };
    // Limits the work before any of the text is decoded.
    if (link.size() > kMaxTextChars)
        return refuse("the link is " + std::to_string(link.size()) + " characters, more than " +
                      std::to_string(kMaxTextChars));
    const std::optional<std::string_view> fragment = fragmentOf(link);
    if (!fragment) return refuse("not a shared run (its '#' part must start with 'run=')");
    std::string packed, problem;
    if (!unbase64url(*fragment, packed, problem)) return refuse(problem);
    // The header must be complete before its bytes are indexed below.
    if (packed.size() < kHeaderBytes) return refuse("the run is cut short");
    if (static_cast<unsigned char>(packed[0]) != kVersion)
        return refuse("the run is of version " + std::to_string(static_cast<unsigned char>(packed[0])) +
                      ", this game reads version " + std::to_string(kVersion));
    std::size_t size = 0;
    for (int i = 0; i < 4; ++i) size |= static_cast<std::size_t>(static_cast<unsigned char>(packed[1 + i])) << (8 * i);
    // The size comes from the link itself, so it is limited before inflateExactly allocates that
    // much.
    if (size > kMaxRunBytes)
        return refuse("the run says it holds " + std::to_string(size) + " bytes, more than " +
                      std::to_string(kMaxRunBytes));
    std::string plain;
    if (!inflateExactly(std::string_view(packed).substr(kHeaderBytes), size, plain, problem)) return refuse(problem);
    std::optional<SharedRun> run = readRun(plain, problem);
    if (!run) return refuse(problem);
    return run;
}

} // namespace RunLink

std::optional<SharedRun> readWatchable(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!readFileBytes(file, InputRecording::kMaxBytes, text, error)) return std::nullopt;
    // Text that does not begin like a recording is taken for a link, so an unrelated file gets
    // decode's messages.
    if (text.starts_with("orvo-recording")) {
        std::optional<InputRecording> recording = parseInputRecording(text, file.string(), error);
        if (!recording) return std::nullopt;
        // A text recording brings no SceneEntry, so a caller has to cope with entry being empty.
        return SharedRun{std::move(*recording), std::nullopt};
    }
    return RunLink::decode(text, file.string(), error);
}

} // namespace orvo
