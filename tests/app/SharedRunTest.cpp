// A battle reached from another scene, captured as the page captures it, shared as a link and
// watched from that link in a fresh run: the watch logs the same lines and ends with the same save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/RunCapture.h"
#include "engine/core/RunLink.h"
#include "engine/core/RunWatch.h"
#include "game/battle/BattleStageFixture.h"
#include "game/persistence/SaveTransfer.h"
#include "support/RunState.h"

namespace orvo::testing {
namespace {

// Queues a frame's input and returns the frame's duration.
using Driver = std::function<float(int frame)>;

constexpr const char* kMenu = R"({"format": 1, "objects": [{"name": "events", "components": {"EventSystem": {}}}]})";

class SharedRunWatch : public BattleStage {
protected:
    static void freshRun(std::uint32_t seed) {
        test::resetRunState();
        resetRunStatics();
        Random::seedRun(seed);
        Input::setScreenSize({1920.f, 1080.f});
    }

    static void describeEnd(InputRecording& r) { r.endSave = SaveTransfer::exportDocument(SettingsStore::current()); }

    // A Knight with points spent plays a while in another scene, whose frames draw from the
    // generator as the menus' do, then opens the battle; the capture keeps the battle until the
    // game marks its end or `frames` frames have passed. Returns the run as it was shared.
    std::optional<SharedRun> captureBattle(std::uint32_t seed, int frames, const Driver& drive) {
        freshRun(seed);
        savePlayer(HeroJob::Knight, 0);
        DataController::setPointNumData(SKILLPOINT::skill01Point, 120);
        DataController::setPointNumData(SKILLPOINT::skill03Point, 40);
        DataController::setPointNumData(SKILLPOINT::skill05Point, 60);
        std::optional<SharedRun> shared;
        RunCapture capture(
            "battle", [](InputRecording& r) { r.startSave = SaveTransfer::exportDocument(SettingsStore::current()); },
            [&shared](SharedRun& run) {
                describeEnd(run.recording);
                shared = run;
            });
        Debug::Sink previous =
            Debug::setSink([&capture](LogLevel level, std::string_view line) { capture.heardLog(level, line); });
        SceneManager::loadSceneFromText("menu", kMenu);
        for (int i = 0; i < 90; ++i) {
            Random::range(0, 100);
            FrameLoop::step(1.f / 60.f);
        }
        SceneManager::loadSceneAsync("battle");
        for (int frame = 0; frame < frames && !shared; ++frame) FrameLoop::step(drive(frame));
        if (!shared && capture.capturing()) {
            // A battle still going when the budget ends is shared as far as it got.
            RunCapture::markEnd();
            FrameLoop::step(0.f);
        }
        SceneManager::unloadAll();
        Debug::setSink(std::move(previous));
        return shared;
    }

    // A fresh run from another seed, as a page opened on the link starts, and the watch of it.
    // Returns the watch's verdict; `own` gets what the watch logged.
    std::string watch(const SharedRun& run, InputRecording* own = nullptr) {
        freshRun(99);
        std::string error;
        EXPECT_TRUE(SaveTransfer::importDocument(run.recording.startSave, "start-save", SettingsStore::current(), error))
            << error;
        RunWatch watching(run);
        Debug::Sink previous =
            Debug::setSink([&watching](LogLevel level, std::string_view line) { watching.heardLog(level, line); });
        SceneManager::loadScene(run.recording.scene);
        int stepped = 0;
        while (!watching.over()) {
            FrameLoop::step(watching.nextFrame());
            ++stepped;
        }
        EXPECT_EQ(stepped, watching.framesToStep());
        const std::string verdict = watching.finish(describeEnd);
        SceneManager::unloadAll();
        Debug::setSink(std::move(previous));
        if (own) *own = watching.own();
        return verdict;
    }

    // The scripted player of `orvo --headless --script`, with frames of `delta`.
    static Driver scriptedPlayer(std::function<float(int)> delta) {
        return [script = autoplayScript(), next = std::size_t{0}, delta](int frame) mutable {
            for (; next < script.size() && script[next].frame == frame; ++next) {
                if (script[next].action == "down") pointerDown(script[next].at);
                else if (script[next].action == "up") pointerUp(script[next].at);
            }
            return delta(frame);
        };
    }
    static float steady(int) { return 1.f / 60.f; }
};

int heroLines(const std::vector<RecordedLogLine>& log) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [](const RecordedLogLine& line) {
        return line.text.starts_with("battle log (hero)");
    }));
}

