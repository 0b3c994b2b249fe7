// The "Reduce flashing" switch: how its stored text reads, that the flag and the store turn it on,
// and that the dragon's lightning comes at most 3 times a second at half its contrast when it is on
// and exactly as drawn when it is off.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../bosses/AllyBench.h"
#include "engine/platform/headless/Screenshot.h"
#include "engine/render/PixelProbe.h"
#include "game/battle/BattleStageFixture.h"
#include "engine/store/MemorySettingsStore.h"
#include "game/presentation/CalmEffects.h"

namespace orvo::testing {
namespace {

TEST(CalmEffectsReader, ReadsOnlyTheTextsTheGameWrites) {
    const struct {
        const char* text;
        std::optional<bool> read;
    } cases[] = {{"", false}, {"0", false}, {"1", true}, {"2", std::nullopt}, {"yes", std::nullopt},
                 {" 1", std::nullopt}, {"10", std::nullopt}, {"true", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        std::string error;
        EXPECT_EQ(CalmEffects::read(c.text, error), c.read);
        if (c.read) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(CalmEffects::kKey), std::string::npos) << error;
            EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;
        }
    }
}

class CalmDragon : public AllyBench {
protected:
    void SetUp() override {
        AllyBench::SetUp();
        CalmEffects::resetStatics();
        previousStore_ = SettingsStore::install(std::make_unique<MemorySettingsStore>());
    }
    void TearDown() override {
        SettingsStore::install(std::move(previousStore_));
        CalmEffects::resetStatics();
        AllyBench::TearDown();
    }

    // Frames from the breath to each of the three bursts, with the dragon's effects as it left them.
    std::vector<int> burstFrames(DragonAnimControler& dragon) {
        step();  // start
        dragon.dragonAtk1();
        std::vector<int> frames;
        for (int f = 1; f <= 4 * kFramesPerSecond && frames.size() < 3; ++f) {
            const int before = dragon.lightAtk->particleCount();
            step();
            if (dragon.lightAtk->particleCount() > before) frames.push_back(f);
        }
        return frames;
    }

    std::unique_ptr<SettingsStore> previousStore_;
};

TEST_F(CalmDragon, SwitchComesFromTheFlagOrTheStore) {
    const struct {
        const char* stored;
        bool flag;
        bool on;
    } cases[] = {{"", false, false}, {"0", false, false}, {"1", false, true},
                 {"", true, true},   {"0", true, true},   {"junk", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("stored '") + c.stored + "', flag " + (c.flag ? "on" : "off"));
        SettingsStore::current().setString(CalmEffects::kKey, c.stored);
        CalmEffects::setOnForThisRun(c.flag);
        EXPECT_EQ(CalmEffects::on(), c.on);
    }
    CalmEffects::setOnForThisRun(false);
    CalmEffects::store(true);
    EXPECT_EQ(SettingsStore::current().getString(CalmEffects::kKey), "1");
    EXPECT_TRUE(CalmEffects::on());
}

TEST_F(CalmDragon, OffTheLightningIsAsDrawn) {
    DragonAnimControler& dragon = addDragon();
    const Color drawn = Color::rgba(164, 241, 243);
    dragon.lightAtk->startColor = drawn;
    const std::vector<int> frames = burstFrames(dragon);
    ASSERT_EQ(frames.size(), 3u);
    // 0.2 s apart at 32 frames a second: 7 frames (the timer drops what passes the interval).
    EXPECT_EQ(frames[1] - frames[0], 7);
    EXPECT_EQ(frames[2] - frames[1], 7);
    EXPECT_EQ(dragon.lightAtk->startColor, drawn);
    EXPECT_FLOAT_EQ(dragon.lightInDragon->startColor.a, 1.f);
}

TEST_F(CalmDragon, OnTheLightningComesAtMostThreeTimesASecondAtHalfContrast) {
    CalmEffects::setOnForThisRun(true);
    DragonAnimControler& dragon = addDragon();
    dragon.lightAtk->startColor = Color::rgba(164, 241, 243);
    dragon.lightAtk->startColor2 = Color::rgba(255, 255, 255, 200);
    const std::vector<int> frames = burstFrames(dragon);
    ASSERT_EQ(frames.size(), 3u) << "the bursts still come, only slower";
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE((frames[i] - frames[i - 1]) * kDelta, 1.f / CalmEffects::kMaxFlashesPerSecond)
            << "bursts " << i - 1 << " and " << i;
    EXPECT_FLOAT_EQ(dragon.lightAtk->startColor.a, 0.5f);
    EXPECT_FLOAT_EQ(dragon.lightAtk->startColor2.a, 200.f / 255.f * 0.5f);
    EXPECT_FLOAT_EQ(dragon.lightInDragon->startColor.a, 0.5f);
    // The colour itself is kept: only how much it stands out is halved.
    EXPECT_FLOAT_EQ(dragon.lightAtk->startColor.g, 241.f / 255.f);
}

} // namespace
} // namespace orvo::testing

