#include "engine/core/InputRecorder.h"

#include <algorithm>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace orvo {

InputRecorder::InputRecorder(InputRecording& into)
    : out_(into), owner_(std::this_thread::get_id()), firstFrame_(Time::frameCount()) {
    Input::setListener(this);
    // The screen the run starts on maps its first pointers; a replay must start on the same.
    heardScreenSize(Input::screenSize());
    FrameLoop::addSystemBeforeScene(kSystemName, [this] { frameStarted(Time::unscaledDeltaTime()); });
}

InputRecorder::~InputRecorder() { finish(); }

void InputRecorder::finish() {
    if (finished_) return;
    finished_ = true;
    Input::setListener(nullptr);
    FrameLoop::removeSystem(kSystemName);
    const int frames = framesRun();
    std::erase_if(out_.inputs, [frames](const RecordedInput& in) { return in.frame >= frames; });
    out_.frames = frames;
}

// Counted by the engine's clock, which every frame moves on first: the count does not hang on
// where among the frame's systems the recorder's own runs.
int InputRecorder::framesRun() const { return static_cast<int>(Time::frameCount() - firstFrame_); }

void InputRecorder::journalTo(std::function<void(const std::string&)> write) {
    journal_ = std::move(write);
    if (journal_) journal_(formatRecordingHead(out_));
}

void InputRecorder::frameStarted(float delta) {
    const int frame = framesRun() - 1;
    const bool changed = out_.deltas.empty() || out_.deltas.back().seconds != delta;
    if (changed) out_.deltas.push_back({frame, delta});
    if (journal_) {
        // This frame's inputs; any heard since it began belong to the next one.
        std::string lines = changed ? formatRecordLine(out_.deltas.back()) : std::string();
        for (; journaledInputs_ < out_.inputs.size() && out_.inputs[journaledInputs_].frame <= frame; ++journaledInputs_)
            lines += formatRecordLine(out_.inputs[journaledInputs_]);
        if (!lines.empty()) journal_(lines);
    }
    // The scene the last frame ran, kept as it goes: a window unloads its scene before it returns.
    const Scene* scene = SceneManager::activeScene();
    if (scene && scene->name() != out_.endScene) out_.endScene = scene->name();
}

void InputRecorder::add(RecordedInput input) {
    if (finished_) return;
    input.frame = framesRun();
    out_.inputs.push_back(std::move(input));
}

// The sound card's lines: only a run with a card writes them, at frames of the card's choosing.
bool InputRecorder::isDeviceLine(std::string_view text) {
    return text.starts_with("no sound: ") || text.starts_with("sound '");
}

void InputRecorder::heardLog(LogLevel level, std::string_view text) {
    if (std::this_thread::get_id() != owner_ || finished_ || logPaused_ || isDeviceLine(text)) return;
    // Lines written while a frame runs or after it (drawing, closing) count as that frame's; lines
    // before the first frame as frame 0's.
    out_.log.push_back({std::max(framesRun() - 1, 0), level, std::string(text)});
    if (journal_) journal_(formatRecordLine(out_.log.back()));
}

void InputRecorder::heardPointer(const PointerEvent& event) {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Pointer;
    in.pointer = event;
    add(std::move(in));
}

void InputRecorder::heardKey(Key key, bool down, InputDevice from) {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Key;
    in.key = key;
    in.down = down;
    in.device = from;
    add(std::move(in));
}

void InputRecorder::heardPad(PadButton button, bool down) {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Pad;
    in.pad = button;
    in.down = down;
    add(std::move(in));
}

void InputRecorder::heardFocusLost() {
    RecordedInput in;
    in.kind = RecordedInput::Kind::FocusLost;
    add(std::move(in));
}

void InputRecorder::heardText(const std::string& utf8) {
    RecordedInput in;
    in.kind = RecordedInput::Kind::Text;
    in.text = utf8;
    add(std::move(in));
}

// A window sets its size every frame; only a change is worth a record.
void InputRecorder::heardScreenSize(Vec2 size) {
    if (size.x == screen_.x && size.y == screen_.y) return;
    screen_ = size;
    RecordedInput in;
    in.kind = RecordedInput::Kind::ScreenSize;
    in.size = size;
    add(std::move(in));
}

float InputReplay::queueFrame(int frame) {
    const std::vector<RecordedInput>& inputs = recording_.inputs;
    while (next_ < inputs.size() && inputs[next_].frame < frame) ++next_;
    for (; next_ < inputs.size() && inputs[next_].frame == frame; ++next_) {
        const RecordedInput& in = inputs[next_];
        switch (in.kind) {
        case RecordedInput::Kind::Pointer: Input::queuePointer(in.pointer); break;
        case RecordedInput::Kind::Key: Input::queueKey(in.key, in.down, in.device); break;
        case RecordedInput::Kind::Pad: Input::queuePad(in.pad, in.down); break;
        case RecordedInput::Kind::FocusLost: Input::queueFocusLost(); break;
        case RecordedInput::Kind::Text: Input::queueText(in.text); break;
        case RecordedInput::Kind::ScreenSize: Input::setScreenSize(in.size); break;
        }
    }
    return recording_.deltaOf(frame);
}

} // namespace orvo
