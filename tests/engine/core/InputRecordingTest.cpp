/*
 * These tests drive the recording code through text: they format an InputRecording, parse it back,
 * compare it with a replay and read or write it as a file. One builder, everyKindOfRecord(),
 * supplies the full recording that the round trip, delta, file and comparison tests start from, so
 * a change to it shifts the numbers they expect. Malformed input goes through a parameterized
 * suite that pairs a body with the exact message, and kHead supplies the valid first lines for
 * those bodies and for the cut-short test. Parse, read and write failures come back as a false
 * result plus a text in `error`, while firstDifference() returns an empty string when it finds
 * nothing to report.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/InputRecording.h"

using namespace orvo;

namespace {

// Sets the common frame and kind, and leaves the fields of the other input kinds at their
// defaults, which keeps equality after a round trip meaningful.
RecordedInput pointerAt(int frame, PointerEvent::Kind kind, Vec2 at, int id) {
    RecordedInput in;
    in.frame = frame;
    in.kind = RecordedInput::Kind::Pointer;
    in.pointer = {kind, at, id};
    return in;
}

// One of everything, with values a text form could bend: floats that need all their digits,
// texts with '%', line breaks, spaces at the end and UTF-8.
InputRecording everyKindOfRecord() {
    // The records below must stay in frame order, because the parser rejects a frame number lower
    // than the one before it. A new header field, value, delta, input or log line here also
    // changes the line count checked in the round trip test.
    InputRecording r;
    // The largest seed the format takes, 2^32 - 1; one more is refused as out of range.
    r.seed = 4294967295u;
    r.scene = "battle";
    r.sceneChosen = true;
    // A negative number, so the sign has to survive as well.
    r.day = -3;
    r.releaseFile = "/tmp/a release/release.json";
    // The percent sign is part of the value. Written out unescaped, %20 would be read back as a
    // space and the name would change.
    r.resourceDir = "res%20";
    // Holds a real line break and a percent sign, both of which must be escaped for the save to
    // stay on a single line of the recording.
    r.startSave = "{\"format\": \"orvo-save\",\n \"keys\": {\"playerName\": \"Ann 100%\"}}";
    r.endSave = "{\"keys\": {\"rank\": 3}}";
    r.endScene = "kingdom";
    // The flag in the middle tells whether the entry is a text or a number; the member that does
    // not apply stays 0 or empty. The text ends in a line break, which an unescaped writer would
    // turn into an extra line.
    r.startValues = {{"houseAdDay", false, -7, ""}, {"orvo.sound.mute", true, 0, "1 %\n"}};
    r.endValues = {{"houseAdDay", false, 50757, ""}, {"orvo.sound.music", true, 0, ""}};
    // Frames 2, 3, 6, 7 and 8 have no entry: a delta holds until the next one replaces it.
    // 0.0999999866f lies next to 0.1f, so printing too few digits would read back as a different
    // float.
    r.deltas = {{0, 0.f}, {1, 1.f / 60.f}, {4, 0.0999999866f}, {5, 1.f / 60.f}};
    RecordedInput screen;
    screen.kind = RecordedInput::Kind::ScreenSize;
    screen.size = {1280.f, 720.f};
    RecordedInput key;
    key.frame = 2;
    key.kind = RecordedInput::Kind::Key;
    key.key = Key::Back;
    key.down = true;
    key.device = InputDevice::Gamepad;
    RecordedInput pad;
    pad.frame = 2;
    pad.kind = RecordedInput::Kind::Pad;
    pad.pad = PadButton::DpadLeft;
    RecordedInput focus;
    focus.frame = 3;
    focus.kind = RecordedInput::Kind::FocusLost;
    RecordedInput text;
    text.frame = 3;
    text.kind = RecordedInput::Kind::Text;
    // The carriage return and line feed would otherwise be taken for a line end, and the space at
    // the end is easily trimmed. The space after \x7f also ends the hex escape in the C++ literal,
    // which would swallow any hex digits that followed directly.
    text.text = "a%b\r\n\x7f é ";
    // The frames run 0, 1, 2, 2, 3, 3 and 6 after the screen record, so several kinds share a
    // frame and their order within it has to be kept. 1024 is the highest pointer number the
    // parser accepts, and the tiny and large coordinates test the float output at both ends.
    r.inputs = {screen,
                pointerAt(0, PointerEvent::Kind::Down, {1186.66663f, -0.1f}, 0),
                pointerAt(1, PointerEvent::Kind::Move, {1e-7f, 3.40282e6f}, 3),
                key,
                pad,
                focus,
                text,
                pointerAt(6, PointerEvent::Kind::Up, {0.3f, 0.7f}, 1024)};
    // A space at the start, a doubled space and a tab must all come back, though single spaces
    // separate the words of a record. The tab has to be written as an escape, since a raw control
    // character is refused.
    r.log = {{0, LogLevel::Info, "scene 'battle' loaded"},
             {2, LogLevel::Warning, " two  spaces, and a tab\t"},
             {6, LogLevel::Error, "100% <color=#ff0000>done</color>"}};
    // Two more frames than the last record at frame 6 needs, so the count can come back only from
    // the end line and not from the records.
    r.frames = 9;
    return r;
}

// Checks both directions: the parsed value equals the first one, and formatting it again gives the
// same text. The file name passed to the parser serves its messages; nothing is read from disk
// here.
TEST(InputRecording, ComesBackExactlyFromItsText) {
    const InputRecording r = everyKindOfRecord();
    const std::string text = formatInputRecording(r);
    std::string error;
    const auto back = parseInputRecording(text, "run.orvorec", error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_TRUE(*back == r) << text;
    EXPECT_EQ(formatInputRecording(*back), text);
    // Every record keeps to its line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 29) << text;
}

// Looks frames up between and after the entries at 0, 1, 4 and 5: frame 3 still takes the value
// set at frame 1, and frame 8 the one set at frame 5.
TEST(InputRecording, AFrameLastsAsItsLatestDeltaSays) {
    const InputRecording r = everyKindOfRecord();
    const struct {
        int frame;
        float seconds;
    } cases[] = {{0, 0.f}, {1, 1.f / 60.f}, {3, 1.f / 60.f}, {4, 0.0999999866f}, {8, 1.f / 60.f}};
    // Exact float comparison is intended, because the lookup must hand back the stored value
    // without any arithmetic.
    for (const auto& c : cases) EXPECT_EQ(r.deltaOf(c.frame), c.seconds) << "frame " << c.frame;
    // With no delta at all the answer is 0 rather than a read from an empty list.
    EXPECT_EQ(InputRecording{}.deltaOf(0), 0.f);
}

// Every line ends in a carriage return and a line feed; a return left on the last word would spoil
// numbers such as the seed. The text also has a comment line between the header lines, which must
// be passed over.
TEST(InputRecording, ReadsWindowsLineEndsAndComments) {
    std::string error;
    const auto r = parseInputRecording("orvo-recording 1\r\n# made by hand\r\nseed 7\r\nscene landing\r\n"
                                       "0 delta 0.5\r\n0 key j down keyboard\r\nend 2\r\n",
                                       "hand.orvorec", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->seed, 7u);
    // The scene line carries no extra word and there is no day line, so both stay unset.
    EXPECT_FALSE(r->sceneChosen);
    EXPECT_FALSE(r->day);
    ASSERT_EQ(r->inputs.size(), 1u);
    EXPECT_EQ(r->inputs[0].key, Key::J);
    // Frame 1 has no record of its own and keeps the half second given for frame 0.
    EXPECT_EQ(r->deltaOf(1), 0.5f);
    EXPECT_EQ(r->frames, 2);
}

struct BadRecording {
    // Becomes the suffix of the test's name, so it must be unique and use letters, digits and
    // underscores, as GoogleTest requires.
    const char* label;
    std::string body;  // after a good head; "!" at the start replaces the whole file
    // The message without the file name in front, which the test adds.
    const char* error;
};

const std::string kHead = "orvo-recording 1\nseed 1\nscene battle\n";

// A text without an end line still parses, but is marked incomplete. Its frame count is then taken
// from the last record: frame 4 gives 5 frames, counted from 0. Formatting it must not add an end
// line, or a cut recording would afterwards pass for a finished one.
TEST(InputRecording, ACutShortRecordingPlaysToItsLastFrameAndComparesItsLogSoFar) {
    const std::string text = kHead + "0 delta 0.5\n0 log info first\n4 down 1 2 0\n4 log info second\n";
    std::string error;
    const auto cut = parseInputRecording(text, "killed.orvorec.part", error);
    ASSERT_TRUE(cut) << error;
    EXPECT_FALSE(cut->complete);
    EXPECT_EQ(cut->frames, 5);
    EXPECT_EQ(formatInputRecording(*cut), text);

    // The copy is made into a finished run that went further than the recording, with one more log
    // line and a final save. None of that counts as a difference, because an incomplete recording
    // cannot tell how the run ended.
    InputRecording replayed = *cut;
    replayed.complete = true;
    replayed.frames = 5;
    replayed.log.push_back({4, LogLevel::Info, "the frame it died in went on"});
    replayed.endSave = "{}";
    EXPECT_EQ(firstDifference(*cut, replayed), "");
    replayed.log[1].text = "other";
    EXPECT_EQ(firstDifference(*cut, replayed), "log line 2: recorded frame 4 info 'second', replayed frame 4 info 'other'");
    // A replay that logged less than the cut recording is a difference; only surplus lines in the
    // replay are forgiven.
    replayed.log.resize(1);
    EXPECT_EQ(firstDifference(*cut, replayed), "log line 2: only the recording has frame 4 info 'second'");

    // No frame has a record yet, so there are 0 frames to play, and that is accepted rather than
    // refused.
    const auto justTheHead = parseInputRecording(kHead, "head.orvorec.part", error);
    ASSERT_TRUE(justTheHead) << error;
    EXPECT_EQ(justTheHead->frames, 0);
}

// Adds no state; it exists to bind the parameter type to the test below.
class InputRecordingErrors : public ::testing::TestWithParam<BadRecording> {};

// Compares the whole message, so wording, line number and file name are all fixed by the table. A
// body starting with "!" loses that character and stands alone, which is how the cases about the
// first three lines and the empty file are built.
TEST_P(InputRecordingErrors, NameTheFileAndLine) {
    const std::string body = GetParam().body;
    const std::string text = body.starts_with("!") ? body.substr(1) : kHead + body;
    std::string error;
    EXPECT_FALSE(parseInputRecording(text, "bad.orvorec", error));
    EXPECT_EQ(error, std::string("bad.orvorec: ") + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputRecordingErrors,
    ::testing::Values(
        BadRecording{"empty", "!", "line 1: the file is empty; expected 'orvo-recording 1'"},
        BadRecording{"other_format", "!orvo-save 1\n", "line 1: expected 'orvo-recording 1'"},
        BadRecording{"newer_version", "!orvo-recording 2\n", "line 1: version 2 is not known (this game reads version 1)"},
        BadRecording{"version_not_a_number", "!orvo-recording one\n", "line 1: expected a version number after 'orvo-recording'"},
        BadRecording{"no_seed", "!orvo-recording 1\nscene battle\nend 1\n", "line 3: no 'seed' line"},
        BadRecording{"no_scene", "!orvo-recording 1\nseed 1\nend 1\n", "line 3: no 'scene' line"},
        BadRecording{"cut_inside_a_line", "0 delta 0.1\n0 down 1 2 0\n1 del", "line 6: unknown record 'del'"},
        BadRecording{"after_end", "end 3\n1 down 1 2 0\n", "line 5: nothing may follow the 'end' line"},
        BadRecording{"seed_twice", "seed 2\nend 1\n", "line 4: a second 'seed' line"},
        BadRecording{"seed_beyond_32_bits", "!orvo-recording 1\nseed 4294967296\n",
                     "line 2: 'seed' expects a whole number from 0 to 4294967295"},
        BadRecording{"scene_is_a_path", "!orvo-recording 1\nseed 1\nscene ../../etc\n",
                     "line 3: 'scene' expects a scene name of letters, digits, '_' and '-'"},
        BadRecording{"scene_odd_word", "!orvo-recording 1\nseed 1\nscene battle later\n",
                     "line 3: unexpected 'later' after the scene name"},
        BadRecording{"unknown_header", "speed 2\n", "line 4: unknown record 'speed'"},
        BadRecording{"header_after_frames", "0 delta 0.1\nseed 3\n", "line 5: 'seed' belongs before the first frame's records"},
        BadRecording{"frames_going_back", "5 delta 0.1\n2 down 1 2 0\n", "line 5: frame 2 comes after frame 5"},
        BadRecording{"negative_frame", "-1 delta 0.1\n", "line 4: unknown record '-1'"},
        BadRecording{"frame_beyond_limit", "100000000 delta 0.1\n",
                     "line 4: '100000000' is not a frame number from 0 to 99999999"},
        BadRecording{"frame_with_letters", "12a delta 0.1\n", "line 4: '12a' is not a frame number from 0 to 99999999"},
        BadRecording{"delta_nan", "0 delta nan\n", "line 4: 'delta' expects seconds from 0 to 1"},
        BadRecording{"delta_negative", "0 delta -0.1\n", "line 4: 'delta' expects seconds from 0 to 1"},
        BadRecording{"delta_too_long", "0 delta 2\n", "line 4: 'delta' expects seconds from 0 to 1"},
        BadRecording{"delta_twice", "0 delta 0.1\n0 delta 0.2\n", "line 5: a second 'delta' for one frame"},
        BadRecording{"pointer_inf", "0 down inf 2 0\n", "line 4: 'down' expects x and y in pixels"},
        BadRecording{"pointer_far_away", "0 move 1e8 2 0\n", "line 4: 'move' expects x and y in pixels"},
        BadRecording{"pointer_no_id", "0 up 1 2\n", "line 4: 'up' expects a pointer number from 0 to 1024"},
        BadRecording{"pointer_id_negative", "0 up 1 2 -1\n", "line 4: 'up' expects a pointer number from 0 to 1024"},
        BadRecording{"pointer_trailing", "0 up 1 2 0 now\n", "line 4: unexpected 'now' after the 'up' record"},
        BadRecording{"double_space", "0 down 1  2 0\n", "line 4: 'down' expects x and y in pixels"},
        BadRecording{"unknown_key", "0 key f13 down keyboard\n", "line 4: unknown key 'f13'"},
        BadRecording{"key_neither", "0 key j pressed keyboard\n", "line 4: 'key' expects down or up after the name"},
        BadRecording{"key_no_device", "0 key j down\n", "line 4: unknown device ''"},
        BadRecording{"unknown_pad", "0 pad z down\n", "line 4: unknown pad button 'z'"},
        BadRecording{"focus_with_words", "0 focus-lost now\n", "line 4: unexpected 'now' after 'focus-lost'"},
        BadRecording{"screen_zero", "0 screen 0 720\n", "line 4: 'screen' expects a width and a height above 0 and at most 65536"},
        BadRecording{"screen_huge", "0 screen 1e6 720\n",
                     "line 4: 'screen' expects a width and a height above 0 and at most 65536"},
        BadRecording{"end_scene_is_a_path", "end-scene /etc\n",
                     "line 4: 'end-scene' expects a scene name of letters, digits, '_' and '-'"},
        BadRecording{"value_without_kind", "start-value rank\n", "line 4: 'start-value' expects int or text after the key"},
        BadRecording{"value_not_a_number", "end-value rank int 2147483648\n", "line 4: 'rank' expects a 32-bit whole number"},
        BadRecording{"value_key_twice", "start-value rank int 1\nstart-value rank int 2\n",
                     "line 5: a second 'start-value' for key 'rank'"},
        BadRecording{"value_key_missing", "start-value  int 1\n",
                     "line 4: 'start-value' expects a key of 1 to 256 printable characters"},
        BadRecording{"value_key_too_long", "end-value " + std::string(257, 'k') + " int 1\n",
                     "line 4: 'end-value' expects a key of 1 to 256 printable characters"},
        BadRecording{"unknown_frame_record", "0 jump\n", "line 4: unknown record 'jump'"},
        BadRecording{"log_level", "0 log loud hello\n", "line 4: 'log' expects info, warning or error"},
        BadRecording{"text_bad_escape", "0 text 100%\n", "line 4: '%' at column 4 is not followed by two hexadecimal digits"},
        BadRecording{"text_bad_hex", "0 text %g1\n", "line 4: '%' at column 1 is not followed by two hexadecimal digits"},
        BadRecording{"raw_control_character", "0 log info a\tb\n",
                     "line 4: a control character at column 2 (write it as %XX)"},
        BadRecording{"end_before_its_frames", "7 delta 0.1\nend 7\n", "line 5: the run ends after 7 frames, before the records of frame 7"},
        BadRecording{"end_not_a_number", "end many\n", "line 4: 'end' expects the number of frames run, at most 100000000"},
        BadRecording{"endless_line", "0 log info " + std::string(InputRecording::kMaxLine, 'x') + "\n",
                     "line 4: longer than 1048576 characters"},
        BadRecording{"nul_bytes", "!" + std::string(InputRecording::kMaxLine + 1, '\0'),
                     "line 1: longer than 1048576 characters"}),
    [](const ::testing::TestParamInfo<BadRecording>& c) { return std::string(c.param.label); });

// /dev/zero never ends, so the reader must stop by counting what it has read; waiting for the end
// of the file would hang or exhaust memory. The limit in the message, 67108864 bytes, is 64 MiB.
TEST(InputRecording, AFileIsReadOnlyUpToItsLimitAndWrittenWhole) {
    std::string error;
    EXPECT_FALSE(readInputRecording("/nonexistent/run.orvorec", error));
    EXPECT_EQ(error, "/nonexistent/run.orvorec: cannot be opened");
    EXPECT_FALSE(readInputRecording("/dev/zero", error));
    EXPECT_EQ(error, "/dev/zero: larger than 67108864 bytes, the most this file may hold");

    // The process number keeps test processes running at the same time from sharing one file.
    const auto file = std::filesystem::temp_directory_path() / ("orvo-recording-" + std::to_string(::getpid()));
    ASSERT_TRUE(writeInputRecording(file, everyKindOfRecord(), error)) << error;
    const auto back = readInputRecording(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == everyKindOfRecord());
    // No partial file may stay beside the finished one after a successful write.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    std::filesystem::remove(file);

    // The folder does not exist, so the write must fail with a message. The exact comparison also
    // shows that the text is replaced, not appended to what earlier calls left in `error`.
    EXPECT_FALSE(writeInputRecording("/nonexistent/run.orvorec", everyKindOfRecord(), error));
    EXPECT_EQ(error, "/nonexistent/run.orvorec: cannot be written");
}

TEST(InputRecording, TellsTheFirstWayAReplayEndedOtherwise) {
    const InputRecording recorded = everyKindOfRecord();
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas in the table capture nothing; one
        // that captured could not be stored here.
        void (*change)(InputRecording&);
        const char* difference;
    };
    // Each entry makes one change to an identical copy, so the message can come from that change
    // alone. Log lines are numbered from 1, and a missing line or value is worded by the side that
    // still has it. Turning a text value into a number is reported even though its key is the
    // same: the empty text shows as '' and the number as 0.
    const Case cases[] = {
        {"same", [](InputRecording&) {}, ""},
        {"a line differs", [](InputRecording& r) { r.log[1].text = "other"; },
         "log line 2: recorded frame 2 warning ' two  spaces, and a tab\t', replayed frame 2 warning 'other'"},
        {"a line at another frame", [](InputRecording& r) { r.log[2].frame = 7; },
         "log line 3: recorded frame 6 error '100% <color=#ff0000>done</color>', replayed frame 7 error "
         "'100% <color=#ff0000>done</color>'"},
        {"a line more", [](InputRecording& r) { r.log.push_back({8, LogLevel::Info, "extra"}); },
         "log line 4: only the replay has frame 8 info 'extra'"},
        {"a line fewer", [](InputRecording& r) { r.log.pop_back(); },
         "log line 3: only the recording has frame 6 error '100% <color=#ff0000>done</color>'"},
        {"ended early", [](InputRecording& r) { r.frames = 5; }, "the recording ran 9 frames, the replay 5"},
        {"other scene", [](InputRecording& r) { r.endScene = "main"; },
         "the recording ended in scene 'kingdom', the replay in 'main'"},
        {"other value", [](InputRecording& r) { r.endValues[0].number = 1; },
         "'houseAdDay' ends as 50757 in the recording, 1 in the replay"},
        {"a value of another kind", [](InputRecording& r) { r.endValues[1].isText = false; },
         "'orvo.sound.music' ends as '' in the recording, 0 in the replay"},
        {"a value fewer", [](InputRecording& r) { r.endValues.pop_back(); },
         "'orvo.sound.music' is '' at the end of the recording only"},
        {"a value more", [](InputRecording& r) { r.endValues.push_back({"houseAdShownToday", false, 2, ""}); },
         "'houseAdShownToday' is 2 at the end of the replay only"},
        {"other save", [](InputRecording& r) { r.endSave = "{}"; },
         "the saved state at the end differs: recorded {\"keys\": {\"rank\": 3}}, replayed {}"},
        // Inputs are the replay's own: it hears what it queued, plus the screen it started on.
        {"other inputs", [](InputRecording& r) { r.inputs.clear(); }, ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for every case, so changes do not pile up.
        InputRecording replayed = recorded;
        c.change(replayed);
        EXPECT_EQ(firstDifference(recorded, replayed), c.difference) << c.label;
    }
}

} // namespace
