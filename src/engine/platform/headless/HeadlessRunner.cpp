#include "engine/platform/headless/HeadlessRunner.h"

#include <sstream>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"

namespace orvo {

void HeadlessRunner::step() { step(delta_); }

void HeadlessRunner::step(float delta) {
    FrameLoop::step(delta);
    ++frames_;
}

void HeadlessRunner::run(int frames) {
    for (int i = 0; i < frames; ++i) step();
}

void HeadlessRunner::pointerDown(Vec2 at, int pointerId) {
    Input::queuePointer({PointerEvent::Kind::Down, at, pointerId});
}
void HeadlessRunner::pointerMove(Vec2 at, int pointerId) {
    Input::queuePointer({PointerEvent::Kind::Move, at, pointerId});
}
void HeadlessRunner::pointerUp(Vec2 at, int pointerId) {
    Input::queuePointer({PointerEvent::Kind::Up, at, pointerId});
}

void HeadlessRunner::tap(Vec2 at) {
    pointerDown(at);
    step();
    pointerUp(at);
}

void HeadlessRunner::backKey() {
    Input::queueKey(Key::Back, true);
    step();
    Input::queueKey(Key::Back, false);
}

std::vector<ScriptedInput> parseInputScript(const std::string& text, std::string& error) {
    std::vector<ScriptedInput> out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        ScriptedInput in;
        if (!(words >> in.frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(number) + ": expected a frame number";
            return {};
        }
        words >> in.action;
        const bool needsPoint = in.action == "down" || in.action == "up" || in.action == "move" || in.action == "tap";
        if (needsPoint && !(words >> in.at.x >> in.at.y)) {
            error = "line " + std::to_string(number) + ": '" + in.action + "' needs x and y";
            return {};
        }
        if (!needsPoint && in.action != "back") {
            error = "line " + std::to_string(number) + ": unknown action '" + in.action + "'";
            return {};
        }
        out.push_back(in);
    }
    return out;
}

} // namespace orvo
