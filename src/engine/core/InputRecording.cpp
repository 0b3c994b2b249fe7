/*
 * Turns an InputRecording into text and back, keeps that text in a file, and compares two
 * recordings. On the way in, readInputRecording hands the file's bytes to parseInputRecording,
 * where a one-use Parser cuts them into lines and sends each to a take method chosen by its first
 * word; the first problem stops the parse and becomes the error. On the way out, the format
 * functions write the same words in the same order, and both directions share the name tables, so
 * a change on one side needs its match on the other. Parsing leaves deltas, inputs and log in
 * frame order, and deltaOf and formatInputRecording rely on that order. firstDifference works only
 * on recordings already in memory.
 */
#include "engine/core/InputRecording.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/resources/FileBytes.h"

namespace orvo {
namespace {

constexpr std::string_view kMagic = "orvo-recording";

// One row of a table that nameOf reads from value to name and valueOf from name to value. Both
// take the first match, so values and names must each be unique within a table.
template <class E> struct Named {
    E value;
    std::string_view name;
};
// These names are part of the file format: renaming one makes recordings that use the old word
// unreadable. A Key without a row here is written as "?", which the parser then refuses, so a new
// key needs its row.
constexpr Named<Key> kKeys[] = {{Key::Back, "back"},   {Key::Escape, "escape"},       {Key::Enter, "enter"},
                                {Key::Space, "space"}, {Key::F11, "f11"},             {Key::Left, "left"},
                                {Key::Right, "right"}, {Key::Up, "up"},               {Key::Down, "down"},
                                {Key::Backspace, "backspace"}, {Key::J, "j"},         {Key::K, "k"},
                                {Key::L, "l"},         {Key::P, "p"},                 {Key::M, "m"},
                                {Key::Num1, "1"},      {Key::Num2, "2"},              {Key::Num3, "3"},
                                {Key::Num4, "4"},      {Key::Other, "other"}};
// A table of its own, so "back" can name a pad button here and a key in kKeys; the record's "pad"
// or "key" word decides which table is searched.
constexpr Named<PadButton> kPads[] = {
    {PadButton::A, "a"},           {PadButton::B, "b"},
    {PadButton::X, "x"},           {PadButton::Y, "y"},
    {PadButton::Back, "back"},     {PadButton::Start, "start"},
    {PadButton::LeftShoulder, "left-shoulder"}, {PadButton::RightShoulder, "right-shoulder"},
    {PadButton::DpadUp, "dpad-up"}, {PadButton::DpadDown, "dpad-down"},
    {PadButton::DpadLeft, "dpad-left"}, {PadButton::DpadRight, "dpad-right"}};
constexpr Named<InputDevice> kDevices[] = {
    {InputDevice::Pointer, "pointer"}, {InputDevice::Keyboard, "keyboard"}, {InputDevice::Gamepad, "gamepad"}};
constexpr Named<LogLevel> kLevels[] = {
    {LogLevel::Info, "info"}, {LogLevel::Warning, "warning"}, {LogLevel::Error, "error"}};
// Unlike the other names, these are the record words themselves: a pointer line reads "120 down 40
// 50 0", with no "pointer" word before the kind.
constexpr Named<PointerEvent::Kind> kPointerKinds[] = {
    {PointerEvent::Kind::Down, "down"}, {PointerEvent::Kind::Up, "up"}, {PointerEvent::Kind::Move, "move"}};

template <class E, std::size_t N> std::string_view nameOf(const Named<E> (&table)[N], E value) {
    for (const auto& n : table)
        if (n.value == value) return n.name;
    // No table holds "?", so a line written with it does not parse back.
    return "?";
}
// Leaves `out` untouched when the name is not found. takeFrameRecord relies on this when it tries
// a record word as a pointer kind before it tries the others.
template <class E, std::size_t N> bool valueOf(const Named<E> (&table)[N], std::string_view name, E& out) {
    for (const auto& n : table)
        if (n.name == name) {
            out = n.value;
            return true;
        }
    return false;
}

// '%', control characters and DEL become %XX, so any text stays on its one line.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Plain char may be signed; without the cast, bytes from 0x80 up could turn negative and
        // pass the `< 0x20` test. As it is, UTF-8 text goes through unchanged.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f || c == '%') {
            // Exactly '%', two digits and the closing NUL. A newline (10) becomes "%0A" and '%'
            // itself becomes "%25", so "50%" is written as "50%25".
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The reverse of escape, but stricter than a plain decode: a raw control character is refused
// rather than kept, since escape never writes one. Hexadecimal digits may be of either case. On
// failure `out` holds the part decoded so far, so callers must drop it.
bool unescape(std::string_view text, std::string& out, std::string& problem) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b == 0x7f) {
            problem = "a control character at column " + std::to_string(i + 1) + " (write it as %XX)";
            return false;
        }
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: for "%4" at the end, i + 2 equals the size and the
        // escape is refused. The second digit is read only when the first was good, so that read
        // stays in range too.
        const int high = i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low < 0) {
            problem = "'%' at column " + std::to_string(i + 1) + " is not followed by two hexadecimal digits";
            return false;
        }
        out += static_cast<char>(high * 16 + low);
        // Steps over the two digits; the loop's own ++i steps over the '%'.
        i += 2;
    }
    return true;
}

