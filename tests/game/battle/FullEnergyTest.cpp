/*
 * Tests the finisher on a small scene of its own instead of the whole battle. A press of the
 * energy button gathers energy until the hero's energy is full, then arms the finisher and starts
 * a marker sweeping along a bar. A press at least a second later turns the marker's position into
 * a heal or a blow. The fixture holds the armed flag and the timer that the battle would hold, and
 * must advance them after each scene frame. Blows are recorded instead of dealt, so their raw size
 * can be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TextMesh.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/UIController.h"
#include "game/combat/RoleTemplate.h"
#include "support/IdleFighter.h"

namespace orvo::testing {
namespace {

using FRE = FullEnergyReleaseEffective;

// The release bar, the hero's two bars, the two floating numbers, the six finisher particles and
// the finisher's sound sources.
const char* const kFinisherScene = R"({
  "format": 1,
  "scene": "finisher",
  "objects": [
    {"name": "hud", "components": {"Canvas": {}}, "children": [
      {"name": "heroLife", "components": {"RectTransform": {}, "Image": {}}},
      {"name": "heroEnergy", "components": {"RectTransform": {}, "Image": {}}},
      {"name": "finisherBar", "components": {"RectTransform": {"sizeDelta": [900, 96]},
                                             "Scrollbar": {"interactable": false, "size": 0.05}}}
    ]},
    {"name": "words", "children": [
      {"name": "hpUp", "components": {"TextMesh": {}}},
      {"name": "bossHpDown", "components": {"TextMesh": {}}}
    ]},
    {"name": "effects", "children": [
      {"name": "hpmin", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}},
      {"name": "hpmid", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}},
      {"name": "hpmax", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}},
      {"name": "atkmin", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}},
      {"name": "atkmid", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}},
      {"name": "atkmax", "components": {"ParticleSystem": {"playOnAwake": false, "looping": false}}}
    ]},
    {"name": "audio", "children": [
      {"name": "fullEnergy", "components": {"AudioSource": {"clip": "sfx/fullEnergy"}}},
      {"name": "energyAtk1", "components": {"AudioSource": {"clip": "sfx/energyAtk1"}}},
      {"name": "energyAtk2", "components": {"AudioSource": {"clip": "sfx/energyAtk2"}}},
      {"name": "energyAtk3", "components": {"AudioSource": {"clip": "sfx/energyAtk3"}}},
      {"name": "energyHpUp1", "components": {"AudioSource": {"clip": "sfx/energyHpUp1"}}},
      {"name": "energyHpUp2", "components": {"AudioSource": {"clip": "sfx/energyHpUp2"}}},
      {"name": "energyHpUp3", "components": {"AudioSource": {"clip": "sfx/energyHpUp3"}}}
    ]},
    {"name": "battle", "components": {
      "UIController": {"heroLifeBar": "hud/heroLife", "heroEnergyBar": "hud/heroEnergy"},
      "FullEnergy": {"scrobarObj": "hud/finisherBar", "bar": "hud/finisherBar"},
      "FightWordController": {"txtm": "words/hpUp", "bosstxtm": "words/bossHpDown"},
      "FightSoundController": {
        "fullEnergy": "audio/fullEnergy",
        "energyAtk1": "audio/energyAtk1", "energyAtk2": "audio/energyAtk2", "energyAtk3": "audio/energyAtk3",
        "energyHpUp1": "audio/energyHpUp1", "energyHpUp2": "audio/energyHpUp2", "energyHpUp3": "audio/energyHpUp3"
      },
      "SkillParticleController": {
        "hpmin": "effects/hpmin", "hpmid": "effects/hpmid", "hpmax": "effects/hpmax",
        "atkmin": "effects/atkmin", "atkmid": "effects/atkmid", "atkmax": "effects/atkmax"
      }
    }}
  ]
})";

// A fighter that only keeps its record and counts what the energy button asks of it.
class ProbeFighter : public test::IdleFighter {
public:
    // The press is only counted and the energy stays as it was, so each test decides by itself
    // whether the hero is below the ceiling or at it.
    int energyPresses = 0;

    void increaseEnergyBtn() override { ++energyPresses; }
};

class Finisher : public ::testing::Test {
protected:
    // 1/32 s frames sum exactly, so 32 of them are one second.
    static constexpr float kDelta = 1.f / 32.f;
    // 16 frames of 1/32 s make 0.5 s, half of the timer's one second.
    static constexpr int kFramesHalfSecond = 16;

    void SetUp() override {
        Time::reset();
        // The finisher's state and the chest flag are static and outlive a scene, so they are
        // cleared before and after each test. Otherwise one test could start with the sweep or the
        // flag of another.
        FullEnergy::resetStatics();
        UIController::isShowNextRankInfo = false;
        scene_ = &SceneManager::loadSceneFromText("finisher", kFinisherScene);
        GameObject& fighters = scene_->createObject("fighters");
        hero = &fighters.addComponent<ProbeFighter>();
        boss = &fighters.addComponent<ProbeFighter>();
        hero->attr.setMaxLifeValue(1000).setLifeValue(500).setMaxEnergyValue(100);
        boss->attr.setMaxLifeValue(2000).setLifeValue(2000);
        // One frame runs before the test body, so the components have started by the time a test
        // looks at them.
        FrameLoop::step(kDelta);
    }
    void TearDown() override {
        SceneManager::unloadAll();
        FullEnergy::resetStatics();
        UIController::isShowNextRankInfo = false;
    }

    FinisherFight fight(HeroJob job) {
        // The last member takes the place of the boss being hit: it notes the damage and leaves
        // the boss's life alone. It captures the fixture, so the fight must not outlive the test.
        return {job, hero, boss, [this](std::int32_t damageIn) { blows.push_back(damageIn); }};
    }
    // One press of the energy button; the outcome handler is the finisher's own, as in the battle.
    void press(HeroJob job = HeroJob::Knight) {
        const FinisherFight f = fight(job);
        // The handler holds the local fight by reference, which works because it is called before
        // this function returns. The armed flag and the timer are changed in place and carry the
        // state from one press to the next.
        FullEnergyFinisher::energyBtn(f, armed, window, [&f](FRE rs) { FullEnergyFinisher::energyFullFinalAction(f, rs); });
    }
    // Frames as the battle runs them: the scene, then the battle's per-frame window step.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            FrameLoop::step(kDelta);
            // The timer moves only here, so a test that stepped the scene alone would never reach
            // the moment when a press releases.
            FullEnergyFinisher::fullEnergyAction(armed, window);
        }
    }

    // The path must name an object that has this component, because neither lookup is checked for
    // null.
    template <class T> T& at(const std::string& path) const { return *scene_->find(path)->getComponent<T>(); }
    float fill(const char* bar) const { return at<Image>(std::string("hud/") + bar).fillAmount; }
    bool barShown() const { return scene_->find("hud/finisherBar")->activeSelf(); }
    Scrollbar& marker() const { return at<Scrollbar>("hud/finisherBar"); }
    const std::string& word(const char* which) const { return at<TextMesh>(std::string("words/") + which).text; }

    // Both fighters are components of the loaded scene and end with it; the fixture does not own
    // them.
    ProbeFighter* hero = nullptr;
    ProbeFighter* boss = nullptr;
    std::vector<std::int32_t> blows;
    bool armed = false;
    VsTimer window{1.f};

private:
    Scene* scene_ = nullptr;
};

TEST_F(Finisher, MarkerPositionsPickTheirOutcome) {
    // The rows sit on and just below the borders. A border belongs to the band above it: 0.29 is
    // still the middle heal and 0.3 already the weakest one. The strongest heal lies at the left
    // end and the strongest blow just right of the middle, from 0.5 up to 0.6. A position below 0
    // matches no band and falls through to the weakest blow.
    const struct {
        float position;
        FRE outcome;
    } cases[] = {{0.f, FRE::MaxUpHp},   {0.05f, FRE::MaxUpHp}, {0.1f, FRE::MidUpHp},  {0.29f, FRE::MidUpHp},
                 {0.3f, FRE::minUpHp},  {0.45f, FRE::minUpHp}, {0.5f, FRE::MaxAtk},   {0.59f, FRE::MaxAtk},
                 {0.6f, FRE::MidAtk},   {0.79f, FRE::MidAtk},  {0.8f, FRE::minAtk},   {1.f, FRE::minAtk},
                 {-0.01f, FRE::minAtk}};
    for (const auto& c : cases) EXPECT_EQ(FullEnergy::getResult(c.position), c.outcome) << c.position;
}

TEST_F(Finisher, CreationHidesTheBarAndTheMarkerSweepsBothWaysOnlyWhileStarted) {
    EXPECT_FALSE(barShown());
    // The marker must not move before the start, although ten frames have passed.
    frames(10);
    EXPECT_EQ(marker().value(), 0.f);

    FullEnergy::startFullEnergyAtcion();
    EXPECT_TRUE(barShown());
    // One step per 0.05 s; the first turns the fresh marker upward from 0, the top turn is a step
    // of its own, neither redraws.
    std::vector<float> seen;
    // A full sweep up and down takes 22 steps: ten up, ten down and one for each turn. At 0.05 s a
    // step that is 1.1 s. The 24 steps therefore also cover the second turn at 0 and the first
    // move after it.
    for (int step = 0; step < 24; ++step) {
        FrameLoop::step(0.05f);
        seen.push_back(marker().value());
    }
    const std::vector<float> expected = {0.f,   0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.f, 1.f,
                                         0.9f,  0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.f,  0.f, 0.1f};
    ASSERT_EQ(seen.size(), expected.size());
    // Adding 0.1 again and again gathers rounding errors, so the positions are compared within a
    // tolerance.
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "step " << i;

    FullEnergy::stopAction();
    const float stoppedAt = marker().value();
    // Twenty frames are 0.625 s, time for about twelve steps if the sweep were still running.
    frames(20);
    EXPECT_EQ(marker().value(), stoppedAt);
    EXPECT_TRUE(barShown()) << "stopping alone leaves the bar up";
}

TEST_F(Finisher, EachOutcomeHealsOrStrikesByTheJobsNumbersWithItsWordParticleAndSounds) {
    // The order must match the outcome enum, because the outcome's number is used as the index
    // both for the trace and for the particle expected to run.
    const char* particles[] = {"hpmin", "hpmid", "hpmax", "atkmin", "atkmid", "atkmax"};
    // Heals are shares of the maximum life of 1000: 5, 10 and 25 percent for the Knight, 4, 8 and
    // 20 percent for the Fighter. The blow and the number shown over the boss differ, for example
    // 111 and -100, so each has its own column. Sounds add up with strength: the weakest outcome
    // plays one and the strongest plays three.
    const struct {
        HeroJob job;
        FRE outcome;
        float lifeAfter;       // from 500 of 1000
        const char* hpWord;    // "" when the outcome strikes
        std::int32_t blow;     // 0 when it heals; boss of 2000 life, hero energy 100
        const char* bossWord;
        std::vector<const char*> sounds;
    } cases[] = {
        {HeroJob::Knight, FRE::minUpHp, 550, "+50", 0, "", {"energyHpUp1"}},
        {HeroJob::Knight, FRE::MidUpHp, 600, "+100", 0, "", {"energyHpUp1", "energyHpUp2"}},
        {HeroJob::Knight, FRE::MaxUpHp, 750, "+250", 0, "", {"energyHpUp1", "energyHpUp2", "energyHpUp3"}},
        {HeroJob::Knight, FRE::minAtk, 500, "", 52, "-47", {"energyAtk1"}},
        {HeroJob::Knight, FRE::MidAtk, 500, "", 71, "-66", {"energyAtk1", "energyAtk2"}},
        {HeroJob::Knight, FRE::MaxAtk, 500, "", 111, "-100", {"energyAtk1", "energyAtk2", "energyAtk3"}},
        {HeroJob::Fighter, FRE::minUpHp, 540, "+40", 0, "", {"energyHpUp1"}},
        {HeroJob::Fighter, FRE::MidUpHp, 580, "+80", 0, "", {"energyHpUp1", "energyHpUp2"}},
        {HeroJob::Fighter, FRE::MaxUpHp, 700, "+200", 0, "", {"energyHpUp1", "energyHpUp2", "energyHpUp3"}},
        {HeroJob::Fighter, FRE::minAtk, 500, "", 50, "-44", {"energyAtk1"}},
        {HeroJob::Fighter, FRE::MidAtk, 500, "", 66, "-62", {"energyAtk1", "energyAtk2"}},
        {HeroJob::Fighter, FRE::MaxAtk, 500, "", 100, "-90", {"energyAtk1", "energyAtk2", "energyAtk3"}},
    };
    const char* allSounds[] = {"energyHpUp1", "energyHpUp2", "energyHpUp3", "energyAtk1", "energyAtk2", "energyAtk3"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.job == HeroJob::Knight ? "Knight " : "Fighter ") + particles[static_cast<int>(c.outcome)]);
        // The cases share one scene, so life, words, particles and sounds are all put back first.
        // A word or sound left from the case before could otherwise pass for this one's result.
        hero->attr.setLifeValue(500);
        blows.clear();
        at<TextMesh>("words/hpUp").text.clear();
        at<TextMesh>("words/bossHpDown").text.clear();
        // A value that no heal in the table produces. If it is still there afterwards, the bar was
        // not redrawn, which is what a strike must show.
        at<Image>("hud/heroLife").fillAmount = 0.25f;
        for (const char* p : particles) {
            at<ParticleSystem>(std::string("effects/") + p).stop();
            at<ParticleSystem>(std::string("effects/") + p).clear();
        }
        for (const char* s : allSounds) at<AudioSource>(std::string("audio/") + s).stop();

        FullEnergyFinisher::energyFullFinalAction(fight(c.job), c.outcome);

        EXPECT_EQ(hero->attr.lifeValue, c.lifeAfter);
        // A heal to 550 of 1000 gives 0.55, while a strike must leave the 0.25 set above.
        EXPECT_EQ(fill("heroLife"), c.blow ? 0.25f : c.lifeAfter / 1000.f) << "a heal redraws the life bar";
        EXPECT_EQ(word("hpUp"), c.hpWord);
        EXPECT_EQ(blows, c.blow ? std::vector<std::int32_t>{c.blow} : std::vector<std::int32_t>{});
        EXPECT_EQ(word("bossHpDown"), c.bossWord);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(at<ParticleSystem>(std::string("effects/") + particles[i]).isEmitting(), i == static_cast<int>(c.outcome))
                << particles[i];
        for (const char* s : allSounds) {
            const bool expected = std::find_if(c.sounds.begin(), c.sounds.end(),
                                               [&](const char* e) { return std::string(e) == s; }) != c.sounds.end();
            EXPECT_EQ(at<AudioSource>(std::string("audio/") + s).isPlaying(), expected) << s;
        }
    }
}

TEST_F(Finisher, HealsStopAtTheCeilingButTheWordShowsTheWholeHeal) {
    hero->attr.setLifeValue(990);
    // 990 + 200 would be 1190. The life is cut to 1000, but the word keeps the full 200.
    FullEnergyFinisher::energyFullFinalAction(fight(HeroJob::Fighter), FRE::MaxUpHp);
    EXPECT_EQ(hero->attr.lifeValue, 1000.f);
    EXPECT_EQ(fill("heroLife"), 1.f);
    EXPECT_EQ(word("hpUp"), "+200");
}

TEST_F(Finisher, BlowSizes) {
    // The first row fits 100 * 2000 / (180 * 10) = 111.1, cut to 111. A result below 1 is raised
    // to 1, even for an enemy with no life at all. The last row would be far beyond a 32-bit
    // integer and is held at its largest value.
    const struct {
        float energy, cofficient, enemyMaxLife;
        std::int32_t size;
    } cases[] = {{100, 180, 2000, 111}, {100, 200, 2000, 100}, {100, 180, 10, 1}, {100, 450, 10, 1},
                 {100, 420, 0, 1},      {250, 380, 123456, 8122}, {100, 180, 3e12f, 2147483647}};
    for (const auto& c : cases)
        EXPECT_EQ(FullEnergyFinisher::calculateFullEnergyDamage(c.energy, c.cofficient, c.enemyMaxLife), c.size)
            << c.energy << " " << c.cofficient << " " << c.enemyMaxLife;
}

TEST_F(Finisher, BelowTheCeilingThePressGathersAtItArmsAndASecondLaterReleases) {
    // One short of the ceiling of 100, so the press is handed to the fighter and the finisher
    // stays out of it.
    hero->attr.setEnergyValue(99);
    press();
    EXPECT_EQ(hero->energyPresses, 1);
    EXPECT_FALSE(armed);
    EXPECT_FALSE(barShown());

    hero->attr.setEnergyValue(100);
    press();
    EXPECT_EQ(hero->energyPresses, 1) << "the arming press gathers nothing";
    EXPECT_TRUE(armed);
    EXPECT_TRUE(barShown());
    EXPECT_EQ(fill("heroEnergy"), 1.f);
    EXPECT_TRUE(at<AudioSource>("audio/fullEnergy").isPlaying());
    EXPECT_TRUE(blows.empty());
    EXPECT_EQ(hero->attr.lifeValue, 500.f) << "arming releases nothing";

    frames(kFramesHalfSecond);
    press();
    // The early press is ignored but does not disarm, so the same finisher can still be released
    // once the second is over.
    EXPECT_TRUE(armed) << "half a second is too early";
    EXPECT_EQ(hero->attr.lifeValue, 500.f);

    frames(kFramesHalfSecond);
    // Placed after the frames, because the running sweep would move the marker on. No frame lies
    // between this and the press, so the position read is 0.05, the strongest heal.
    marker().setValue(0.05f);
    press();
    EXPECT_FALSE(armed);
    EXPECT_FALSE(barShown());
    EXPECT_EQ(hero->attr.energyValue, 0.f);
    EXPECT_EQ(fill("heroEnergy"), 0.f);
    // The Knight's strongest heal, then the Knight's own 50 on every release.
    EXPECT_EQ(hero->attr.lifeValue, 800.f);
    EXPECT_EQ(fill("heroLife"), 0.8f);
    EXPECT_EQ(word("hpUp"), "+250");
    EXPECT_EQ(window.timer, 0.f) << "the window starts over for the next finisher";
}

TEST_F(Finisher, TheKnightsReleaseLifeStopsAtTheCeilingAndTheFighterHasNone) {
    for (HeroJob job : {HeroJob::Knight, HeroJob::Fighter}) {
        // Each round arms and releases anew. The second round works only because the first release
        // disarmed the finisher and set its timer back.
        hero->attr.setLifeValue(500).setEnergyValue(100);
        press(job);
        frames(32);
        marker().setValue(0.95f);  // the weakest blow: no heal of the outcome's own
        // Cleared after arming, so the single blow counted below comes from the release.
        blows.clear();
        press(job);
        EXPECT_FALSE(armed);
        EXPECT_EQ(blows.size(), 1u);
        EXPECT_EQ(hero->attr.lifeValue, job == HeroJob::Knight ? 550.f : 500.f);
    }
    hero->attr.setLifeValue(990).setEnergyValue(100);
    press(HeroJob::Knight);
    frames(32);
    marker().setValue(0.95f);
    press(HeroJob::Knight);
    // 990 + 50 would be 1040, so the Knight's extra life is cut at the ceiling just as the
    // outcome's heal is.
    EXPECT_EQ(hero->attr.lifeValue, 1000.f);
}

TEST_F(Finisher, PressesThatMustDoNothing) {
    const struct {
        const char* why;
        void (*arrange)(ProbeFighter& hero, ProbeFighter& boss);
        HeroJob job;
    } cases[] = {
        {"boss dead", [](ProbeFighter&, ProbeFighter& b) { b.dead = true; }, HeroJob::Knight},
        {"chest on screen", [](ProbeFighter&, ProbeFighter&) { UIController::isShowNextRankInfo = true; }, HeroJob::Knight},
        {"hero dead", [](ProbeFighter& h, ProbeFighter&) { h.dead = true; }, HeroJob::Knight},
        {"no job", [](ProbeFighter&, ProbeFighter&) {}, HeroJob::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case must be refused for its own reason alone, so whatever the previous case
        // arranged is undone first.
        hero->dead = boss->dead = false;
        UIController::isShowNextRankInfo = false;
        c.arrange(*hero, *boss);
        // 50 would gather and 100 would arm, so both ways a press can go are tried. The fighter's
        // counter is not reset between cases, and one press let through would fail the later ones
        // too.
        for (float energy : {50.f, 100.f}) {
            hero->attr.energyValue = energy;
            press(c.job);
        }
        EXPECT_EQ(hero->energyPresses, 0);
        EXPECT_FALSE(armed);
        EXPECT_FALSE(barShown());
    }
}

} // namespace
} // namespace orvo::testing