TEST_F(SharedRunWatch, ABattleSharedAsALinkIsWatchedToTheSameLogAndSave) {
    std::vector<RecordedLogLine> capturedLog;
    const Driver player = scriptedPlayer(steady);
    const std::optional<SharedRun> shared = captureBattle(1, 6000, player);
    ASSERT_TRUE(shared) << "the battle should end, the hero falling";
    ASSERT_TRUE(shared->entry);
    EXPECT_GT(heroLines(shared->recording.log), 20) << "the scripted player should fight";
    EXPECT_TRUE(std::any_of(shared->recording.log.begin(), shared->recording.log.end(),
                            [](const RecordedLogLine& line) { return line.text.find("the hero has fallen") != std::string::npos; }))
        << "the capture ends with the battle";
    EXPECT_EQ(shared->recording.endScene, "battle");

    const std::string link = RunLink::encode(*shared);
    std::string error;
    const std::optional<SharedRun> opened = RunLink::decode(link, "link", error);
    ASSERT_TRUE(opened) << error;
    InputRecording own;
    EXPECT_EQ(watch(*opened, &own), "");
    EXPECT_EQ(own.log, shared->recording.log) << "the watch logs every line the battle logged";
    EXPECT_EQ(own.endSave, shared->recording.endSave);

    // The verdict can fail: without the player's taps, or from the seed's generator rather than
    // the one the battle began with, the watch goes otherwise.
    SharedRun untouched = *opened;
    std::erase_if(untouched.recording.inputs,
                  [](const RecordedInput& in) { return in.kind == RecordedInput::Kind::Pointer; });
    EXPECT_NE(watch(untouched), "");
    SharedRun reseeded = *opened;
    reseeded.entry->random = {1, 2, 3, 4};
    reseeded.entry->identifiers = {5, 6, 7, 8};
    EXPECT_NE(watch(reseeded), "");
}

TEST_F(SharedRunWatch, ABattleLeftBeforeItsEndIsNotShared) {
    freshRun(3);
    savePlayer(HeroJob::Knight);
    int ended = 0, left = 0;
    RunCapture capture("battle", {}, [&ended](SharedRun&) { ++ended; }, [&left] { ++left; });
    load();
    step(30);
    EXPECT_TRUE(capture.capturing());
    SceneManager::loadSceneFromText("menu", kMenu);
    step();
    EXPECT_FALSE(capture.capturing());
    EXPECT_EQ(left, 1) << "the page hears that the battle was left";
    RunCapture::markEnd();
    step();
    EXPECT_EQ(ended, 0);
    SceneManager::loadSceneFromText("menu", kMenu);
    step();
    EXPECT_EQ(left, 1) << "leaving one scene that is not the battle for another is no news";
}

// Three minutes of a battle on a phone: frames timed by a browser's clock (a tenth of a
// millisecond apart, jittered around 60 a second), the scripted player tapping 7.5 times a second
// and holding the chests. The log goes as its digest, so the link's size hangs on the frames and
// the inputs, not on how the fight goes.
TEST_F(SharedRunWatch, AThreeMinuteBattleFitsALinkUnder16KB) {
    std::mt19937 jitter(25);
    std::uniform_real_distribution<double> noise(-0.4, 0.4);
    double lastMs = 0.0;
    int shown = 0;
    const auto browserFrame = [&](int) {
        const double nowMs = std::round((++shown * (1000.0 / 60.0) + noise(jitter)) * 10.0) / 10.0;
        const float delta = static_cast<float>((nowMs - lastMs) / 1000.0);
        lastMs = nowMs;
        return delta;
    };
    constexpr int kThreeMinutes = 3 * 60 * 60;
    // The hero's end would stop the capture early: past three minutes the run is shared as it is.
    std::optional<SharedRun> shared = captureBattle(5, kThreeMinutes, scriptedPlayer(browserFrame));
    ASSERT_TRUE(shared);
    EXPECT_GE(shared->recording.deltas.size(), 1000u) << "the frames vary as a browser's do";

    // Only the size of the frames and inputs matters: a shorter battle is padded to three minutes
    // with the same player and clock.
    InputRecording& r = shared->recording;
    const Driver more = scriptedPlayer(browserFrame);
    std::vector<RecordedInput> inputs;
    for (int frame = r.frames; frame < kThreeMinutes; ++frame) {
        const float delta = more(frame);
        if (r.deltas.empty() || r.deltas.back().seconds != delta) r.deltas.push_back({frame, delta});
    }
    for (const RecordedInput& in : r.inputs) inputs.push_back(in);
    for (const ScriptedInput& s : autoplayScript()) {
        if (s.frame < r.frames || s.frame >= kThreeMinutes) continue;
        RecordedInput in;
        in.frame = s.frame;
        in.pointer = {s.action == "down" ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, s.at, 0};
        inputs.push_back(in);
    }
    r.inputs = inputs;
    r.frames = kThreeMinutes;
    const std::string link = "https://orvo.example/orvo.html#" + RunLink::encode(*shared);
    std::printf("a three-minute battle's link: %zu characters (%zu inputs, %zu frame durations, saves of %zu "
                "and %zu bytes)\n",
                link.size(), r.inputs.size(), r.deltas.size(), r.startSave.size(), r.endSave.size());
    EXPECT_LT(link.size(), 16u * 1024u);
    std::string error;
    EXPECT_TRUE(RunLink::decode(link, "link", error)) << error;
}

} // namespace
} // namespace orvo::testing
