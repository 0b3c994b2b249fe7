// The fight's pulses: which moments give one, that the player's switch and --no-vibration silence
// them, and that a battle with a device feeling them logs exactly what a battle without one does.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/SettingsStore.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/Vibration.h"
#include "game/combat/RoleAttribute.h"

namespace orvo::testing {
namespace {

using Pulse = RecordedHaptics::Pulse;

// Keeps each pulse with the log line that came just before it.
class PulseWitness : public Haptics {
public:
    // The line is held as a copy, because the string it came from is overwritten by the next log
    // line.
    struct Felt {
        Pulse pulse;
        std::string lineBefore;
    };
    explicit PulseWitness(const std::string* lastLine) : lastLine_(lastLine) {}
    // Reads the shared string at the moment of the pulse, so the pairing holds only if the log
    // sink has stored its line before the game sends the pulse.
    void pulse(float strength, int ms) override { felt.push_back({{strength, ms}, *lastLine_}); }
    std::vector<Felt> felt;

private:
    // Not owned: the string must outlive the installed device.
    const std::string* lastLine_;
};

// Exact float comparison is enough here, since a strength that is passed on unclamped arrives with
// the very value of its constant.
bool same(const Pulse& p, Vibration::Pulse kind) { return p.strength == kind.strength && p.ms == kind.ms; }

// Tests the haptics calls without a battle: settings live in a memory store and pulses end in a
// recorder, both installed globally and taken out again in TearDown.
class HapticsDevice : public ::testing::Test {
protected:
    void SetUp() override {
        previousStore_ = SettingsStore::install(std::make_unique<MemorySettingsStore>());
        auto device = std::make_unique<RecordedHaptics>();
        // The raw pointer is taken before the move hands the device over; it is good only while
        // that device stays installed.
        recorded_ = device.get();
        Haptics::install(std::move(device));
    }
    void TearDown() override {
        Haptics::install(nullptr);
        // The send test switches the engine off, and this global switch would otherwise carry over
        // into later tests.
        Haptics::setEnabled(true);
        Vibration::resetStatics();
        SettingsStore::install(std::move(previousStore_));
    }
    RecordedHaptics* recorded_ = nullptr;

private:
    std::unique_ptr<SettingsStore> previousStore_;
};

TEST_F(HapticsDevice, SendClampsWhatItPassesOnAndDropsWhatCannotBeFelt) {
    Haptics::send(0.5f, 100);
    Haptics::send(3.f, 50000);
    Haptics::send(0.2f, -4);
    Haptics::send(0.f, 100);
    // NaN compares false with everything, so a plain "not above zero" test has to be written to
    // catch it.
    Haptics::send(std::numeric_limits<float>::quiet_NaN(), 100);
    Haptics::send(-1.f, 100);
    // Three of the six calls get through: 3.0 is cut to 1.0, 50000 ms to kMaxMs, and -4 ms is
    // raised to 1 ms. A strength of zero, below zero or NaN drops the pulse altogether.
    EXPECT_EQ(recorded_->pulses, (std::vector<Pulse>{{0.5f, 100}, {1.f, Haptics::kMaxMs}, {0.2f, 1}}));

    Haptics::setEnabled(false);
    Haptics::send(1.f, 100);
    EXPECT_EQ(recorded_->pulses.size(), 3u) << "the engine's own switch silences every pulse";
    Haptics::setEnabled(true);
    Haptics::install(nullptr);
    Haptics::send(1.f, 100);  // no device: nothing to reach, and no crash
}

TEST_F(HapticsDevice, TheStoredSwitchReadsOnUnlessItSaysZero) {
    struct Case {
        const char* stored;
        bool on;
    };
    // The match is on the exact text "0", not on a number or a truth word: "01" and "yes" both
    // read as on.
    for (const Case& c : {Case{"", true}, Case{"1", true}, Case{"0", false}, Case{"yes", true}, Case{"01", true}}) {
        SettingsStore::current().setString(Vibration::kKey, c.stored);
        EXPECT_EQ(Vibration::storedOn(), c.on) << "stored '" << c.stored << "'";
    }
    Vibration::store(false);
    EXPECT_EQ(SettingsStore::current().getString(Vibration::kKey), "0");
    Vibration::store(true);
    EXPECT_EQ(SettingsStore::current().getString(Vibration::kKey), "1");
}

TEST_F(HapticsDevice, AStoredValueTheGameNeverWritesIsNamedInTheLogOnce) {
    std::vector<std::string> warnings;
    auto previous = Debug::setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    SettingsStore::current().setString(Vibration::kKey, "maybe");
    Vibration::storedOn();
    Vibration::storedOn();
    // The sink refers to the local list, so it is taken out before the ASSERT below, which can
    // leave the test early.
    Debug::setSink(std::move(previous));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("orvo.vibration"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("maybe"), std::string::npos) << warnings[0];
}

TEST_F(HapticsDevice, OnlyABlowOfMoreThanATenthOfTheHerosLifeIsHeavy) {
    struct Case {
        float before, after, maxLife;
        bool felt;
    };
    const Case cases[] = {
        {1000.f, 900.f, 1000.f, false},  // exactly a tenth
        {1000.f, 899.f, 1000.f, true},
        {300.f, 250.f, 1000.f, false},   // a small life left does not make a blow heavy
        {120.f, -40.f, 1000.f, true},    // the killing blow
        {10.f, 0.f, 0.f, false},         // no record yet
        {500.f, 600.f, 1000.f, false},   // a heal
    };
    for (const Case& c : cases) {
        recorded_->pulses.clear();
        RoleAttribute after;
        after.lifeValue = c.after;
        after.maxLifeValue = c.maxLife;
        // The loss is measured against maximum life, not the life left: 300 to 250 loses 50, under
        // the limit of 100 for a maximum of 1000, while 120 to -40 loses 160 and is felt.
        Vibration::blowOnHero(c.before, after);
        EXPECT_EQ(recorded_->pulses.size(), c.felt ? 1u : 0u) << c.before << " -> " << c.after << " of " << c.maxLife;
        if (c.felt) {
            EXPECT_TRUE(same(recorded_->pulses[0], Vibration::kHeavyBlow));
        }
    }
}

TEST_F(HapticsDevice, TheSwitchAndTheRunsFlagEachSilenceEveryMoment) {
    struct Case {
        const char* stored;
        bool flagOff;
        bool felt;
    };
    // Either switch is enough to silence: in the last row the flag wins over a stored "1". With
    // both on, the three calls below give one pulse each.
    for (const Case& c : {Case{"", false, true}, Case{"0", false, false}, Case{"1", true, false}}) {
        recorded_->pulses.clear();
        SettingsStore::current().setString(Vibration::kKey, c.stored);
        Vibration::setTurnedOffForThisRun(c.flagOff);
        Vibration::critical();
        Vibration::finisher();
        Vibration::chestOpening();
        EXPECT_EQ(recorded_->pulses.size(), c.felt ? 3u : 0u) << "stored '" << c.stored << "', flag " << c.flagOff;
    }
}

// At 1/60 s a frame this is 600 s of play, run in full whatever becomes of the fight.
constexpr int kFrames = 36000;

// The scripted battle of the log's regression anchor, with a device that feels the pulses.
class VibratingBattle : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        // Installed after the base SetUp, so lines logged during that set-up are not part of the
        // hash.
        previousSink_ = Debug::setSink([this](LogLevel level, std::string_view line) {
            lastLine_ = line;
            // FNV-1a over each line with its level, as the log's regression anchor takes it.
            mix(static_cast<unsigned char>('0' + static_cast<int>(level)));
            for (unsigned char c : line) mix(c);
            // The line end keeps boundaries in the hash: without it, "a" at level 0 followed by
            // "b" at level 1 would feed the same bytes as the single line "a1b" at level 0.
            mix('\n');
        });
        auto device = std::make_unique<PulseWitness>(&lastLine_);
        witness_ = device.get();
        Haptics::install(std::move(device));
    }
    void TearDown() override {
        Haptics::install(nullptr);
        Vibration::resetStatics();
        // The sink captures this fixture, so it must be gone before the fixture is destroyed.
        Debug::setSink(std::move(previousSink_));
        BattleStage::TearDown();
    }