// Nine significant digits bring every float back exactly.
std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// Takes the whole word or nothing. The empty word is refused up front because strtof would stop at
// once on the closing NUL and look like a good 0. A view has no closing NUL, hence the copy into a
// string.
bool toFloat(std::string_view word, float& out) {
    if (word.empty() || word.size() > 32) return false;
    const std::string s(word);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // otherwise fail a good number.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    // `end` must be at the string's end, so "1.5x" fails; isfinite turns away "inf" and "nan",
    // which strtof accepts. Callers can therefore compare the result against their limits without
    // thinking of NaN.
    return end && *end == '\0' && errno == 0 && std::isfinite(out);
}

// Reads a decimal number between `low` and `high`, both included. Twenty characters are enough for
// the longest 64-bit value with its sign. A leading '+' or space, which strtoll would take, is
// refused. Callers often pass words.rest(), so a stray extra word fails here as well: in "seed 42
// 7" the reading stops at the space. `out` is written even on failure.
bool toWhole(std::string_view word, long long low, long long high, long long& out) {
    if (word.empty() || word.size() > 20 || word[0] == '+' || word[0] == ' ') return false;
    const std::string s(word);
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0 && out >= low && out <= high;
}

// A name the scene sources look up, never a path.
bool isSceneName(std::string_view name) {
    // The name is written to the file without escaping, so the allowed characters also keep it one
    // word on its line.
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// The words of one line: single spaces between them, the last record may take the rest.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}
    // Cuts at the first space and drops it: "key enter down" gives "key" and leaves "enter down".
    // Past the end it returns an empty word, which the callers' lookups and number readers refuse,
    // so a missing word needs no check of its own. Two spaces in a row give an empty word between
    // them.
    std::string_view next() {
        const std::size_t space = line_.find(' ');
        const std::string_view word = line_.substr(0, space);
        line_ = space == std::string_view::npos ? std::string_view{} : line_.substr(space + 1);
        return word;
    }
    // Hands over what is left and empties the line, so done() is true afterwards.
    std::string_view rest() { return std::exchange(line_, {}); }
    bool done() const { return line_.empty(); }

private:
    // A view into the parsed text, as are the words cut from it; whatever must outlast the parse
    // is copied into a std::string.
    std::string_view line_;
};

// Reads one text once. The take methods fill out_ and report trouble through fail(); they return
// nothing, and an empty problem_ is what means success. The text and the file name are not copied,
// so both must outlive the parser.
class Parser {
public:
    Parser(std::string_view text, const std::string& fileName) : text_(text), fileName_(fileName) {}

    std::optional<InputRecording> run(std::string& error) {
        // Goes on until the text or the patience for errors ends: the first problem stops the
        // loop, so lineNumber_ still points at the line that caused it.
        for (std::size_t at = 0; at < text_.size() && problem_.empty();) {
            std::size_t end = text_.find('\n', at);
            if (end == std::string_view::npos) end = text_.size();
            ++lineNumber_;
            // Measured before the line is looked at, so an overlong line is refused even when it
            // is a comment.
            if (end - at > InputRecording::kMaxLine) {
                problem_ = "longer than " + std::to_string(InputRecording::kMaxLine) + " characters";
                break;
            }
            std::string_view line = text_.substr(at, end - at);
            // Files with CRLF line ends are accepted. Left in place, the '\r' would be refused by
            // unescape as a control character or spoil the line's last word.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            takeLine(line);
            // For a last line without '\n' this lands one past the size, which ends the loop as
            // well.
            at = end + 1;
        }
        if (problem_.empty()) finish();
        lineNumber_ = std::max(lineNumber_, 1);
        if (!problem_.empty()) {
            error = fileName_ + ": line " + std::to_string(lineNumber_) + ": " + problem_;
            return std::nullopt;
        }
        // out_ is a member, so without the move the whole recording would be copied; the parser
        // cannot be run again after it.
        return std::move(out_);
    }

private:
    void fail(std::string problem) {
        // Keeps the first problem only. A later one is often just its consequence, as when
        // takePath goes on checking after takeText has failed.
        if (problem_.empty()) problem_ = std::move(problem);
    }

