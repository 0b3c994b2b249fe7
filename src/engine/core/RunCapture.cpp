/*
 * Records a named scene as it is played, driven by one system before the scene's frame and one
 * after it. The first notices a new activation, drops what was captured and begins again if the
 * scene is the named one; the second releases retired recorders and, once the end is marked, hands
 * over the finished run. The game marks the end through a static call that reaches the instance
 * constructed last.
 */
#include "engine/core/RunCapture.h"

#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace orvo {
namespace {
RunCapture* active = nullptr;
}

// Takes the current activation count, so a scene already active at this point is not captured
// until a scene is made active again.
RunCapture::RunCapture(std::string scene, Started started, Ended ended, Left left)
    : scene_(std::move(scene)), started_(std::move(started)), ended_(std::move(ended)), left_(std::move(left)),
      activations_(SceneManager::activations()) {
    active = this;
    FrameLoop::addSystemBeforeScene(kBeforeName, [this] { frameBegun(); });
    FrameLoop::addSystemAfterScene(kAfterName, [this] { frameDone(); });
}

RunCapture::~RunCapture() {
    // Both systems hold this object's address, so they go before its members do.
    FrameLoop::removeSystem(kBeforeName);
    FrameLoop::removeSystem(kAfterName);
    drop();
    retired_.clear();
    retiredRecordings_.clear();
    if (active == this) active = nullptr;
}

void RunCapture::markEnd() {
    if (active && active->capturing()) active->endMarked_ = true;
}

void RunCapture::heardLog(LogLevel level, std::string_view text) {
    if (recorder_ && !isDeviceLine(text)) recorder_->heardLog(level, text);
}

// A scene made active since the last frame: the captured scene begins again, any other ends
// what was being captured.
void RunCapture::frameBegun() {
    if (SceneManager::activations() == activations_) return;
    activations_ = SceneManager::activations();
    drop();
    const Scene* scene = SceneManager::activeScene();
    const bool wasInScene = inScene_;
    inScene_ = scene && scene->name() == scene_;
    if (inScene_) begin();
    else if (wasInScene && left_) left_();
}

void RunCapture::begin() {
    // The recorder works on this object by reference, so the recording is made first and has to
    // outlive it.
    recording_ = std::make_unique<InputRecording>();
    recording_->scene = scene_;
    recording_->sceneChosen = true;
    if (started_) started_(*recording_);
    // Read after started_ has run, so draws made in that callback are already in the noted states.
    entry_ = SceneEntry{Time::unscaledDeltaTime(), Random::state(), Random::identifierState()};
    recorder_ = std::make_unique<InputRecorder>(*recording_);
}

void RunCapture::frameDone() {
    // Cleared before the drop below, so a recorder retired in this call lives until the next
    // frame's end. Recorders go before the recordings they refer to.
    retired_.clear();
    retiredRecordings_.clear();
    if (!endMarked_ || !recorder_) return;
    endMarked_ = false;
    recorder_->finish();
    SharedRun run{std::move(*recording_), entry_, std::nullopt};
    if (const Scene* scene = SceneManager::activeScene()) run.recording.endScene = scene->name();
    // Dropped before the callback, so capturing() is already false while ended_ runs.
    drop();
    if (ended_) ended_(run);
}

void RunCapture::drop() {
    if (recorder_) recorder_->finish();  // it hears no more input
    if (recorder_) retired_.push_back(std::move(recorder_));
    if (recording_) retiredRecordings_.push_back(std::move(recording_));
    endMarked_ = false;
}

} // namespace orvo
