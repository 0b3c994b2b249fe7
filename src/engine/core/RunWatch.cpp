#include "engine/core/RunWatch.h"

#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"

namespace orvo {

RunWatch::RunWatch(SharedRun run) : run_(std::move(run)), replay_(run_.recording) {
    if (!run_.entry) recorder_.emplace(own_);
}

RunWatch::~RunWatch() {
    FrameLoop::removeSystem(kSystemName);
    recorder_.reset();
}

// Inside the first frame, where the capture stood when it began.
void RunWatch::enter() {
    FrameLoop::removeSystem(kSystemName);
    Random::setState(run_.entry->random);
    Random::setIdentifierState(run_.entry->identifiers);
    recorder_.emplace(own_);
}

float RunWatch::nextFrame() {
    if (run_.entry && !leadDone_) {
        leadDone_ = true;
        // The first frame's pointers map at the screen the run began on.
        for (const RecordedInput& in : run_.recording.inputs) {
            if (in.frame > 0) break;
            if (in.kind == RecordedInput::Kind::ScreenSize) Input::setScreenSize(in.size);
        }
        FrameLoop::addSystemBeforeScene(kSystemName, [this] { enter(); });
        return run_.entry->leadDelta;
    }
    if (over()) return 0.f;
    return replay_.queueFrame(next_++);
}

bool RunWatch::over() const { return (!run_.entry || leadDone_) && next_ >= run_.recording.frames; }

int RunWatch::framesToStep() const { return run_.recording.frames + (run_.entry ? 1 : 0); }

void RunWatch::heardLog(LogLevel level, std::string_view text) {
    if (recorder_ && !isDeviceLine(text)) recorder_->heardLog(level, text);
}

std::string RunWatch::finish(const std::function<void(InputRecording&)>& describeEnd) {
    if (recorder_) recorder_->finish();
    if (describeEnd) describeEnd(own_);
    if (!run_.logDigest) return firstDifference(run_.recording, own_);
    // A link carries its log as a digest: the lines must agree in number and in every byte.
    const LogDigest watched = digestOf(own_.log);
    if (watched.lines != run_.logDigest->lines)
        return "the run logged " + std::to_string(run_.logDigest->lines) + " lines, the watch " +
               std::to_string(watched.lines);
    if (watched.hash != run_.logDigest->hash) return "the log's lines differ from the run's";
    InputRecording recorded = run_.recording;
    recorded.log = own_.log;  // agreed above; the rest is compared as a replay compares it
    return firstDifference(recorded, own_);
}

} // namespace orvo