    // The order of the tests is the grammar. Blank lines and comments pass anywhere, even after
    // 'end'; the version must be the first real record; a leading digit marks a frame's record.
    // The end records are tested before the frameRecordsSeen_ check because they normally follow
    // the frames, while header records are refused once a frame has begun.
    void takeLine(std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        if (ended_) return fail("nothing may follow the 'end' line");
        Words words(line);
        const std::string_view first = words.next();
        if (!versionSeen_) return takeVersion(first, words);
        if (!first.empty() && first[0] >= '0' && first[0] <= '9') return takeFrameRecord(first, words);
        if (first == "end") return takeEnd(words);
        if (first == "end-save") return takeText(words, out_.endSave, endSaveSeen_, "end-save");
        if (first == "end-scene") return takeEndScene(words);
        if (first == "end-value") return takeValue(words, out_.endValues, "end-value");
        if (frameRecordsSeen_) return fail("'" + std::string(first) + "' belongs before the first frame's records");
        takeHeader(first, words);
    }

    void takeVersion(std::string_view first, Words& words) {
        long long version = 0;
        if (first != kMagic) return fail("expected 'orvo-recording " + std::to_string(InputRecording::kVersion) + "'");
        // The range is wider than the versions known, so "orvo-recording 2" is reported as an
        // unknown version and not as a bad number.
        if (!toWhole(words.rest(), 1, 1'000'000, version)) return fail("expected a version number after 'orvo-recording'");
        if (version != InputRecording::kVersion)
            return fail("version " + std::to_string(version) + " is not known (this game reads version " +
                        std::to_string(InputRecording::kVersion) + ")");
        versionSeen_ = true;
    }

    void takeHeader(std::string_view first, Words& words) {
        if (first == "seed") return takeSeed(words);
        if (first == "scene") return takeScene(words);
        if (first == "day") return takeDay(words);
        if (first == "release") return takePath(words, out_.releaseFile, releaseSeen_, "release");
        if (first == "content") return takePath(words, out_.contentDir, contentSeen_, "content");
        if (first == "resources") return takePath(words, out_.resourceDir, resourcesSeen_, "resources");
        if (first == "start-save") return takeText(words, out_.startSave, startSaveSeen_, "start-save");
        if (first == "start-value") return takeValue(words, out_.startValues, "start-value");
        fail("unknown record '" + std::string(first) + "'");
    }

    // Marks a record as seen and returns whether the caller may go on. Since parsing stops at the
    // first problem, problem_ is empty on entry and the result is false just when the line is a
    // repeat.
    bool once(bool& seen, std::string_view what) {
        if (seen) fail("a second '" + std::string(what) + "' line");
        seen = true;
        return problem_.empty();
    }

    void takeSeed(Words& words) {
        long long seed = 0;
        if (!once(seedSeen_, "seed")) return;
        // The upper limit is the largest 32-bit unsigned value, so the cast below loses nothing.
        if (!toWhole(words.rest(), 0, 4294967295LL, seed)) return fail("'seed' expects a whole number from 0 to 4294967295");
        out_.seed = static_cast<std::uint32_t>(seed);
    }

    void takeScene(Words& words) {
        if (!once(sceneSeen_, "scene")) return;
        out_.scene = std::string(words.next());
        // Taken as the rest of the line, so "chosen" must be the last word: "scene battle chosen
        // now" fails.
        const std::string_view how = words.rest();
        if (!isSceneName(out_.scene)) return fail("'scene' expects a scene name of letters, digits, '_' and '-'");
        if (how == "chosen") out_.sceneChosen = true;
        else if (!how.empty()) fail("unexpected '" + std::string(how) + "' after the scene name");
    }