    void play() {
        // Seeding comes before everything else in the run, so that each draw, and with it the log
        // hash, repeats from run to run.
        Random::seedRun(1);
        DataController::initAllData();
        DataController::setSaveNowHeroJob(HeroJob::Knight);
        const std::vector<ScriptedInput> script = autoplayScript();
        load(false);
        HeadlessRunner runner(1.f / 60.f);
        std::size_t next = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            // Inputs go in before the step of their frame. The script must be in ascending frame
            // order: an entry whose frame has already passed would never match and would hold up
            // all those after it.
            for (; next < script.size() && script[next].frame == frame; ++next) {
                if (script[next].action == "down") runner.pointerDown(script[next].at);
                else if (script[next].action == "up") runner.pointerUp(script[next].at);
            }
            runner.step();
        }
    }

    PulseWitness* witness_ = nullptr;
    std::string lastLine_;
    std::uint64_t logHash_ = 14695981039346656037ull;

    // XOR first, then multiply, which is the 1a order; the unsigned product wraps modulo 2^64, as
    // the hash intends.
    void mix(unsigned char c) { logHash_ = (logHash_ ^ c) * 1099511628211ull; }

private:
    Debug::Sink previousSink_;
};

TEST_F(VibratingBattle, EachPulseFollowsTheMomentItStandsFor) {
    play();
    const std::vector<PulseWitness::Felt>& felt = witness_->felt;
    ASSERT_FALSE(felt.empty());
    int heavy = 0, critical = 0;
    for (const PulseWitness::Felt& f : felt) {
        if (same(f.pulse, Vibration::kHeavyBlow)) {
            ++heavy;
            // A heavy blow must come straight after the line that reports lost life; any line
            // logged between the two would fail this.
            EXPECT_NE(f.lineBefore.find("HP -"), std::string::npos) << "a heavy blow after: " << f.lineBefore;
        } else if (same(f.pulse, Vibration::kCritical)) {
            ++critical;
        } else {
            EXPECT_TRUE(same(f.pulse, Vibration::kFinisher) || same(f.pulse, Vibration::kChestOpening))
                << f.pulse.strength << " " << f.pulse.ms;
        }
    }
    // Without these counts the loop would pass even if no heavy blow or critical ever came.
    EXPECT_GT(heavy, 0);
    EXPECT_GT(critical, 0);
    // The anchor's figure: feeling the pulses leaves the fight and its log as they were.
    EXPECT_EQ(logHash_, 17118289950204187075ull);
}

TEST_F(VibratingBattle, TheStoredSwitchOffSilencesTheWholeBattle) {
    Random::seedRun(1);
    DataController::initAllData();
    // Stored before play(), which calls initAllData again, so the silence also depends on that
    // call leaving the switch as it is.
    SettingsStore::current().setString(Vibration::kKey, "0");
    play();
    EXPECT_TRUE(witness_->felt.empty()) << witness_->felt.size() << " pulses";
}

TEST_F(VibratingBattle, TheRunsFlagSilencesTheWholeBattle) {
    Vibration::setTurnedOffForThisRun(true);
    play();
    // An empty list means something because the same seed and script do give pulses when nothing
    // is switched off.
    EXPECT_TRUE(witness_->felt.empty()) << witness_->felt.size() << " pulses";
}

} // namespace
} // namespace orvo::testing
