// A battle recorded as `orvo --record` records a run and played back as `orvo --replay` plays it:
// the same log line by line and the same saved state at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/InputRecorder.h"
#include "engine/core/InputRecording.h"
#include "game/battle/BattleStageFixture.h"
#include "game/persistence/SaveTransfer.h"
#include "support/RunState.h"

namespace orvo::testing {
namespace {

// Drives a run: queues a frame's input and returns the frame's duration.
using Driver = std::function<float(int frame)>;

int heroLines(const InputRecording& r) {
    return static_cast<int>(std::count_if(r.log.begin(), r.log.end(), [](const RecordedLogLine& line) {
        return line.text.starts_with("battle log (hero)");
    }));
}

class RecordReplay : public BattleStage {
protected:
    static void freshRun(std::uint32_t seed) {
        test::resetRunState();
        resetRunStatics();
        Random::seedRun(seed);
    }

    // Loads the battle and plays `frames` frames of it with a recorder listening, as the game does
    // for --record and --replay.
    InputRecording play(std::uint32_t seed, int frames, const Driver& drive) {
        InputRecording own;
        own.seed = seed;
        own.scene = "battle";
        own.sceneChosen = true;
        {
            InputRecorder recorder(own);
            Debug::Sink previous =
                Debug::setSink([&recorder](LogLevel level, std::string_view line) { recorder.heardLog(level, line); });
            load(false);
            for (int frame = 0; frame < frames; ++frame) FrameLoop::step(drive(frame));
            SceneManager::unloadAll();
            recorder.finish();
            Debug::setSink(std::move(previous));
        }
        own.endSave = SaveTransfer::exportDocument(SettingsStore::current());
        return own;
    }

    // A Knight with points spent, recorded and brought back through the text of a file.
    InputRecording record(std::uint32_t seed, int frames, const Driver& drive) {
        freshRun(seed);
        savePlayer(HeroJob::Knight, 0);
        DataController::setPointNumData(SKILLPOINT::skill01Point, 120);
        DataController::setPointNumData(SKILLPOINT::skill03Point, 40);
        DataController::setPointNumData(SKILLPOINT::skill05Point, 60);
        const std::string startSave = SaveTransfer::exportDocument(SettingsStore::current());
        InputRecording recorded = play(seed, frames, drive);
        recorded.startSave = startSave;
        std::string error;
        auto back = parseInputRecording(formatInputRecording(recorded), "battle.orvorec", error);
        EXPECT_TRUE(back) << error;
        return back ? *back : InputRecording{};
    }

    // From a fresh run on the headless screen, as `orvo --replay` starts.
    InputRecording replay(const InputRecording& recorded) {
        freshRun(recorded.seed);
        Input::setScreenSize({1920.f, 1080.f});
        std::string error;
        EXPECT_TRUE(SaveTransfer::importDocument(recorded.startSave, "start-save", SettingsStore::current(), error))
            << error;
        InputReplay inputs(recorded);
        return play(recorded.seed, recorded.frames, [&inputs](int frame) { return inputs.queueFrame(frame); });
    }

    // The scripted player of `orvo --headless --script`, its points scaled to a screen of `scale`
    // times the reference canvas.
    static Driver scriptedPlayer(float scale, std::function<void(int)> alsoBefore = {}) {
        return [script = autoplayScript(), next = std::size_t{0}, scale, alsoBefore](int frame) mutable {
            if (alsoBefore) alsoBefore(frame);
            for (; next < script.size() && script[next].frame == frame; ++next) {
                const Vec2 at{script[next].at.x * scale, script[next].at.y * scale};
                if (script[next].action == "down") pointerDown(at);
                else if (script[next].action == "up") pointerUp(at);
            }
            return 1.f / 60.f;
        };
    }
};

TEST_F(RecordReplay, AScriptedBattleReplaysToTheSameLogAndSave) {
    const InputRecording recorded = record(1, 3600, scriptedPlayer(1.f));
    ASSERT_GT(heroLines(recorded), 20) << "the scripted player should fight";
    EXPECT_EQ(recorded.endScene, "battle");
    EXPECT_NE(recorded.endSave.find("\"magicpoint\""), std::string::npos) << recorded.endSave;

    const InputRecording replayed = replay(recorded);
    EXPECT_EQ(firstDifference(recorded, replayed), "");
    EXPECT_EQ(replayed.log.size(), recorded.log.size());
    EXPECT_EQ(replayed.endSave, recorded.endSave);

    // The check can fail: the same input from another seed ends otherwise.
    InputRecording otherSeed = recorded;
    otherSeed.seed = 2;
    EXPECT_NE(firstDifference(recorded, replay(otherSeed)), "");
}

TEST_F(RecordReplay, AWindowsRunReplaysHeadlessToTheSameEnd) {
    // A 1280x720 window: pointers in its pixels, frames of the lengths a real loop measures (a
    // stall capped at 0.1 s among them), and the player away for a while: the held finger is let
    // go, and no game time passes until the window has the focus again.
    constexpr float kScale = 1280.f / 1920.f;
    const float measured[] = {1.f / 60.f, 0.0137f, 0.0213f, 1.f / 60.f, 1.f / 30.f, 0.1f, 0.0071f};
    const Driver player = scriptedPlayer(kScale, [](int frame) {
        Input::setScreenSize({1280.f, 720.f});
        if (frame == 900) {
            pointerUp(Input::pointerPosition());
            Input::queueFocusLost();
        }
    });
    const Driver window = [&](int frame) {
        const float scripted = player(frame);
        if (frame >= 900 && frame < 960) return 0.f;
        return frame % 11 == 0 ? measured[(frame / 11) % 7] : scripted;
    };
    const InputRecording recorded = record(3, 2400, window);
    ASSERT_GT(heroLines(recorded), 20) << "taps in window pixels should reach the attack button";
    ASSERT_GT(recorded.deltas.size(), 100u);

    const InputRecording replayed = replay(recorded);
    EXPECT_EQ(firstDifference(recorded, replayed), "");
    EXPECT_EQ(replayed.endSave, recorded.endSave);
}

} // namespace
} // namespace orvo::testing