    // A key is one word of printable characters, given once.
    void takeValue(Words& words, std::vector<RecordedValue>& into, std::string_view what) {
        RecordedValue value;
        value.key = std::string(words.next());
        // formatValue writes keys without escaping, so a key that needed it could not be read
        // back; that is why '%' is refused along with control characters. The cast lets UTF-8
        // bytes through.
        const bool printable = std::all_of(value.key.begin(), value.key.end(), [](char c) {
            return static_cast<unsigned char>(c) > 0x20 && c != 0x7f && c != '%';
        });
        if (value.key.empty() || value.key.size() > InputRecording::kMaxKey || !printable)
            return fail("'" + std::string(what) + "' expects a key of 1 to " + std::to_string(InputRecording::kMaxKey) +
                        " printable characters");
        // firstDifference finds values by key and takes the first match, so a duplicate would
        // leave one of the two uncompared.
        for (const RecordedValue& v : into)
            if (v.key == value.key) return fail("a second '" + std::string(what) + "' for key '" + value.key + "'");
        const std::string_view kind = words.next();
        if (kind == "int") {
            long long n = 0;
            if (!toWhole(words.rest(), INT32_MIN, INT32_MAX, n)) return fail("'" + value.key + "' expects a 32-bit whole number");
            value.number = static_cast<std::int32_t>(n);
        } else if (kind == "text") {
            value.isText = true;
            std::string problem;
            // Nothing after "text" is a valid, empty value.
            if (!unescape(words.rest(), value.text, problem)) return fail(problem);
        } else {
            return fail("'" + std::string(what) + "' expects int or text after the key");
        }
        into.push_back(std::move(value));
    }

    void takeEndScene(Words& words) {
        if (!once(endSceneSeen_, "end-scene")) return;
        out_.endScene = std::string(words.rest());
        if (!isSceneName(out_.endScene)) fail("'end-scene' expects a scene name of letters, digits, '_' and '-'");
    }

    void takeDay(Words& words) {
        long long day = 0;
        if (!once(daySeen_, "day")) return;
        if (!toWhole(words.rest(), INT32_MIN, INT32_MAX, day)) return fail("'day' expects a whole number");
        out_.day = static_cast<std::int32_t>(day);
    }

    void takeText(Words& words, std::string& into, bool& seen, std::string_view what) {
        if (!once(seen, what)) return;
        std::string problem;
        if (!unescape(words.rest(), into, problem)) fail(problem);
    }

    // A path goes to the file system whole: a NUL in it would cut it short there, at another file.
    void takePath(Words& words, std::string& into, bool& seen, std::string_view what) {
        takeText(words, into, seen, what);
        // Looked for after decoding, since the NUL arrives as "%00" and a raw one is already
        // refused by unescape.
        if (into.find('\0') != std::string::npos)
            fail("'" + std::string(what) + "' names a path with a NUL character (%00) in it");
    }

    void takeEnd(Words& words) {
        long long frames = 0;
        if (!toWhole(words.rest(), 0, InputRecording::kMaxFrames, frames))
            return fail("'end' expects the number of frames run, at most " + std::to_string(InputRecording::kMaxFrames));
        // Frames count from 0, so a record of frame 9 needs an end of at least 10. A larger count
        // is fine: frames with no records of their own may follow the last one.
        if (frameRecordsSeen_ && frames <= lastFrame_)
            return fail("the run ends after " + std::to_string(frames) + " frames, before the records of frame " +
                        std::to_string(lastFrame_));
        out_.frames = static_cast<int>(frames);
        ended_ = true;
    }

    void finish() {
        if (!versionSeen_) return fail("the file is empty; expected 'orvo-recording " +
                                       std::to_string(InputRecording::kVersion) + "'");
        if (!seedSeen_) return fail("no 'seed' line");
        if (!sceneSeen_) return fail("no 'scene' line");
        // A run that ended without closing its recording (the game was killed) still plays up to
        // its last frame; it only has no end to compare with.
        if (!ended_) {
            out_.complete = false;
            // Turns an index into a count: a last record at frame 41 means 42 frames. With no
            // frame records at all, lastFrame_ is still 0 and would wrongly give 1, hence the
            // flag.
            out_.frames = frameRecordsSeen_ ? lastFrame_ + 1 : 0;
        }
    }

