/*
 * Exercises DataController's static save-data functions against an in-memory settings store,
 * checking results through its getters and through the raw keys. The fixture swaps the
 * process-wide store, sound hook and log sink before a test and puts them back afterwards. Many
 * tests call the static functions directly, while others start a scene so that the controller's
 * first frame sets `me` and, until a job is saved, resets the points. The size of that reset, 60
 * or 5 points, depends on is60Version and outlives the controller, so it has to be forgotten
 * between tests.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/store/MemorySettingsStore.h"
#include "game/persistence/DataController.h"

using namespace orvo;

namespace {

// Index i here and in kPlusSkill must mean the same skill, because the spending tests call
// kPlusSkill[i] and then look for the change under kSkillKeys[i].
const std::array<std::string, 6> kSkillKeys = {"skill01Point", "skill02Point", "skill03Point",
                                               "skill04Point", "skill05Point", "skill06Point"};
const std::array<bool (*)(), 6> kPlusSkill = {&DataController::plusSkill01, &DataController::plusSkill02,
                                              &DataController::plusSkill03, &DataController::plusSkill04,
                                              &DataController::plusSkill05, &DataController::plusSkill06};

// DataController works through static members, so the fixture isolates each test by replacing what
// those members reach and clearing what they remember.
class DataControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // install hands back the store it replaces. The fixture owns that store until TearDown
        // reinstalls it.
        previousStore_ = SettingsStore::install(std::make_unique<MemorySettingsStore>());
        previousHook_ = DataController::addSkillAudioHook;
        // The hook captures this fixture, so it must be taken out before the fixture is destroyed.
        // It gets true for a point spent and false for a refusal.
        DataController::addSkillAudioHook = [this](bool ok) { sounds.push_back(ok); };
        // This sink also captures the fixture. It keeps only warnings and infos, since the tests
        // count just those two levels.
        previousSink_ = Debug::setSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Warning) warnings.emplace_back(m);
            if (level == LogLevel::Info) infos.emplace_back(m);
        });
        // Clears the setting left by controllers in earlier tests. Without it, the test that
        // resets before a controller exists could find a remembered 5 and see no warning.
        DataController::forgetRun();
        Time::reset();
    }
    void TearDown() override {
        // Scenes go first, while this test's store and sink are still installed, because a
        // departing controller clears `me` and leaves its setting behind. forgetRun then wipes
        // that setting too, so the order of these two lines matters.
        scenes.clear();
        DataController::forgetRun();
        DataController::addSkillAudioHook = previousHook_;
        Debug::setSink(previousSink_);
        SettingsStore::install(std::move(previousStore_));
    }

    // Looks up the current store on each call, so it follows whatever store is installed at that
    // moment.
    static SettingsStore& store() { return SettingsStore::current(); }

    // A scene holding one controller, stepped through its first frame.
    DataController& startController(bool is60Version) {
        // The scene is kept in the vector, so the returned reference stays valid until the test
        // clears or resets that scene.
        scenes.push_back(std::make_unique<Scene>("data" + std::to_string(scenes.size())));
        auto& dc = scenes.back()->createObject("store").addComponent<DataController>();
        // Must be set before the tick, since the first frame reads it to choose between 60 and 5
        // starting points.
        dc.is60Version = is60Version;
        Time::beginFrame(0.016f);
        scenes.back()->tick();
        return dc;
    }

    // Writes all seven point keys directly, with omitted skills as zero, so that a table case
    // never inherits points from the case before it.
    void setPoints(int unspent, const std::array<int, 6>& skills = {}) {
        store().setInt("totalUnUsedSkillPoint", unspent);
        for (std::size_t i = 0; i < 6; ++i) store().setInt(kSkillKeys[i], skills[i]);
    }
    // Reads the raw keys instead of going through DataController, so a getter and setter that
    // share a wrong key cannot hide it.
    static std::array<int, 6> skillPoints() {
        std::array<int, 6> out{};
        for (std::size_t i = 0; i < 6; ++i) out[i] = store().getInt(kSkillKeys[i]);
        return out;
    }

    std::vector<bool> sounds;
    std::vector<std::string> warnings;
    std::vector<std::string> infos;
    // Owned here so a test can destroy one controller early. Resetting an element leaves an empty
    // slot and keeps the positions of the others.
    std::vector<std::unique_ptr<Scene>> scenes;

private:
    // The three replaced globals, held only so that TearDown can put them back.
    std::unique_ptr<SettingsStore> previousStore_;
    std::function<void(bool)> previousHook_;
    Debug::Sink previousSink_;
};

// With no key stored, each getter must give a usable default. Music counts as open because the
// stored number marks it as closed, and first-time play is true because a missing isFirstPlay
// reads as 0.
TEST_F(DataControllerTest, FreshInstallReadsDefaults) {
    EXPECT_TRUE(DataController::isFirstTimePlay());
    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::None);
    EXPECT_TRUE(DataController::isMusicOpen());
    EXPECT_EQ(DataController::getNowMaxRank(), 0);
    EXPECT_FALSE(DataController::isAlreadyChoiceRole());
    EXPECT_EQ(DataController::getPlayerName(), "");
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 0);
    EXPECT_EQ(DataController::me, nullptr);
}

// isFirstPlay runs opposite to its name: 0 means no job has been saved yet and 1 means one has.
// Each case starts from 7 unspent points with 3 and 1 in two skills. At 0 the first frame replaces
// these with 60 or 5 unspent and empty skills, and at 1 it leaves them alone.
TEST_F(DataControllerTest, FirstFrameRunsSetUpUntilAJobIsSaved) {
    struct Case {
        std::string what;
        int isFirstPlay;
        bool is60Version;
        int unspent;
        std::array<int, 6> skills;
    };
    const std::vector<Case> cases = {
        {"fresh, 60 version", 0, true, 60, {}},
        {"fresh, small version", 0, false, 5, {}},
        {"job saved: nothing reset", 1, true, 7, {3, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        store().deleteAll();
        store().setInt("isFirstPlay", c.isFirstPlay);
        setPoints(7, {3, 0, 0, 0, 0, 1});
        // Destroys the previous case's controller before the next one starts, so `me` can only
        // come from the new scene.
        scenes.clear();
        DataController& dc = startController(c.is60Version);
        EXPECT_EQ(DataController::me, &dc) << c.what;
        EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), c.unspent) << c.what;
        EXPECT_EQ(skillPoints(), c.skills) << c.what;
    }
}

// Creating the component has no effect on shared state yet: `me` is null and the unspent points
// still read 0, not the 60 or 5 that set-up would give. Code that needs `me` has to wait for the
// first tick.
TEST_F(DataControllerTest, MeIsSetOnTheFirstFrameNotAtCreation) {
    scenes.push_back(std::make_unique<Scene>("late"));
    auto& dc = scenes.back()->createObject("store").addComponent<DataController>();
    EXPECT_EQ(DataController::me, nullptr);
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 0);
    Time::beginFrame(0.016f);
    scenes.back()->tick();
    EXPECT_EQ(DataController::me, &dc);
}

// The first saved job wins. Fighter is stored as 2 and sets isFirstPlay to 1, after which Knight
// is ignored until rePlay clears the flag.
TEST_F(DataControllerTest, JobIsSavedOnceUntilAReset) {
    startController(true);
    DataController::setSaveNowHeroJob(HeroJob::Fighter);
    EXPECT_EQ(store().getInt("nowHeroJob"), 2);
    EXPECT_EQ(store().getInt("isFirstPlay"), 1);
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::Fighter);

    DataController::rePlay();
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    EXPECT_EQ(store().getInt("nowHeroJob"), 1);
    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::Knight);
}

// The lock is the isFirstPlay flag, not the job number. Saving None stores no job but still sets
// the flag, so the later Knight is ignored.
TEST_F(DataControllerTest, SavingNoJobStillEndsFirstTimePlay) {
    DataController::setSaveNowHeroJob(HeroJob::None);
    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::None);
    EXPECT_FALSE(DataController::isFirstTimePlay());
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    EXPECT_EQ(DataController::getSaveHeroJob(), HeroJob::None);
}

// Only 1 and 2 stand for jobs. Other stored numbers, such as 3 or -1, must read as None instead of
// being cast to a value outside the enumeration.
TEST_F(DataControllerTest, StoredJobNumberReadsAsJob) {
    const std::vector<std::pair<int, HeroJob>> cases = {
        {0, HeroJob::None}, {1, HeroJob::Knight}, {2, HeroJob::Fighter}, {3, HeroJob::None}, {-1, HeroJob::None}};
    for (const auto& [stored, job] : cases) {
        store().setInt("nowHeroJob", stored);
        EXPECT_EQ(DataController::getSaveHeroJob(), job) << stored;
    }
}

// The cap is tested on the total before the grant, counting unspent and spent points together, and
// it refuses only above 500. So 499 plus a grant of 10 ends at 509, while 100 unspent plus 401
// spent makes 501 and is refused. A negative grant is refused even though 3 is far below the cap.
TEST_F(DataControllerTest, GrantsAreRefusedAboveFiveHundred) {
    struct Case {
        std::string what;
        int unspent;
        std::array<int, 6> skills;
        std::function<bool()> grant;
        bool granted;
        int unspentAfter;
    };
    auto one = [] { return DataController::plusOneTotalSkillPoint(); };
    // Wraps the amount in a closure so that grants of different sizes fit the same argument-free
    // field of the table.
    auto many = [](int n) { return [n] { return DataController::plusTotalSkillPoint(n); }; };
    const std::vector<Case> cases = {
        {"exactly 500 still grants", 500, {}, one, true, 501},
        {"501 refuses", 501, {}, one, false, 501},
        {"500 mostly spent still grants", 0, {250, 0, 0, 0, 0, 250}, one, true, 1},
        {"501 mostly spent refuses", 1, {0, 0, 500, 0, 0, 0}, one, false, 1},
        {"499 takes 10 in one step", 499, {}, many(10), true, 509},
        {"509 refuses more", 509, {}, many(1), false, 509},
        {"spent points count toward the cap", 100, {100, 100, 100, 100, 1, 0}, many(5), false, 100},
        {"negative grant is refused", 3, {}, many(-3), false, 3},
    };
    for (const auto& c : cases) {
        setPoints(c.unspent, c.skills);
        EXPECT_EQ(c.grant(), c.granted) << c.what;
        EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), c.unspentAfter) << c.what;
        // A grant goes to the unspent pool only, so the skills must be unchanged whether it was
        // given or refused.
        EXPECT_EQ(skillPoints(), c.skills) << c.what;
    }
}

// The middle number is the expected result, 1 for true and 0 for false. A stored -2 is refused and
// left as it is, not raised to zero.
TEST_F(DataControllerTest, TakingAPointNeedsOne) {
    const std::vector<std::array<int, 3>> cases = {{1, true, 0}, {0, false, 0}, {-2, false, -2}};
    for (const auto& [before, ok, after] : cases) {
        setPoints(before);
        EXPECT_EQ(DataController::minusOneTotalSkillPoint(), static_cast<bool>(ok)) << before;
        EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), after) << before;
    }
}

// Spending moves a point and creates none: from 2 unspent, one goes to the skill and one remains,
// so the grand total is still 2. Exactly one success sound must be reported.
TEST_F(DataControllerTest, SpendingMovesOnePointToThatSkillWithTheSuccessSound) {
    for (std::size_t i = 0; i < 6; ++i) {
        setPoints(2);
        sounds.clear();
        EXPECT_TRUE(kPlusSkill[i]()) << kSkillKeys[i];
        // Only position i becomes 1, so a function that also wrote to another skill's key, or only
        // to that one, would fail here.
        std::array<int, 6> expected{};
        expected[i] = 1;
        EXPECT_EQ(skillPoints(), expected) << kSkillKeys[i];
        EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 1) << kSkillKeys[i];
        EXPECT_EQ(DataController::getAllSkillPointIncludeSkillAndTotal(), 2) << kSkillKeys[i];
        EXPECT_EQ(sounds, std::vector<bool>{true}) << kSkillKeys[i];
    }
}

// Starting every skill at 4 shows that a refusal neither adds nor removes points, and that exactly
// one failure sound is reported.
TEST_F(DataControllerTest, SpendingWithoutPointsIsRefusedWithTheFailureSound) {
    for (std::size_t i = 0; i < 6; ++i) {
        setPoints(0, {4, 4, 4, 4, 4, 4});
        sounds.clear();
        EXPECT_FALSE(kPlusSkill[i]()) << kSkillKeys[i];
        EXPECT_EQ(skillPoints(), (std::array<int, 6>{4, 4, 4, 4, 4, 4})) << kSkillKeys[i];
        EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 0) << kSkillKeys[i];
        EXPECT_EQ(sounds, std::vector<bool>{false}) << kSkillKeys[i];
    }
}

// Calling an empty std::function throws, so the controller has to check the hook first. The single
// point makes the first call succeed and the second be refused, which covers both places where a
// sound would be played.
TEST_F(DataControllerTest, SpendingWorksWithNoSoundInstalled) {
    DataController::addSkillAudioHook = nullptr;
    setPoints(1);
    EXPECT_TRUE(DataController::plusSkill05());
    EXPECT_FALSE(DataController::plusSkill05());
    EXPECT_EQ(store().getInt("skill05Point"), 1);
}

// The sum is 10 unspent plus 21 in skills, so 31. Raising the sixth skill from 6 to 100 behind the
// controller's back must give 125, which a cached total would miss.
TEST_F(DataControllerTest, GrandTotalIsReadFreshAndLogged) {
    setPoints(10, {1, 2, 3, 4, 5, 6});
    // Cleared so that the count below covers only the single info message logged by the total.
    infos.clear();
    EXPECT_EQ(DataController::getAllSkillPointIncludeSkillAndTotal(), 31);
    EXPECT_EQ(infos.size(), 1u);
    store().setInt("skill06Point", 100);
    EXPECT_EQ(DataController::getAllSkillPointIncludeSkillAndTotal(), 125);
}

// Each row is the stored rank, the offered rank and the rank kept. A lower offer is ignored, so 5
// then 3 stays 5, and 0 then -1 stays 0.
TEST_F(DataControllerTest, MaxRankNeverDecreases) {
    const std::vector<std::array<int, 3>> cases = {{5, 3, 5}, {5, 5, 5}, {5, 7, 7}, {0, 1, 1}, {0, -1, 0}};
    for (const auto& [stored, offered, kept] : cases) {
        store().setInt("rank", stored);
        DataController::setMaxRank(offered);
        EXPECT_EQ(DataController::getNowMaxRank(), kept) << stored << " then " << offered;
    }
}

// rePlay returns the player to the point before choosing a job. It clears the job, the first-play
// flag, the hero-created mark and the skills, and sets the unspent points to 5 because a
// small-version controller is running. The look number 4 survives although its mark does not, as
// do name, rank, music and the item keys.
TEST_F(DataControllerTest, ResetKeepsEverythingButJobAndSkills) {
    startController(false);
    DataController::setSaveNowHeroJob(HeroJob::Knight);
    DataController::setHeroRole(4);
    // Characters outside ASCII show that the name comes back unchanged.
    DataController::setPlayerName("Ærwin 王");
    DataController::setMaxRank(6);
    DataController::recordCloseMusic();
    setPoints(9, {1, 2, 3, 4, 5, 6});
    store().setInt("magicpoint", 12);
    store().setInt("heropower", 3);
    store().setInt("potion01", 2);
    store().setString("inventoryeqs", "[\"flyer\"]");

    DataController::rePlay();

    EXPECT_TRUE(DataController::isFirstTimePlay());
    EXPECT_EQ(store().getInt("nowHeroJob"), 0);
    EXPECT_FALSE(DataController::isAlreadyChoiceRole());
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 5);
    EXPECT_EQ(skillPoints(), (std::array<int, 6>{}));
    EXPECT_EQ(DataController::getHeroRoleIndex(), 4);
    EXPECT_EQ(DataController::getPlayerName(), "Ærwin 王");
    EXPECT_EQ(DataController::getNowMaxRank(), 6);
    EXPECT_FALSE(DataController::isMusicOpen());
    EXPECT_EQ(store().getInt("magicpoint"), 12);
    EXPECT_EQ(store().getInt("heropower"), 3);
    EXPECT_EQ(store().getInt("potion01"), 2);
    EXPECT_EQ(store().getString("inventoryeqs"), "[\"flyer\"]");
}

// The destroyed controller's is60Version of false is still remembered, so the reset gives 5 and
// not the default 60. No warning is due, because a setting was known.
TEST_F(DataControllerTest, ResetAfterTheSceneIsGoneUsesItsSetting) {
    startController(false);
    scenes.clear();
    EXPECT_EQ(DataController::me, nullptr);
    setPoints(99);
    DataController::initAllData();
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 5);
    EXPECT_TRUE(warnings.empty());
}

// A controller clears `me` and leaves its setting behind only if it is the live one when it goes.
// Here the older one has the small setting and the later one the 60 setting, so a result of 5
// would mean that the older one had interfered.
TEST_F(DataControllerTest, OnlyTheLiveControllerLeavesItsSettingBehind) {
    startController(false);
    DataController& later = startController(true);
    EXPECT_EQ(DataController::me, &later);
    scenes.front().reset();
    EXPECT_EQ(DataController::me, &later) << "an older controller going away keeps the live one";
    DataController::initAllData();
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 60);
    scenes.back().reset();
    EXPECT_EQ(DataController::me, nullptr);
    // Zeroed so that the 60 below must come from the second reset and not from the first.
    setPoints(0);
    DataController::initAllData();
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 60);
}

// Needs the forgetRun call in SetUp. With neither a controller nor a remembered setting, the reset
// falls back to 60 points and logs exactly one warning.
TEST_F(DataControllerTest, ResetBeforeAnyControllerWarnsAndUsesTheDefault) {
    DataController::initAllData();
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 60);
    EXPECT_EQ(warnings.size(), 1u);
}

// The hero counts as created only when the mark is exactly 99, so 98 does not qualify.
// initRoleSetting clears the mark but keeps the look number 17.
TEST_F(DataControllerTest, HeroCreationMarksLookAndCanBeCleared) {
    DataController::setHeroRole(17);
    EXPECT_EQ(DataController::getHeroRoleIndex(), 17);
    EXPECT_EQ(store().getInt("isAlreadyChoiceHa"), 99);
    EXPECT_TRUE(DataController::isAlreadyChoiceRole());
    DataController::initRoleSetting();
    EXPECT_FALSE(DataController::isAlreadyChoiceRole());
    EXPECT_EQ(DataController::getHeroRoleIndex(), 17);
    store().setInt("isAlreadyChoiceHa", 98);
    EXPECT_FALSE(DataController::isAlreadyChoiceRole());
}

// A look outside the table is still the player's choice: stored, and the hero counts as created.
TEST_F(DataControllerTest, LookOutsideTheTableIsStoredAndMarksTheHeroCreated) {
    for (int index : {-1, 18, 1000}) {
        // Removes the 99 written in the previous round, so that each index has to set the mark
        // itself.
        store().deleteAll();
        DataController::setHeroRole(index);
        EXPECT_EQ(DataController::getHeroRoleIndex(), index);
        EXPECT_TRUE(DataController::isAlreadyChoiceRole()) << index;
    }
}

// The stored number is inverted, 1 for closed and 0 for open, which is why a missing key means
// that music is on.
TEST_F(DataControllerTest, MusicSwitch) {
    DataController::recordCloseMusic();
    EXPECT_EQ(store().getInt("music"), 1);
    EXPECT_FALSE(DataController::isMusicOpen());
    DataController::recordOpenMusic();
    EXPECT_EQ(store().getInt("music"), 0);
    EXPECT_TRUE(DataController::isMusicOpen());
}

// The enumerator names are the storage keys, so renaming one would leave values saved under the
// old name unread. The test also pins their numeric order.
TEST_F(DataControllerTest, EnumerationNamesAreTheStoreKeys) {
    const std::vector<std::pair<SKILLPOINT, std::string>> points = {
        {SKILLPOINT::totalUnUsedSkillPoint, "totalUnUsedSkillPoint"}, {SKILLPOINT::skill01Point, "skill01Point"},
        {SKILLPOINT::skill02Point, "skill02Point"}, {SKILLPOINT::skill03Point, "skill03Point"},
        {SKILLPOINT::skill04Point, "skill04Point"}, {SKILLPOINT::skill05Point, "skill05Point"},
        {SKILLPOINT::skill06Point, "skill06Point"}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto& [member, key] = points[i];
        EXPECT_EQ(static_cast<std::size_t>(member), i) << key;
        EXPECT_EQ(toKey(member), key);
        // Each member gets its own number, for example 43 for skill03Point at index 3, so two
        // members sharing a key would be noticed.
        DataController::setPointNumData(member, 40 + static_cast<int>(i));
        EXPECT_EQ(store().getInt(key), 40 + static_cast<int>(i));
        EXPECT_EQ(DataController::getPointNumData(member), 40 + static_cast<int>(i));
    }
    EXPECT_EQ(static_cast<int>(SysStatus::isFirstPlay), 0);
    EXPECT_EQ(toKey(SysStatus::isFirstPlay), "isFirstPlay");
    EXPECT_EQ(static_cast<int>(SysStatus::nowHeroJob), 1);
    EXPECT_EQ(toKey(SysStatus::nowHeroJob), "nowHeroJob");
}

// The members run from 0 to 6, so 7 is just past the end and -1 just before the start. A write
// with such a value must be dropped, and a read gives 0.
TEST_F(DataControllerTest, ValueOutsideTheEnumerationTouchesNoKey) {
    DataController::setPointNumData(static_cast<SKILLPOINT>(7), 5);
    EXPECT_FALSE(store().hasKey(""));
    EXPECT_EQ(DataController::getPointNumData(static_cast<SKILLPOINT>(-1)), 0);
}

// Scene data and events reach the controller by text name, so the registry must be able to create
// it and call its methods. A new instance starts with is60Version set to true.
TEST_F(DataControllerTest, RegisteredForSceneDataAndEvents) {
    const ComponentType* type = ComponentRegistry::instance().find("DataController");
    ASSERT_NE(type, nullptr);
    auto made = type->create();
    auto* dc = dynamic_cast<DataController*>(made.get());
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(dc->is60Version);
    ASSERT_TRUE(type->methods.contains("rePlay"));
    // The instance made by the registry is in no scene and never runs a frame. rePlay called on it
    // therefore gives 5, the setting of this live controller, and not the 60 that its own field
    // would suggest.
    startController(false);
    type->methods.at("rePlay").call(*dc, Value{});
    EXPECT_EQ(DataController::getTotalUnUsedSkillPoint(), 5);
    setPoints(1);
    type->methods.at("plusSkill02").call(*dc, Value{});
    EXPECT_EQ(store().getInt("skill02Point"), 1);
}

} // namespace
