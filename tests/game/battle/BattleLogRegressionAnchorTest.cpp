// The regression anchor of the frame loop: the whole engine log of a battle played by the scripted
// player from a fixed seed, reduced to a hash. Any change in the order of the hooks, in which
// components run or in what they compute shows up here as a different log. The expected figures
// were taken from the frame loop that rebuilt and sorted its component list every frame.
//
// A deliberate change to the fight (a boss, the content of the stage) changes the log as well:
// then check with `orvo --headless --scene battle --frames 36000 --seed 1 --script
// tests/scripts/battle-autoplay.txt` that only the intended lines differ, and take the new figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "game/battle/BattleStageFixture.h"

namespace orvo::testing {
namespace {

constexpr int kFrames = 36000;
constexpr float kRunDelta = 1.f / 60.f;

constexpr std::uint64_t kExpectedHash = 17118289950204187075ull;
constexpr int kExpectedLines = 602;

// FNV-1a over each line with its level, as the headless program prints them.
class LogHash {
public:
    void add(LogLevel level, std::string_view line) {
        mix(static_cast<unsigned char>('0' + static_cast<int>(level)));
        for (unsigned char c : line) mix(c);
        mix('\n');
        ++lines_;
    }
    std::uint64_t value() const { return hash_; }
    int lines() const { return lines_; }

private:
    void mix(unsigned char c) { hash_ = (hash_ ^ c) * 1099511628211ull; }
    std::uint64_t hash_ = 14695981039346656037ull;
    int lines_ = 0;
};

class BattleLogRegressionAnchor : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        previousSink_ = Debug::setSink([this](LogLevel level, std::string_view line) { hash_.add(level, line); });
    }
    void TearDown() override {
        Debug::setSink(std::move(previousSink_));
        BattleStage::TearDown();
    }

    LogHash hash_;

private:
    Debug::Sink previousSink_;
};

// A new player as the headless program makes one: the starting data and a Knight.
TEST_F(BattleLogRegressionAnchor, TheScriptedBattleFromSeedOneLogsTheSameLinesAsBefore) {
    Random::seedRun(1);
    DataController::initAllData();
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    const std::vector<ScriptedInput> script = autoplayScript();

    load(false);
    HeadlessRunner runner(kRunDelta);
    std::size_t next = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (; next < script.size() && script[next].frame == frame; ++next) {
            if (script[next].action == "down") runner.pointerDown(script[next].at);
            else if (script[next].action == "up") runner.pointerUp(script[next].at);
        }
        runner.step();
    }

    EXPECT_EQ(hash_.lines(), kExpectedLines);
    EXPECT_EQ(hash_.value(), kExpectedHash) << "hash " << hash_.value();
}

} // namespace
} // namespace orvo::testing