    void takeFrameRecord(std::string_view frameWord, Words& words) {
        long long frame = 0;
        // One below kMaxFrames, because the frame count derived from it is one higher and must
        // stay within the limit.
        if (!toWhole(frameWord, 0, InputRecording::kMaxFrames - 1, frame))
            return fail("'" + std::string(frameWord) + "' is not a frame number from 0 to " +
                        std::to_string(InputRecording::kMaxFrames - 1));
        // An equal frame is allowed, since a frame may have many records. Refusing a step back is
        // what keeps the three lists sorted without a sort.
        if (frameRecordsSeen_ && frame < lastFrame_)
            return fail("frame " + std::to_string(frame) + " comes after frame " + std::to_string(lastFrame_));
        frameRecordsSeen_ = true;
        lastFrame_ = static_cast<int>(frame);
        const std::string_view what = words.next();
        // Built before the record's kind is known; delta and log lines leave it unused and go to
        // lists of their own.
        RecordedInput in;
        in.frame = lastFrame_;
        if (what == "delta") return takeDelta(words);
        if (what == "log") return takeLog(words);
        // "down", "up" and "move" are looked up and stored in one step: on a match in.pointer.kind
        // is already set when takePointer gets it.
        if (valueOf(kPointerKinds, what, in.pointer.kind)) return takePointer(words, in);
        if (what == "key") return takeKey(words, in);
        if (what == "pad") return takePad(words, in);
        if (what == "focus-lost") {
            in.kind = RecordedInput::Kind::FocusLost;
            if (!words.done()) return fail("unexpected '" + std::string(words.rest()) + "' after 'focus-lost'");
            return out_.inputs.push_back(std::move(in));
        }
        if (what == "text") {
            in.kind = RecordedInput::Kind::Text;
            std::string problem;
            if (!unescape(words.rest(), in.text, problem)) return fail(problem);
            return out_.inputs.push_back(std::move(in));
        }
        if (what == "screen") return takeScreen(words, in);
        fail("unknown record '" + std::string(what) + "'");
    }

    // Closes a record of fixed length: anything left over is a problem, and the result says
    // whether the record may be stored.
    bool noMore(Words& words, std::string_view what) {
        if (!words.done()) fail("unexpected '" + std::string(words.rest()) + "' after the '" + std::string(what) + "' record");
        return problem_.empty();
    }

    void takeDelta(Words& words) {
        float seconds = 0.f;
        // Zero is allowed; a negative duration is not.
        if (!toFloat(words.next(), seconds) || seconds < 0.f || seconds > InputRecording::kMaxDelta)
            return fail("'delta' expects seconds from 0 to 1");
        if (!noMore(words, "delta")) return;
        // Comparing with the last delta is enough because frames never go back. Each frame thus
        // has at most one delta, and deltaOf gets a single answer.
        if (!out_.deltas.empty() && out_.deltas.back().frame == lastFrame_) return fail("a second 'delta' for one frame");
        out_.deltas.push_back({lastFrame_, seconds});
    }

    void takeLog(Words& words) {
        RecordedLogLine line;
        line.frame = lastFrame_;
        if (!valueOf(kLevels, words.next(), line.level)) return fail("'log' expects info, warning or error");
        std::string problem;
        if (!unescape(words.rest(), line.text, problem)) return fail(problem);
        // Any number of log lines may share a frame; they stay in the order of the file, and
        // firstDifference compares them in that order.
        out_.log.push_back(std::move(line));
    }

    void takePointer(Words& words, RecordedInput& in) {
        long long id = 0;
        in.kind = RecordedInput::Kind::Pointer;
        const std::string_view what = nameOf(kPointerKinds, in.pointer.kind);
        // The chain runs left to right, so x is read before y and the limits are tested only once
        // both are good numbers. fabs makes the limit count both ways, so negative positions are
        // accepted.
        if (!toFloat(words.next(), in.pointer.position.x) || !toFloat(words.next(), in.pointer.position.y) ||
            std::fabs(in.pointer.position.x) > InputRecording::kMaxCoordinate ||
            std::fabs(in.pointer.position.y) > InputRecording::kMaxCoordinate)
            return fail("'" + std::string(what) + "' expects x and y in pixels");
        if (!toWhole(words.next(), 0, InputRecording::kMaxPointerId, id))
            return fail("'" + std::string(what) + "' expects a pointer number from 0 to " +
                        std::to_string(InputRecording::kMaxPointerId));
        in.pointer.pointerId = static_cast<int>(id);
        if (noMore(words, what)) out_.inputs.push_back(std::move(in));
    }

