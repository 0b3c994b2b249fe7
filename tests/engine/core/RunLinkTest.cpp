// A shared run's link: what goes in comes out, and a damaged, forged or oversized link is refused
// with its place named, its sizes checked before anything is inflated.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/RunLink.h"

namespace orvo {
namespace {

// Sends a run through RunLink::encode and decode and compares what comes back, then feeds decode
// links that are wrong in one chosen way each. The well-formed run comes from everyKindOfRecord,
// which fills the fields with values near their limits. Broken links are built from the bytes up:
// the run's bytes are deflated, given a version and a claimed size, and turned into base64url. A
// last test reads runs from files, either as a link or as a full recording, the latter keeping log
// lines that a link reduces to a digest.
RecordedInput pointer(int frame, PointerEvent::Kind kind, Vec2 at, int id = 0) {
    RecordedInput in;
    in.frame = frame;
    in.kind = RecordedInput::Kind::Pointer;
    in.pointer = {kind, at, id};
    return in;
}

// A run with one of every kind of record, a start mid-game and values of both kinds.
SharedRun everyKindOfRecord() {
    SharedRun run;
    InputRecording& r = run.recording;
    // Above 2147483647, so a seed read back as a signed 32-bit number would turn negative.
    r.seed = 4000000000u;
    r.scene = "battle";
    r.sceneChosen = true;
    r.day = -3;
    r.startSave = R"({"format":1,"keys":{"name":"Ké \u0001"}})";
    r.endSave = R"({"format":1,"keys":{"name":"Ké"}})";
    r.endScene = "battle";
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    r.startValues = {{"orvo.sound.music", true, 0, "0.5"}, {"orvo.ads.day", false, -2147483647 - 1, ""}};
    r.endValues = {{"orvo.ads.shown", false, 2147483647, ""}};
    r.frames = 400;
    // Frames 3 to 249 have no entry of their own. The durations 0 and 1 are the two ends of the
    // range decode accepts, and 399 is the last of the 400 frames.
    r.deltas = {{0, 1.f / 60.f}, {1, 0.0171f}, {2, 1.f / 60.f}, {250, 0.f}, {399, 1.f}};
    r.inputs.push_back(pointer(0, PointerEvent::Kind::Down, {1780.5f, -3.25f}, 7));
    // The coordinates cover a fraction, a negative, a zero and a very large number, and the ids 0,
    // 7 and 1024, the last too big for one byte.
    r.inputs.push_back(pointer(0, PointerEvent::Kind::Move, {1e7f, 0.f}));
    r.inputs.push_back(pointer(3, PointerEvent::Kind::Up, {1780.5f, 920.f}, 1024));
    RecordedInput key;
    key.frame = 3;
    key.kind = RecordedInput::Kind::Key;
    key.key = Key::Num4;
    key.down = true;
    key.device = InputDevice::Gamepad;
    r.inputs.push_back(key);
    RecordedInput pad;
    pad.frame = 10;
    pad.kind = RecordedInput::Kind::Pad;
    pad.pad = PadButton::DpadRight;
    r.inputs.push_back(pad);
    RecordedInput focus;
    focus.frame = 11;
    focus.kind = RecordedInput::Kind::FocusLost;
    r.inputs.push_back(focus);
    RecordedInput text;
    text.frame = 12;
    text.kind = RecordedInput::Kind::Text;
    text.text = "名前\n%";
    r.inputs.push_back(text);
    RecordedInput screen;
    screen.frame = 399;
    screen.kind = RecordedInput::Kind::ScreenSize;
    screen.size = {844.f, 390.f};
    r.inputs.push_back(screen);
    r.log = {{0, LogLevel::Info, "battle log (hero): HP -3"}, {399, LogLevel::Error, "the end"}};
    run.entry = SceneEntry{0.0166f, {1u, 2u, 3u, 0xffffffffu}, {5u, 0u, 0xffffffffffffffffull, 9u}};
    return run;
}

TEST(RunLink, EveryRecordComesBackAndTheLogAsItsDigest) {
    const SharedRun run = everyKindOfRecord();
    const std::string link = RunLink::encode(run);
    ASSERT_TRUE(link.starts_with("run="));
    // The search starts at 4 to step over "run=", whose equals sign is not in the alphabet.
    EXPECT_EQ(link.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_", 4),
              std::string::npos)
        << "the link holds only base64url: " << link;

    std::string error;
    // The same run must be found bare, after a '#', and at the end of a whole address with a query
    // before it and a line break behind it.
    for (const std::string& given : {link, "#" + link, "https://example.org/orvo.html?tap=0#" + link + "\n"}) {
        const auto back = RunLink::decode(given, "link", error);
        ASSERT_TRUE(back) << error;
        // The lines of the log do not travel in the link, so the expected run has an empty log and
        // the digest of the original one.
        SharedRun expected = run;
        expected.recording.log.clear();
        expected.logDigest = digestOf(run.recording.log);
        EXPECT_EQ(*back, expected) << given;
    }

    // A run recorded from the process's start has no entry, and an unfinished one stays so.
    SharedRun plain = run;
    plain.entry.reset();
    plain.recording.complete = false;
    plain.recording.day.reset();
    const auto back = RunLink::decode(RunLink::encode(plain), "link", error);
    ASSERT_TRUE(back) << error;
    EXPECT_FALSE(back->entry);
    EXPECT_FALSE(back->recording.complete);
    EXPECT_FALSE(back->recording.day);
}

TEST(RunLink, LinesAboutTheDeviceAreKnown) {
    for (const char* line : {"first frame drawn after 641 ms", "every picture drawn at its size after 0 ms",
                             "renderer: software (llvmpipe)", "window closed after 5 frames", "no sound: no card"})
        EXPECT_TRUE(isDeviceLine(line)) << line;
    // These come close to the accepted lines but miss a part: the number is absent or holds a
    // letter, more text follows "ms", or nothing is said to be drawn.
    for (const char* line : {"battle log (hero): HP -3", "battle: the hero has fallen at rank 1", "after 5 ms",
                             "drawn after ms", "drawn after 6x ms", "drawn after 641 ms later"})
        EXPECT_FALSE(isDeviceLine(line)) << line;
}

TEST(RunLink, TheDigestTellsLogsApart) {
    const std::vector<RecordedLogLine> log = {{0, LogLevel::Info, "a"}, {1, LogLevel::Info, "b"}};
    const struct {
        const char* what;
        std::vector<RecordedLogLine> other;
    } cases[] = {{"another frame", {{0, LogLevel::Info, "a"}, {2, LogLevel::Info, "b"}}},
                 {"another level", {{0, LogLevel::Info, "a"}, {1, LogLevel::Warning, "b"}}},
                 {"another text", {{0, LogLevel::Info, "a"}, {1, LogLevel::Info, "c"}}},
                 {"lines joined", {{0, LogLevel::Info, "a"}, {1, LogLevel::Info, ""}}},
                 {"in another order", {{1, LogLevel::Info, "b"}, {0, LogLevel::Info, "a"}}}};
    // Each variant changes one thing about the two lines, so a digest that left out the frame, the
    // level, the text or the order would fail on the case that names it.
    for (const auto& c : cases) EXPECT_NE(digestOf(log), digestOf(c.other)) << c.what;
    EXPECT_EQ(digestOf(log), digestOf(log));
    EXPECT_EQ(digestOf(log).lines, 2u);
}

// The '#' part around bytes of our own making: a version, a claimed size and a zlib stream.
std::string base64url(const std::string& bytes) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::uint32_t bits = 0;
    int held = 0;
    for (unsigned char c : bytes) {
        // Only the lowest held bits still matter. Older ones are shifted out of the unsigned value
        // harmlessly.
        bits = bits << 8 | c;
        held += 8;
        while (held >= 6) {
            held -= 6;
            out += alphabet[(bits >> held) & 63];
        }
    }
    // One or two bytes past a multiple of three leave 2 or 4 bits, which are filled up with zeros
    // on the right, and no '=' is added. The single byte 0x01 gives 'A' for its top six bits, then
    // 01 becomes 010000, which is 16 or 'Q'.
    if (held > 0) out += alphabet[(bits << (6 - held)) & 63];
    return out;
}
std::string deflated(const std::string& plain) {
    // compressBound gives the largest size the result can have. compress2 takes it as the room
    // available and overwrites it with the length really used, to which the string is then cut.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
              static_cast<uLong>(plain.size()), 9);
    out.resize(size);
    return out;
}
std::string forged(const std::string& plain, std::uint32_t claimed, int version = 1) {
    std::string bytes(1, static_cast<char>(version));
    // The claimed size goes out lowest byte first: 100 becomes 0x64, 0, 0, 0. It need not match
    // the plain text, which is how the cases lie about it.
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((claimed >> (8 * i)) & 0xff);
    return "run=" + base64url(bytes + deflated(plain));
}
// With an honest size the checks on the wrapping pass, and decode gets as far as the run's own
// bytes.
std::string forged(const std::string& plain) { return forged(plain, static_cast<std::uint32_t>(plain.size())); }

