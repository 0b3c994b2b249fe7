#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/RunLink.h"

namespace orvo {

// Plays a shared run again frame by frame, with the inputs and frame durations it had, and keeps
// its own record of how it goes so that its end can be compared with the run's. Made before the
// run's scene is loaded. A run captured mid-game (with a SceneEntry) is played from a first frame
// of the entry's duration, inside which the generator is put back as it stood and the own record
// begins, as the capture began; a run recorded from the start records from the start.
class RunWatch {
public:
    explicit RunWatch(SharedRun run);
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // Before each frame: queues the frame's inputs and returns its duration. Once every frame of
    // the run was handed out, no input and no time (0).
    float nextFrame();
    // Every frame of the run was handed out.
    bool over() const;
    // The frames a headless run of the whole watch steps.
    int framesToStep() const;

    // Once the last frame has run: closes the own record, `describeEnd` adding the saved state
    // at the end, and returns the first way the watch differs from the run ("" when none).
    std::string finish(const std::function<void(InputRecording&)>& describeEnd);

    void heardLog(LogLevel level, std::string_view text);
    const SharedRun& run() const { return run_; }
    const InputRecording& own() const { return own_; }

    static constexpr const char* kSystemName = "orvo.run-watch";

private:
    void enter();

    SharedRun run_;
    InputReplay replay_;
    InputRecording own_;
    std::optional<InputRecorder> recorder_;
    bool leadDone_ = false;
    int next_ = 0;
};

} // namespace orvo