    // `down` is set even for a bad word, so the caller must look at the result before using it.
    bool upOrDown(std::string_view word, bool& down, std::string_view what) {
        if (word != "down" && word != "up") fail("'" + std::string(what) + "' expects down or up after the name");
        down = word == "down";
        return problem_.empty();
    }

    void takeKey(Words& words, RecordedInput& in) {
        in.kind = RecordedInput::Kind::Key;
        const std::string_view name = words.next();
        if (!valueOf(kKeys, name, in.key)) return fail("unknown key '" + std::string(name) + "'");
        if (!upOrDown(words.next(), in.down, "key")) return;
        // Only keys name the device they came from; takePad expects no such word, and formatInput
        // leaves it out for pads.
        const std::string_view device = words.next();
        if (!valueOf(kDevices, device, in.device)) return fail("unknown device '" + std::string(device) + "'");
        if (noMore(words, "key")) out_.inputs.push_back(std::move(in));
    }

    void takePad(Words& words, RecordedInput& in) {
        in.kind = RecordedInput::Kind::Pad;
        const std::string_view name = words.next();
        if (!valueOf(kPads, name, in.pad)) return fail("unknown pad button '" + std::string(name) + "'");
        if (upOrDown(words.next(), in.down, "pad") && noMore(words, "pad")) out_.inputs.push_back(std::move(in));
    }

    void takeScreen(Words& words, RecordedInput& in) {
        in.kind = RecordedInput::Kind::ScreenSize;
        // Both sides must be above 0, so a size with an empty side is refused; the upper limit
        // itself is accepted.
        if (!toFloat(words.next(), in.size.x) || !toFloat(words.next(), in.size.y) || !(in.size.x > 0.f) ||
            !(in.size.y > 0.f) || in.size.x > InputRecording::kMaxScreenSide || in.size.y > InputRecording::kMaxScreenSide)
            return fail("'screen' expects a width and a height above 0 and at most 65536");
        if (noMore(words, "screen")) out_.inputs.push_back(std::move(in));
    }

    std::string_view text_;
    const std::string& fileName_;
    InputRecording out_;
    // Empty while all is well; it is both the message and the flag that stops the parse.
    std::string problem_;
    int lineNumber_ = 0;
    // Means something only once frameRecordsSeen_ is true, because 0 is also a real frame number.
    int lastFrame_ = 0;
    bool versionSeen_ = false, frameRecordsSeen_ = false, ended_ = false;
    bool seedSeen_ = false, sceneSeen_ = false, daySeen_ = false, releaseSeen_ = false, contentSeen_ = false,
         resourcesSeen_ = false, startSaveSeen_ = false, endSaveSeen_ = false, endSceneSeen_ = false;
};

// Must write the words in the order that takeFrameRecord and its helpers read them, for example
// "120 key enter down keyboard". The line break is left to formatRecordLine.
std::string formatInput(const RecordedInput& in) {
    std::string line = std::to_string(in.frame) + " ";
    switch (in.kind) {
    case RecordedInput::Kind::Pointer:
        return line + std::string(nameOf(kPointerKinds, in.pointer.kind)) + " " + number(in.pointer.position.x) + " " +
               number(in.pointer.position.y) + " " + std::to_string(in.pointer.pointerId);
    case RecordedInput::Kind::Key:
        return line + "key " + std::string(nameOf(kKeys, in.key)) + (in.down ? " down " : " up ") +
               std::string(nameOf(kDevices, in.device));
    case RecordedInput::Kind::Pad:
        return line + "pad " + std::string(nameOf(kPads, in.pad)) + (in.down ? " down" : " up");
    case RecordedInput::Kind::FocusLost: return line + "focus-lost";
    case RecordedInput::Kind::Text: return line + "text " + escape(in.text);
    case RecordedInput::Kind::ScreenSize: return line + "screen " + number(in.size.x) + " " + number(in.size.y);
    }
    return line;
}

// The key goes out as it is and must meet takeValue's rule (no space, control character or '%');
// only the text is escaped. Returns the whole line with its break.
std::string formatValue(const char* what, const RecordedValue& v) {
    return std::string(what) + " " + v.key + (v.isText ? " text " + escape(v.text) : " int " + std::to_string(v.number)) +
           "\n";
}