// Bytes by their values, NULs and all.
std::string bytes(std::initializer_list<int> values) {
    // Taking a list of numbers avoids a C string, which would end at the first NUL.
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// A run's bytes as encode writes them, up to its frames: complete, no entry and no day, seed 7,
// scene "battle", the six other texts empty, no values.
std::string headUpToFrames() {
    // The 6 is the length of "battle" and has to change with it.
    return bytes({0x02, 0x07, 6}) + "battle" + bytes({0, 0, 0, 0, 0, 0, 0, 0});
}
// One frame, no durations.
std::string oneFrame() { return headUpToFrames() + bytes({1, 0, 0}); }
// An empty log's digest: no lines and a hash.
std::string noLog() { return bytes({0, 0, 0, 0, 0, 0, 0, 0, 0}); }

TEST(RunLink, ABadLinkIsRefusedWithItsPlaceAndProblem) {
    const std::string good = RunLink::encode(everyKindOfRecord());
    std::string damaged = good;
    // Writes 'B' where an 'A' stands and 'A' otherwise, so the character really changes yet stays
    // within the alphabet. The link then fails for its content and not for a bad character.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    // Four characters longer than the limit because of "run=", and made of valid characters so
    // that the length is what gets reported.
    const std::string huge = "run=" + std::string(RunLink::kMaxTextChars, 'A');
    // "AAAAA" fails because a fifth character brings 6 bits, less than a byte. "AQA" is the
    // version 1 and a single byte of the size. In the input cases the bytes after the frames are a
    // count, a frame and a kind, so {1, 0, 9} is one input at frame 0 of kind 9. For a key, its
    // number and its state follow: 99 is no key, and 2 is neither down nor up.
    const struct {
        const char* what;
        std::string link;
        const char* problem;
    } cases[] = {
        {"empty", "", "not a shared run"},
        {"another fragment", "https://example.org/orvo.html#scene=battle", "not a shared run"},
        {"longer than any link", huge, "more than 49152"},
        {"not base64url", "run=AAAA+AAA", "character 5 of the run is not base64url"},
        {"a length base64 never has", "run=AAAAA", "cannot be base64url"},
        {"cut before its size", "run=AQA", "cut short"},
        {"of another version", forged("x", 1, 2), "version 2"},
        {"claiming more than a run may hold", forged("x", RunLink::kMaxRunBytes + 1), "more than 4194304"},
        {"holding more than it claims", forged(std::string(5000, 'x'), 100), "more than the 100 bytes"},
        {"holding less than it claims", forged("xx", 100), "holds 2 bytes, not the 100"},
        {"damaged on the way", damaged, "damaged"},
        {"cut off", good.substr(0, good.size() - 12), "damaged"},
        {"unknown flags", forged(bytes({0x40})), "byte 1: unknown flags"},
        {"ending early", forged(headUpToFrames()), "the run ends early"},
        {"more frames than a run has", forged(headUpToFrames() + bytes({0xff, 0xff, 0xff, 0xff, 0x0f})), "too many frames"},
        {"more durations than its bytes", forged(headUpToFrames() + bytes({1, 0xff, 0xff, 0x03})),
         "more than it can hold"},
        {"a duration past a second", forged(headUpToFrames() + bytes({1, 1, 0, 0, 0, 0x40})), "not from 0 to 1 second"},
        {"an input after the last frame", forged(oneFrame() + bytes({1, 5, 3}) + noLog()),
         "input after the run's last frame"},
        {"an input of no kind", forged(oneFrame() + bytes({1, 0, 9}) + noLog()), "no such input kind (9)"},
        {"a key of no name", forged(oneFrame() + bytes({1, 0, 1, 99, 1, 1}) + noLog()), "no such key (99)"},
        {"a key neither down nor up", forged(oneFrame() + bytes({1, 0, 1, 3, 2, 1}) + noLog()), "neither down nor up"},
        {"bytes after the end", forged(oneFrame() + bytes({0}) + noLog() + "!"), "bytes after the run's end"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(RunLink::decode(c.link, "shared link", error)) << c.what;
        // The name passed to decode must lead the message, and the problem must appear somewhere
        // after it, so the wording around it may change without breaking the case.
        EXPECT_TRUE(error.starts_with("shared link: ")) << c.what << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
    }
    // The fixture's bytes are right where they should be: with nothing wrong the same run reads.
    std::string error;
    // Without this check the cases above could be refused for a mistake in the handmade bytes
    // instead of for the fault they name.
    EXPECT_TRUE(RunLink::decode(forged(oneFrame() + bytes({0}) + noLog()), "shared link", error)) << error;
}

TEST(RunLink, AWatchFileHoldsARecordingOrALink) {
    namespace fs = std::filesystem;
    // The process id keeps two test programs running at once out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("orvo-runlink-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const SharedRun run = everyKindOfRecord();
    auto write = [&](const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the text is on file before
        // the path is handed to the reader.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    };
    std::string error;
    const auto fromLink = readWatchable(write("a.link", "https://example.org/orvo.html#" + RunLink::encode(run) + "\n"), error);
    ASSERT_TRUE(fromLink) << error;
    EXPECT_EQ(fromLink->entry, run.entry);

    ASSERT_TRUE(writeInputRecording(folder / "b.orvorec", run.recording, error)) << error;
    const auto fromRecording = readWatchable(folder / "b.orvorec", error);
    ASSERT_TRUE(fromRecording) << error;
    EXPECT_EQ(fromRecording->recording, run.recording) << "a recording keeps its whole log";
    EXPECT_FALSE(fromRecording->entry);

    // "AAAA" holds three bytes, fewer than the five of version and size, so the text is recognised
    // as a link and then refused.
    const fs::path bad = write("c.link", "run=AAAA");
    EXPECT_FALSE(readWatchable(bad, error));
    EXPECT_TRUE(error.starts_with(bad.string() + ": ")) << error;
    EXPECT_FALSE(readWatchable(folder / "missing.link", error));
    // The error still held the text about c.link, so finding this name shows that the failed read
    // wrote its own message.
    EXPECT_NE(error.find("missing.link"), std::string::npos) << error;
    fs::remove_all(folder);
}

} // namespace
} // namespace orvo
