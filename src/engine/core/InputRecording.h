#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace orvo {

// One input of a recorded run, as it was queued before frame `frame`.
struct RecordedInput {
    enum class Kind { Pointer, Key, Pad, FocusLost, Text, ScreenSize };
    int frame = 0;
    Kind kind = Kind::Pointer;
    PointerEvent pointer{};                         // Pointer
    Key key = Key::Other;                           // Key
    PadButton pad = PadButton::A;                   // Pad
    bool down = false;                              // Key, Pad
    InputDevice device = InputDevice::Keyboard;     // Key
    std::string text;                               // Text
    Vec2 size{};                                    // ScreenSize

    bool operator==(const RecordedInput& o) const {
        return frame == o.frame && kind == o.kind && pointer.kind == o.pointer.kind &&
               pointer.position == o.pointer.position && pointer.pointerId == o.pointer.pointerId && key == o.key &&
               pad == o.pad && down == o.down && device == o.device && text == o.text && size == o.size;
    }
};

// A log line the game wrote during frame `frame`.
struct RecordedLogLine {
    int frame = 0;
    LogLevel level = LogLevel::Info;
    std::string text;

    bool operator==(const RecordedLogLine&) const = default;
};

// A stored value outside the saved state document that the run reads (a device's own settings).
struct RecordedValue {
    std::string key;
    bool isText = false;
    std::int32_t number = 0;
    std::string text;

    bool operator==(const RecordedValue&) const = default;
};

// A frame's duration; it holds from `frame` on until the next change.
struct RecordedDelta {
    int frame = 0;
    float seconds = 0.f;

    bool operator==(const RecordedDelta&) const = default;
};

// Everything a run needs to happen again: how it started (seed, scene, the day, the folders it
// read and the saved state it began from), each frame's duration and every input in the order
// it came, and how it ended (its log and its saved state) so a replay can tell that it matched.
//
// The text form, one record a line, '#' at a line's start for a comment:
//   orvo-recording 1
//   seed 42                       scene battle chosen          day 810357
//   release FILE | content DIR | resources DIR                 start-save DOCUMENT
//   start-value KEY int NUMBER | start-value KEY text TEXT
//   FRAME delta SECONDS
//   FRAME down|up|move X Y POINTER          FRAME key NAME down|up DEVICE
//   FRAME pad NAME down|up                  FRAME focus-lost
//   FRAME text TEXT                         FRAME screen WIDTH HEIGHT
//   FRAME log info|warning|error TEXT
//   end-scene NAME                          end-save DOCUMENT
//   end-value KEY int NUMBER | end-value KEY text TEXT
//   end FRAMES
// Frames never go back. Without its 'end' line a recording was cut short and ends at its last frame. Texts, paths and documents run to the end of the line with '%', control
// characters and DEL written as %XX.
struct InputRecording {
    static constexpr int kVersion = 1;
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kMaxLine = 1u << 20;  // a save document fits on one line
    static constexpr int kMaxFrames = 100'000'000;     // over two weeks at 60 frames a second
    static constexpr int kMaxPointerId = 1024;
    static constexpr float kMaxCoordinate = 1e7f;
    static constexpr float kMaxScreenSide = 65536.f;
    static constexpr float kMaxDelta = 1.f;
    static constexpr std::size_t kMaxKey = 256;

    std::uint32_t seed = 0;
    std::string scene;
    bool sceneChosen = false;  // the run opened its scene directly rather than through the landing
    std::optional<std::int32_t> day;
    std::string releaseFile, contentDir, resourceDir;  // empty: the game's defaults
    std::string startSave, endSave;                    // saved state documents; empty: none
    std::string endScene;                              // the scene on screen at the end; empty: none
    std::vector<RecordedValue> startValues, endValues;  // values beside the documents, by key
    int frames = 0;
    // False for a recording without its 'end' line, cut short by a run that never closed it: it
    // plays to its last frame and has no end to compare.
    bool complete = true;
    std::vector<RecordedDelta> deltas;
    std::vector<RecordedInput> inputs;
    std::vector<RecordedLogLine> log;

    // The duration of frame `frame`; 0 before the first delta.
    float deltaOf(int frame) const;
    bool operator==(const InputRecording&) const = default;
};

// On bad input returns nothing and sets `error` to "FILE: line N: problem".
std::optional<InputRecording> parseInputRecording(std::string_view text, const std::string& fileName,
                                                  std::string& error);
std::string formatInputRecording(const InputRecording& recording);
// The parts of the text form, for writing a recording line by line as the run goes.
std::string formatRecordingHead(const InputRecording& recording);
std::string formatRecordLine(const RecordedDelta& delta);
std::string formatRecordLine(const RecordedInput& input);
std::string formatRecordLine(const RecordedLogLine& line);

// Reads a file of at most InputRecording::kMaxBytes; `error` names the file.
std::optional<InputRecording> readInputRecording(const std::filesystem::path& file, std::string& error);
// Written beside the file first, then put in its place, so a failed write leaves no half a file.
bool writeInputRecording(const std::filesystem::path& file, const InputRecording& recording, std::string& error);

// The first way a replay's own recording differs from the one it played ("" when none): the frames
// run, the log line by line, the scene, the saved state and the values at the end. A recording cut
// short is compared only as far as its log goes.
std::string firstDifference(const InputRecording& recorded, const InputRecording& replayed);

} // namespace orvo
