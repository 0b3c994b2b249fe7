#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/TextMesh.h"
#include "game/battle/BattleStageFixture.h"
#include "game/presentation/FightWordController.h"

namespace orvo::testing {
namespace {

class FightWords : public BattleStage {
protected:
    const std::string& state(const char* word) const {
        return at<Animator>(std::string("world/words/") + word).currentStateName();
    }
};

TEST_F(FightWords, EachWordPlaysOnlyItsOwnActionAndCriticalAddsItsParticleAndOneSound) {
    const struct {
        WordAnim word;
        const char* shown;  // nullptr: none
    } cases[] = {{WordAnim::miss, "miss"},
                 {WordAnim::cri, "cri"},
                 {WordAnim::thump, "thump"},
                 {static_cast<WordAnim>(3), nullptr}};
    for (const auto& c : cases) {
        load();
        FightWordController::playWordAnim(c.word);
        for (const char* w : {"miss", "cri", "thump"})
            EXPECT_EQ(state(w), c.shown && std::string(c.shown) == w ? "action" : "hidden") << w;
        const bool critical = c.word == WordAnim::cri;
        EXPECT_EQ(at<ParticleSystem>("world/words/criParticle").isPlaying(), critical);
        EXPECT_EQ(at<AudioSource>("audio/cri").oneShotsPlaying(), critical ? 1 : 0);
    }
}

TEST_F(FightWords, NumbersShowTheirSignAndValueAndFloatAway) {
    load();
    FightWordController::playHpUpWord(125);
    FightWordController::playBossDownHpWord(40);

    EXPECT_EQ(at<TextMesh>("world/words/hpUp").text, "+125");
    EXPECT_EQ(at<TextMesh>("world/words/bossHpDown").text, "-40");
    EXPECT_EQ(state("hpUp"), "word");
    EXPECT_EQ(state("bossHpDown"), "word");

    seconds(2.f);
    EXPECT_EQ(state("hpUp"), "hidden");
    EXPECT_EQ(state("bossHpDown"), "hidden");
}

TEST_F(FightWords, AWordReturnsToHiddenAndShowsNothingThere) {
    load();
    FightWordController::playWordAnim(WordAnim::miss);
    step();
    EXPECT_GT(at<TextMesh>("world/words/miss").color.a, 0.5f);
    seconds(1.5f);
    EXPECT_EQ(state("miss"), "hidden");
    EXPECT_EQ(at<TextMesh>("world/words/miss").color.a, 0.f);
}

} // namespace
} // namespace orvo::testing
