/*
 * Runs frames on demand and feeds them input from code. The pointer and key methods only queue
 * events in Input, so a step has to follow before a frame can see them. The script functions turn
 * text into a list of commands ordered by frame; they do not play it.
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include <cmath>
#include <sstream>

#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/resources/FileBytes.h"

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

// The frame in between keeps press and release apart. The release is still queued on return, so
// the caller has to step once more.
void HeadlessRunner::tap(Vec2 at) {
    pointerDown(at);
    step();
    pointerUp(at);
}

// Leaves the key release queued in the same way as tap.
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
    // Drops the commands read so far, so a script with one bad line gives an empty list. Lines
    // count from 1.
    auto refuse = [&](const std::string& problem) {
        error = "line " + std::to_string(number) + ": " + problem;
        return std::vector<ScriptedInput>{};
    };
    while (std::getline(lines, line)) {
        ++number;
        if (line.size() > kMaxScriptLine)
            return refuse("longer than " + std::to_string(kMaxScriptLine) + " characters");
        // Cuts off a comment; without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        ScriptedInput in;
        // No number is fine on a blank line, including one that held only a comment or a '\r' from
        // a Windows line ending.
        if (!(words >> in.frame)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            return refuse("expected a frame number");
        }
        if (in.frame < 0) return refuse("frame " + std::to_string(in.frame) + " is before the first frame");
        // Equal frames are allowed, so several commands can share a frame and keep their written
        // order.
        if (!out.empty() && in.frame < out.back().frame)
            return refuse("frame " + std::to_string(in.frame) + " comes after frame " + std::to_string(out.back().frame));
        words >> in.action;
        const bool needsPoint = in.action == "down" || in.action == "up" || in.action == "move" || in.action == "tap";
        // libc++ reads "nan" and "inf" as numbers where libstdc++ refuses them: both are refused here.
        if (needsPoint && (!(words >> in.at.x >> in.at.y) || !std::isfinite(in.at.x) || !std::isfinite(in.at.y)))
            return refuse("'" + in.action + "' needs x and y");
        if (!needsPoint && in.action != "back") return refuse("unknown action '" + in.action + "'");
        if (std::string extra; words >> extra) return refuse("unexpected '" + extra + "' after the command");
        out.push_back(in);
    }
    return out;
}

std::vector<ScriptedInput> readInputScript(const std::filesystem::path& file, std::string& error) {
    std::string text;
    if (!readFileBytes(file, kMaxScriptBytes, text, error)) return {};
    auto script = parseInputScript(text, error);
    // `error` must be empty on entry: parsing leaves it untouched on success, and this test would
    // take an old message for a new failure.
    if (!error.empty()) error = file.string() + ": " + error;
    return script;
}

} // namespace orvo