// ---- on the drawn battle ----

namespace orvo::testing {
namespace {

// Mean brightness (0 to 255, the mean of red, green and blue) of each frame of a lightning strike in
// the battle as the game draws it, 60 frames a second, from the dragon's breath to its end.
// (A whole-screen figure: the bolts cover a small part of the battle.)
using orvo::test::pixel;
using orvo::test::Rgb;

// Two frames 1/60 s apart may differ by at most this much in the mean brightness (of 255) the
// lightning adds; drawn as the scene has it, the strike's steps reach about 0.048.
constexpr double kCalmedFrameStepBound = 0.042;

class CalmBattle : public BattleStage {
protected:
    void SetUp() override {
        BattleStage::SetUp();
        CalmEffects::resetStatics();
    }
    void TearDown() override {
        CalmEffects::resetStatics();
        BattleStage::TearDown();
    }

    static double meanBrightness(SDL_Surface* s) {
        double sum = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                const Rgb p = pixel(s, x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return sum / (static_cast<double>(s->w) * s->h);
    }

    // The battle's frames with the strike (or, without breath, the same frames without it).
    std::vector<double> frames(bool calm, bool breath) {
        CalmEffects::setOnForThisRun(calm);
        savePlayer(HeroJob::Knight);
        Scene& scene = load();
        seconds(1.f);
        EXPECT_TRUE(DragonAnimControler::me) << "the battle has its dragon";
        if (!DragonAnimControler::me) return {};
        if (breath) DragonAnimControler::me->dragonAtk1();
        std::vector<double> frames;
        for (int f = 0; f < 200; ++f) {  // the bursts come 2 to 2.7 s after the breath
            FrameLoop::step(1.f / 60.f);
            const SurfacePtr s = renderSceneToSurface(scene, 480, 270);
            EXPECT_TRUE(s);
            if (!s) return {};
            frames.push_back(meanBrightness(s.get()));
        }
        return frames;
    }

    // What the strike adds to each frame: the battle's own movement taken away.
    std::vector<double> strike(bool calm) {
        const std::vector<double> with = frames(calm, true);
        restart();
        const std::vector<double> without = frames(calm, false);
        restart();
        std::vector<double> added;
        for (std::size_t i = 0; i < with.size() && i < without.size(); ++i) added.push_back(with[i] - without[i]);
        return added;
    }
    void restart() {
        TearDown();
        SetUp();
    }

    static double largestStep(const std::vector<double>& frames) {
        double largest = 0;
        for (std::size_t i = 1; i < frames.size(); ++i) largest = std::max(largest, std::abs(frames[i] - frames[i - 1]));
        return largest;
    }
    static double spread(const std::vector<double>& frames) {
        const auto [low, high] = std::minmax_element(frames.begin(), frames.end());
        return *high - *low;
    }
};

TEST_F(CalmBattle, CalmedLightningChangesTheScreensBrightnessGently) {
    const std::vector<double> drawn = strike(false);
    const std::vector<double> calmed = strike(true);
    ASSERT_FALSE(drawn.empty());
    ASSERT_FALSE(calmed.empty());
    std::printf("lightning's share of the mean brightness (0-255): drawn largest frame step %.3f spread %.3f; "
                "calmed largest frame step %.3f spread %.3f\n",
                largestStep(drawn), spread(drawn), largestStep(calmed), spread(calmed));
    EXPECT_GT(spread(drawn), 0.0) << "the strike shows on the drawn frames";
    EXPECT_LE(largestStep(calmed), kCalmedFrameStepBound);
    EXPECT_LE(largestStep(calmed), largestStep(drawn));
}

} // namespace
} // namespace orvo::testing