// For firstDifference's messages only: text is put in quotes but not escaped, so the result is not
// meant to be parsed.
std::string describe(const RecordedValue& v) {
    return v.isText ? "'" + v.text + "'" : std::to_string(v.number);
}

std::string describe(const RecordedLogLine& line) {
    return "frame " + std::to_string(line.frame) + " " + std::string(nameOf(kLevels, line.level)) + " '" + line.text + "'";
}

} // namespace

float InputRecording::deltaOf(int frame) const {
    // Finds the first change after `frame` and steps back to the one in force. With changes at
    // frames 0 and 10, frame 5 finds the one at 10 and uses the one at 0; frame 10 finds the end
    // and uses the one at 10. The search is binary, so deltas must be sorted by frame.
    const auto after = std::upper_bound(deltas.begin(), deltas.end(), frame,
                                        [](int f, const RecordedDelta& d) { return f < d.frame; });
    return after == deltas.begin() ? 0.f : std::prev(after)->seconds;
}

std::optional<InputRecording> parseInputRecording(std::string_view text, const std::string& fileName,
                                                  std::string& error) {
    // Checked here too, as text may come straight from a caller and not through
    // readInputRecording.
    if (text.size() > InputRecording::kMaxBytes) {
        error = fileName + ": larger than " + std::to_string(InputRecording::kMaxBytes) + " bytes";
        return std::nullopt;
    }
    return Parser(text, fileName).run(error);
}

std::string formatRecordingHead(const InputRecording& r) {
    // The version has to be the first record, and seed and scene are always written, because the
    // parser refuses a recording without them. The remaining lines are left out when unset or
    // empty and read back as such.
    std::string out = std::string(kMagic) + " " + std::to_string(InputRecording::kVersion) + "\n";
    out += "seed " + std::to_string(r.seed) + "\n";
    // The name is not escaped, so it must be one that isSceneName accepts for the result to parse.
    out += "scene " + r.scene + (r.sceneChosen ? " chosen" : "") + "\n";
    if (r.day) out += "day " + std::to_string(*r.day) + "\n";
    const std::pair<const char*, const std::string*> texts[] = {
        {"release", &r.releaseFile}, {"content", &r.contentDir}, {"resources", &r.resourceDir}, {"start-save", &r.startSave}};
    for (const auto& [name, value] : texts)
        if (!value->empty()) out += std::string(name) + " " + escape(*value) + "\n";
    for (const RecordedValue& v : r.startValues) out += formatValue("start-value", v);
    return out;
}

std::string formatRecordLine(const RecordedDelta& d) {
    return std::to_string(d.frame) + " delta " + number(d.seconds) + "\n";
}
std::string formatRecordLine(const RecordedInput& in) { return formatInput(in) + "\n"; }
std::string formatRecordLine(const RecordedLogLine& line) {
    return std::to_string(line.frame) + " log " + std::string(nameOf(kLevels, line.level)) + " " + escape(line.text) +
           "\n";
}

std::string formatInputRecording(const InputRecording& r) {
    std::string out = formatRecordingHead(r);
    // Records of each frame in the order they came: its duration, its inputs, then its log.
    std::size_t d = 0, i = 0, l = 0;
    // Merges three lists already sorted by frame. Each pass takes the lowest frame at their heads
    // and writes what belongs to it, so at least one index moves on and the loop ends. With a
    // delta at 0, an input at 7 and a log line at 7, there are two passes.
    while (d < r.deltas.size() || i < r.inputs.size() || l < r.log.size()) {
        // The next frame that has records, so a long quiet stretch costs nothing.
        int frame = INT_MAX;
        if (d < r.deltas.size()) frame = std::min(frame, r.deltas[d].frame);
        if (i < r.inputs.size()) frame = std::min(frame, r.inputs[i].frame);
        if (l < r.log.size()) frame = std::min(frame, r.log[l].frame);
        if (d < r.deltas.size() && r.deltas[d].frame == frame) out += formatRecordLine(r.deltas[d++]);
        for (; i < r.inputs.size() && r.inputs[i].frame == frame; ++i) out += formatRecordLine(r.inputs[i]);
        for (; l < r.log.size() && r.log[l].frame == frame; ++l) out += formatRecordLine(r.log[l]);
    }
    // The end records come before 'end', after which the parser allows no further record.
    if (!r.endScene.empty()) out += "end-scene " + r.endScene + "\n";
    if (!r.endSave.empty()) out += "end-save " + escape(r.endSave) + "\n";
    for (const RecordedValue& v : r.endValues) out += formatValue("end-value", v);
    // Left out for a recording cut short, so reading it back gives complete = false again and
    // takes the frame count from the last record.
    if (r.complete) out += "end " + std::to_string(r.frames) + "\n";
    return out;
}

