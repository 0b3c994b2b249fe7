#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Input.h"
#include "engine/core/InputRecording.h"

namespace orvo {

// Records the run into an InputRecording while it lives: every input as Input hears it (so a
// window's, a script's and a test's input alike), each frame's duration, the scene of the last
// frame, and the log lines that the log's sink hands on. Inputs heard before a frame starts are that frame's; log lines written
// while it runs or after it (drawing it) are its.
class InputRecorder : public InputListener {
public:
    explicit InputRecorder(InputRecording& into);
    ~InputRecorder() override;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // A line of the log. Only lines of the thread that made the recorder count, and not the sound
    // card's: those come at moments no replay can repeat, and a replay has no card.
    void heardLog(LogLevel level, std::string_view text);
    static bool isDeviceLine(std::string_view text);
    // While paused, log lines are not the run's (a picture of the end drawn by a replay only).
    void pauseLog(bool paused) { logPaused_ = paused; }
    // Writes the recording as it goes, its head at once and each frame's records as the frame
    // begins, so a run that never closes it (killed, or ended by a fault) leaves every frame it
    // began. `write` gets whole lines.
    void journalTo(std::function<void(const std::string&)> write);
    // Stops listening and closes the recording at the frames run; inputs that came after the last
    // frame never reached the game and are dropped.
    void finish();
    int framesRun() const;

    void heardPointer(const PointerEvent& event) override;
    void heardKey(Key key, bool down, InputDevice from) override;
    void heardPad(PadButton button, bool down) override;
    void heardFocusLost() override;
    void heardText(const std::string& utf8) override;
    void heardScreenSize(Vec2 size) override;

    static constexpr const char* kSystemName = "orvo.input-recorder";

private:
    void frameStarted(float delta);
    void add(RecordedInput input);

    InputRecording& out_;
    std::thread::id owner_;
    std::int64_t firstFrame_;
    std::function<void(const std::string&)> journal_;
    std::size_t journaledInputs_ = 0;
    Vec2 screen_{};
    bool logPaused_ = false;
    bool finished_ = false;
};

// Plays a recording's inputs back in the order they came: before each frame, queueFrame() puts
// that frame's inputs into Input and returns the frame's duration. Frames are asked in order.
class InputReplay {
public:
    explicit InputReplay(const InputRecording& recording) : recording_(recording) {}

    float queueFrame(int frame);

private:
    const InputRecording& recording_;
    std::size_t next_ = 0;
};

} // namespace orvo
