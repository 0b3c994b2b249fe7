/*
 * Records the input of a short scripted run and checks its text form, its replay, its journal and
 * its log. windowFrame() plays the part of a window, queueing events and then stepping the frame
 * loop, while an InputRecorder fills the InputRecording it was given. FrameProbe notes from inside
 * each frame what the game could see, so a recorded and a replayed run can be compared as texts.
 * FrameLoop, Input and Time are shared by the whole process, so the replay test resets Input and
 * Time between its two runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/Time.h"

using namespace orvo;

namespace {

// What the frame itself saw of its input, one text per frame.
class FrameProbe {
public:
    FrameProbe() {
        // The system captures this, so the destructor has to remove it before frames is gone. It
        // runs before the scene, inside the step, when the frame's input and time are already set.
        FrameLoop::addSystemBeforeScene("probe", [this] {
            std::string seen = "dt=" + std::to_string(Time::unscaledDeltaTime());
            for (const PointerEvent& e : Input::pointerEvents())
                seen += " p" + std::to_string(static_cast<int>(e.kind)) + "@" + std::to_string(e.position.x) + "," +
                        std::to_string(e.position.y) + "#" + std::to_string(e.pointerId);
            if (Input::getKeyDown(Key::J)) seen += " J";
            if (Input::getPad(PadButton::A)) seen += " padA";
            if (Input::focusLost()) seen += " away";
            seen += " text=" + Input::textInput() + " device=" + std::to_string(static_cast<int>(Input::lastDevice())) +
                    " screen=" + std::to_string(Input::screenSize().x);
            frames.push_back(seen);
        });
    }
    ~FrameProbe() { FrameLoop::removeSystem("probe"); }
    std::vector<std::string> frames;
};

// A window's frame: its events, then its size, then the step with the measured time.
void windowFrame(int frame) {
    // Indexed by frame, so only 0 to 5 are valid. Two deltas in a row are equal and two are zero,
    // to show how the recording writes these.
    const float deltas[] = {0.f, 1.f / 60.f, 1.f / 60.f, 0.0333f, 0.f, 0.1f};
    if (frame == 1) Input::queuePointer({PointerEvent::Kind::Down, {640.f, 360.f}, 0});
    if (frame == 2) {
        Input::queueKey(Key::J, true);
        Input::queuePointer({PointerEvent::Kind::Up, {641.5f, 360.25f}, 0});
    }
    if (frame == 3) {
        Input::queuePad(PadButton::A, true);
        Input::queueText("é%");
    }
    if (frame == 4) Input::queueFocusLost();
    // The size changes once, at frame 3, after that frame's events were queued.
    Input::setScreenSize(frame < 3 ? Vec2{1280.f, 720.f} : Vec2{1920.f, 1080.f});
    FrameLoop::step(deltas[frame]);
}

TEST(InputRecorder, KeepsEachFramesInputsAndTimeAsTheFrameSawThem) {
    // Differs from the size windowFrame() sets in frame 0, which is why the recording has two
    // screen lines for that frame: the size at the start and then the change.
    Input::setScreenSize({1920.f, 1080.f});
    InputRecording recording;
    FrameProbe recordedFrames;
    {
        InputRecorder recorder(recording);
        for (int frame = 0; frame < 6; ++frame) windowFrame(frame);
        // Queued but not followed by a step, so neither the frame count nor the text below may
        // include it.
        Input::queueKey(Key::Back, true);  // after the last frame: the game never had it
        recorder.finish();
        EXPECT_EQ(recorder.framesRun(), 6);
    }
    EXPECT_EQ(recording.frames, 6);
    recording.scene = "probe";
    // Only changes of delta and screen are written: frame 2 has the same delta as frame 1 and gets
    // no delta line. Deltas carry nine significant digits, enough to read back the same float, and
    // a percent sign in text becomes %25.
    EXPECT_EQ(formatInputRecording(recording), "orvo-recording 1\n"
                                               "seed 0\n"
                                               "scene probe\n"
                                               "0 delta 0\n"
                                               "0 screen 1920 1080\n"
                                               "0 screen 1280 720\n"
                                               "1 delta 0.0166666675\n"
                                               "1 down 640 360 0\n"
                                               "2 key j down keyboard\n"
                                               "2 up 641.5 360.25 0\n"
                                               "3 delta 0.0333000012\n"
                                               "3 pad a down\n"
                                               "3 text \xc3\xa9%25\n"
                                               "3 screen 1920 1080\n"
                                               "4 delta 0\n"
                                               "4 focus-lost\n"
                                               "5 delta 0.100000001\n"
                                               "end 6\n");

    // Played back from another screen, each frame sees what it saw when it was recorded.
    FrameLoop::removeSystem("probe");
    Input::reset();
    // A size that occurs nowhere in the recording, so the replay can match only if it sets the
    // recorded sizes itself.
    Input::setScreenSize({800.f, 600.f});
    Time::reset();
    FrameProbe replayedFrames;
    InputReplay replay(recording);
    // queueFrame() runs first, as the argument: it queues the recorded input of that frame and
    // returns the delta to step with.
    for (int frame = 0; frame < recording.frames; ++frame) FrameLoop::step(replay.queueFrame(frame));
    EXPECT_EQ(replayedFrames.frames, recordedFrames.frames);
    ASSERT_EQ(recordedFrames.frames.size(), 6u);
    // Two runs that both missed the input would compare equal, so one key press is looked for by
    // name.
    EXPECT_NE(recordedFrames.frames[2].find(" J"), std::string::npos) << recordedFrames.frames[2];
}

TEST(InputRecorder, WritesTheRunAsItGoesSoARunThatDiesLeavesEveryFrameItBegan) {
    InputRecording recording;
    recording.seed = 9;
    recording.scene = "probe";
    std::string journal;
    InputRecorder recorder(recording);
    // Set before the first frame, so the journal also gets the start of the run. Each call brings
    // only new text, which the test appends.
    recorder.journalTo([&journal](const std::string& lines) { journal += lines; });
    recorder.heardLog(LogLevel::Info, "loaded");
    for (int frame = 0; frame < 6; ++frame) {
        windowFrame(frame);
        recorder.heardLog(LogLevel::Info, "frame " + std::to_string(frame));
    }
    Input::queueKey(Key::Back, true);  // heard, but the run dies before its frame

    std::string error;
    // The journal is parsed before finish() is called, as it would be after a crash. Without its
    // end the text is still accepted, but marked as not complete.
    const auto cut = parseInputRecording(journal, "died.orvorec.part", error);
    ASSERT_TRUE(cut) << error << "\n" << journal;
    EXPECT_FALSE(cut->complete);
    EXPECT_EQ(cut->frames, 6);
    EXPECT_EQ(cut->seed, 9u);
    EXPECT_EQ(cut->deltas, recording.deltas);
    EXPECT_EQ(cut->log, recording.log);
    // Finishing settles the inputs of the recording, leaving out the key no frame received. Only
    // then can they be compared with those from the journal.
    recorder.finish();
    EXPECT_EQ(cut->inputs, recording.inputs);
    // One line from before the first frame and one for each of the six frames.
    ASSERT_EQ(cut->log.size(), 7u);
    EXPECT_EQ(cut->log[6].frame, 5);
}

TEST(InputRecorder, LogsOnlyTheRunsOwnLines) {
    InputRecording recording;
    InputRecorder recorder(recording);
    // There is no frame yet, so the line is filed under frame 0, together with those heard during
    // it.
    recorder.heardLog(LogLevel::Info, "before the first frame");
    FrameLoop::step(0.5f);
    recorder.heardLog(LogLevel::Warning, "during frame 0");
    // Joined at once, so the line has been handed over before the test goes on. It is left out
    // because it comes from another thread.
    std::thread([&] { recorder.heardLog(LogLevel::Info, "from another thread"); }).join();
    // These two lines about sound come from the right thread and during a frame, but must be left
    // out all the same.
    recorder.heardLog(LogLevel::Warning, "no sound: no audio device");
    recorder.heardLog(LogLevel::Info, "sound 'bgm' moves to memory");
    // Lines heard while paused are dropped, not kept for later.
    recorder.pauseLog(true);
    recorder.heardLog(LogLevel::Info, "drawing a picture");
    recorder.pauseLog(false);
    FrameLoop::step(0.5f);
    recorder.heardLog(LogLevel::Error, "during frame 1");
    recorder.finish();
    // After finish() the recording is closed and must not grow.
    recorder.heardLog(LogLevel::Info, "after the end");
    const std::vector<RecordedLogLine> expected = {
        {0, LogLevel::Info, "before the first frame"}, {0, LogLevel::Warning, "during frame 0"}, {1, LogLevel::Error, "during frame 1"}};
    EXPECT_EQ(recording.log, expected);
}

} // namespace