std::optional<InputRecording> readInputRecording(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!readFileBytes(file, InputRecording::kMaxBytes, text, error)) return std::nullopt;
    return parseInputRecording(text, file.string(), error);
}

bool writeInputRecording(const std::filesystem::path& file, const InputRecording& recording, std::string& error) {
    namespace fs = std::filesystem;
    fs::path temporary = file;
    // Appends to the file name itself ("run" becomes "run.part"), so the temporary stays in the
    // same folder and the rename need not cross file systems.
    temporary += ".part";
    const std::string text = formatInputRecording(recording);
    {
        // Binary keeps '\n' as one byte on platforms that would otherwise write "\r\n".
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // The stream may still hold bytes in its buffer; flushing before the test lets a failure
        // such as a full disk show while the target is still untouched.
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(temporary, ec);
            error = file.string() + ": cannot be written";
            return false;
        }
    }
    std::error_code ec;
    // The stream was closed at the end of the block above, which matters on Windows, where an open
    // file usually cannot be renamed. An existing target is replaced.
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        error = file.string() + ": cannot be put in place (" + ec.message() + ")";
        return false;
    }
    return true;
}

// Goes from the log to the frames, scene, save and values, and returns at the first mismatch. The
// log comes first because its lines carry frame numbers and so tell when the runs parted. Inputs,
// durations and the start are not compared.
std::string firstDifference(const InputRecording& recorded, const InputRecording& replayed) {
    const std::size_t common = std::min(recorded.log.size(), replayed.log.size());
    for (std::size_t n = 0; n < common; ++n)
        if (!(recorded.log[n] == replayed.log[n]))
            return "log line " + std::to_string(n + 1) + ": recorded " + describe(recorded.log[n]) + ", replayed " +
                   describe(replayed.log[n]);
    // A recording cut short holds the log only as far as the run got: a replay must agree with it
    // that far, and has nothing else to compare.
    if (!recorded.complete && replayed.log.size() >= recorded.log.size()) return {};
    // For a recording cut short this is reached only when the replay logged less than the
    // recording did.
    if (recorded.log.size() != replayed.log.size()) {
        const bool more = replayed.log.size() > recorded.log.size();
        const RecordedLogLine& extra = more ? replayed.log[common] : recorded.log[common];
        return "log line " + std::to_string(common + 1) + ": " + (more ? "only the replay has " : "only the recording has ") +
               describe(extra);
    }
    if (recorded.frames != replayed.frames)
        return "the recording ran " + std::to_string(recorded.frames) + " frames, the replay " +
               std::to_string(replayed.frames);
    if (recorded.endScene != replayed.endScene)
        return "the recording ended in scene '" + recorded.endScene + "', the replay in '" + replayed.endScene + "'";
    if (recorded.endSave != replayed.endSave)
        return "the saved state at the end differs: recorded " + recorded.endSave + ", replayed " + replayed.endSave;
    // Matched by key, so the order in which the two runs list their values makes no difference.
    for (const RecordedValue& v : recorded.endValues) {
        const auto same = std::find_if(replayed.endValues.begin(), replayed.endValues.end(),
                                       [&v](const RecordedValue& o) { return o.key == v.key; });
        if (same == replayed.endValues.end()) return "'" + v.key + "' is " + describe(v) + " at the end of the recording only";
        if (!(*same == v))
            return "'" + v.key + "' ends as " + describe(v) + " in the recording, " + describe(*same) + " in the replay";
    }
    // The loop above starts from the recording's keys and cannot see a key that only the replay
    // has; this one looks the other way.
    for (const RecordedValue& v : replayed.endValues)
        if (std::none_of(recorded.endValues.begin(), recorded.endValues.end(),
                         [&v](const RecordedValue& o) { return o.key == v.key; }))
            return "'" + v.key + "' is " + describe(v) + " at the end of the replay only";
    return {};
}

} // namespace orvo
