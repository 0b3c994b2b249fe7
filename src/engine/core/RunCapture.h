#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/RunLink.h"

namespace orvo {

// Captures the part of a game worth sharing: from the frame that makes a named scene active to
// the end of the frame in which the game marks that part's end (a battle won or lost). It begins
// inside that first frame, once the scene woke, and notes the frame's duration and the generator
// as they stood (a SceneEntry), so a watch of the run can start the scene as it started here.
// A scene left before its end is marked drops what was captured of it.
class RunCapture {
public:
    // `started` describes the run's start (saved state, values, day) as the scene begins;
    // `ended` gets the whole run at its end, to add the saved state at the end and hand it on;
    // `left` hears that another scene took the captured one's place.
    using Started = std::function<void(InputRecording&)>;
    using Ended = std::function<void(SharedRun&)>;
    using Left = std::function<void()>;

    RunCapture(std::string scene, Started started, Ended ended, Left left = {});
    ~RunCapture();
    RunCapture(const RunCapture&) = delete;
    RunCapture& operator=(const RunCapture&) = delete;

    // A line of the log, from the log's sink.
    void heardLog(LogLevel level, std::string_view text);
    bool capturing() const { return recorder_ != nullptr; }

    // The game: what the capture keeps ends with this frame. Nothing happens without a capture.
    static void markEnd();

    static constexpr const char* kBeforeName = "orvo.run-capture";
    static constexpr const char* kAfterName = "orvo.run-capture-end";

private:
    void frameBegun();
    void frameDone();
    void begin();
    void drop();

    std::string scene_;
    Started started_;
    Ended ended_;
    Left left_;
    bool inScene_ = false;
    std::uint64_t activations_ = 0;
    std::unique_ptr<InputRecording> recording_;
    std::unique_ptr<InputRecorder> recorder_;
    // A recorder dropped while the frame's systems run still has its system in that frame's
    // pass: it goes once the pass is over.
    std::vector<std::unique_ptr<InputRecorder>> retired_;
    std::vector<std::unique_ptr<InputRecording>> retiredRecordings_;
    SceneEntry entry_;
    bool endMarked_ = false;
};

} // namespace orvo
