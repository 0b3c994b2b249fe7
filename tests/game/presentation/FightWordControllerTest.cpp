/*
 * Pops battle words and numbers through FightWordController and checks their animator state, text,
 * colour and position in the loaded scene. Playing a word moves its animator out of "hidden",
 * lifts it over one of the fighters, and lets it fall back to "hidden" as time runs. The tests
 * therefore load a scene, trigger a word, and advance it by frames or seconds before measuring.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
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
    // World position, so that a word and a fighter under different parents can be compared
    // directly.
    Vec3 where(const char* word) const { return object(std::string("world/words/") + word).worldPosition(); }
    // Whether x lies within the width of the figure of that side (a look of the hero, a boss).
    bool overFigure(float x, LOGType side) const {
        const char* figure = side == LOGType::hero ? "world/heroes/Knight_Hero01" : "world/bosses/BOSS01";
        const float centre = object(figure).worldPosition().x;
        // The position is the middle of the figure, so half its width reaches to either edge.
        return std::abs(x - centre) < at<SpriteRenderer>(figure).size.x / 2.f;
    }
    bool aboveHead(float y, LOGType side) const {
        const char* figure = side == LOGType::hero ? "world/heroes/Knight_Hero01" : "world/bosses/BOSS01";
        // The top of the figure is its centre plus half its height, with y growing upwards.
        return y > object(figure).worldPosition().y + at<SpriteRenderer>(figure).size.y / 2.f;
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
        // Each word is checked in each case, so one that started along with another would be
        // caught. The value 3 names no word and leaves them hidden.
        for (const char* w : {"miss", "cri", "thump"})
            EXPECT_EQ(state(w), c.shown && std::string(c.shown) == w ? "action" : "hidden") << w;
        const bool critical = c.word == WordAnim::cri;
        EXPECT_EQ(at<ParticleSystem>("world/words/criParticle").isPlaying(), critical);
        // The critical sound comes from playing the word itself; nothing here asks the sound
        // controller for it.
        EXPECT_EQ(at<AudioSource>("audio/cri").oneShotsPlaying(), critical ? 1 : 0);
    }
}

TEST_F(FightWords, NumbersShowTheirSignAndValueAndFloatAway) {
    load();
    FightWordController::playHpUpWord(125);
    FightWordController::playBossDownHpWord(40);

    EXPECT_EQ(at<TextMesh>("world/words/hpUp").text, "+125");
    // The damage is passed as a positive 40, and the minus sign is added for display.
    EXPECT_EQ(at<TextMesh>("world/words/bossHpDown").text, "-40");
    // Numbers play a state called "word", whereas miss, cri and thump play "action".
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
    // Exactly zero: the hidden state must leave the text fully transparent, not merely faint.
    EXPECT_EQ(at<TextMesh>("world/words/miss").color.a, 0.f);
}

TEST_F(FightWords, EachWordFloatsOverTheFighterItConcernsAboveItsHead) {
    const struct {
        WordAnim word;
        const char* name;
        // When false, the call without a side is used and the word picks its own fighter: miss and
        // thump go over the hero, cri over the boss.
        bool sideGiven;
        LOGType over;
    } cases[] = {
        {WordAnim::miss, "miss", false, LOGType::hero},  {WordAnim::thump, "thump", false, LOGType::hero},
        {WordAnim::cri, "cri", false, LOGType::boss},    {WordAnim::miss, "miss", true, LOGType::boss},
        {WordAnim::thump, "thump", true, LOGType::boss}, {WordAnim::cri, "cri", true, LOGType::hero},
        {WordAnim::miss, "miss", true, LOGType::hero},   {WordAnim::cri, "cri", true, LOGType::boss},
    };
    for (const auto& c : cases) {
        load();
        // Read before the word is played, because the animation changes its height.
        const float laidOutHeight = where(c.name).y;
        if (c.sideGiven)
            FightWordController::playWordAnim(c.word, c.over);
        else
            FightWordController::playWordAnim(c.word);
        step();
        const LOGType other = c.over == LOGType::hero ? LOGType::boss : LOGType::hero;
        const std::string label = std::string(c.name) + (c.over == LOGType::hero ? " over the hero" : " over the boss");
        EXPECT_TRUE(overFigure(where(c.name).x, c.over)) << label << ", x " << where(c.name).x;
        // Being over one figure doesn't rule out being over the other, so both are checked.
        EXPECT_FALSE(overFigure(where(c.name).x, other)) << label;
        // One frame of the rise has already run, so the height may be slightly off the laid out
        // one.
        EXPECT_NEAR(where(c.name).y, laidOutHeight, 10.f) << label;
        EXPECT_TRUE(aboveHead(where(c.name).y, c.over)) << label;
        if (c.word == WordAnim::cri) {
            EXPECT_TRUE(overFigure(where("criParticle").x, c.over)) << label << ": the burst goes with the word";
        }
    }
}

TEST_F(FightWords, AWordPoppedAgainMidFlightStartsFromItsOwnHeightOverTheNewFighter) {
    load();
    const float laidOutHeight = where("miss").y;
    FightWordController::playWordAnim(WordAnim::miss, LOGType::boss);
    seconds(0.5f);
    // The word must be more than 20 above its place here. Otherwise the check within 10 below
    // would also pass if the second pop had started from the lifted height.
    ASSERT_GT(where("miss").y, laidOutHeight + 20.f) << "the pop lifts the word";

    FightWordController::playWordAnim(WordAnim::miss, LOGType::hero);
    step();
    EXPECT_TRUE(overFigure(where("miss").x, LOGType::hero));
    EXPECT_NEAR(where("miss").y, laidOutHeight, 10.f);
    seconds(1.5f);
    EXPECT_EQ(state("miss"), "hidden");
    // After the interrupted flight the word rests at its laid out height again, so repeated pops
    // don't add up to a drift.
    EXPECT_NEAR(where("miss").y, laidOutHeight, 0.01f);
}

} // namespace
} // namespace orvo::testing
