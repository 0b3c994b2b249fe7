#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace orvo {

// Runs frames without a window: the caller gives each frame's delta and the input.
class HeadlessRunner {
public:
    explicit HeadlessRunner(float frameDelta = 1.f / 60.f) : delta_(frameDelta) {}

    void step();
    void step(float delta);
    void run(int frames);
    // Runs until the predicate holds or the frame budget is spent; returns whether it held.
    template <class Pred> bool runUntil(Pred&& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // Input for the next frame, in screen pixels.
    void pointerDown(Vec2 at, int pointerId = 0);
    void pointerMove(Vec2 at, int pointerId = 0);
    void pointerUp(Vec2 at, int pointerId = 0);
    void tap(Vec2 at);  // down on one frame, up on the next
    void backKey();

    int framesRun() const { return frames_; }
    float frameDelta() const { return delta_; }

private:
    float delta_;
    int frames_ = 0;
};

// A script of inputs for `orvo --headless --script FILE`: one command a line,
// "<frame> down|up|move|tap <x> <y>" or "<frame> back"; '#' starts a comment. Frames never go back.
struct ScriptedInput {
    int frame = 0;
    std::string action;
    Vec2 at{};
};
constexpr std::size_t kMaxScriptBytes = 4u << 20;
constexpr std::size_t kMaxScriptLine = 256;
// On a bad line returns nothing and sets `error` ("line 3: ...").
std::vector<ScriptedInput> parseInputScript(const std::string& text, std::string& error);
// Reads and parses a script file of at most kMaxScriptBytes; `error` names the file.
std::vector<ScriptedInput> readInputScript(const std::filesystem::path& file, std::string& error);

} // namespace orvo
