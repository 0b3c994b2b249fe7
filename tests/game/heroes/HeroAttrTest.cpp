/*
 * Follows a hero's attribute record from its base values through the two steps that change it.
 * HeroAttr builds the record from the saved job and skill points, addAvataAttr adds the
 * coefficients of the stored look, and addEquipmentAttr adds the worn items, applies the lower
 * limits and sets the energy rate. The tests check each stage alone and then the whole chain,
 * mostly with tables of expected records. Job, skills, look and items are read from the store, so
 * a test writes them before the stage that needs them.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "game/equipment/LootFixture.h"
#include "game/heroes/AvatarController.h"
#include "game/heroes/HeroAttr.h"
#include "game/heroes/HeroAttrSteps.h"

using namespace orvo;

namespace {

// The numbers of a record that this layer sets, short-named so that a case fits on a line.
struct Record {
    // The tables fill these by position, so changing the order would silently move every expected
    // number to another field.
    float atk, def, life, maxLife, energy, maxEnergy, cri, regen, miss, dmg, arm, speed;
    std::array<int, 6> skills;
};

// Uses EXPECT throughout, so one run lists every field that is off. The short names map to longer
// ones: regen is lifeGenerationRate, dmg additionalDamage and arm additionalDef.
void expectRecord(const RoleAttribute& a, const Record& e) {
    EXPECT_FLOAT_EQ(a.atk, e.atk);
    EXPECT_FLOAT_EQ(a.def, e.def);
    EXPECT_FLOAT_EQ(a.lifeValue, e.life);
    EXPECT_FLOAT_EQ(a.maxLifeValue, e.maxLife);
    EXPECT_FLOAT_EQ(a.energyValue, e.energy);
    EXPECT_FLOAT_EQ(a.maxEnergyValue, e.maxEnergy);
    EXPECT_FLOAT_EQ(a.criticalProbability, e.cri);
    EXPECT_FLOAT_EQ(a.lifeGenerationRate, e.regen);
    EXPECT_FLOAT_EQ(a.missRate, e.miss);
    EXPECT_FLOAT_EQ(a.additionalDamage, e.dmg);
    EXPECT_FLOAT_EQ(a.additionalDef, e.arm);
    EXPECT_FLOAT_EQ(a.atkSpeed, e.speed);
    EXPECT_EQ((std::array{a.skill01Point, a.skill02Point, a.skill03Point, a.skill04Point, a.skill05Point,
                          a.skill06Point}),
              e.skills);
}

// Entry i is the key for points[i] in storeSkills, so the order must match the skill fields
// compared in expectRecord.
const std::array<SKILLPOINT, 6> kSkills = {SKILLPOINT::skill01Point, SKILLPOINT::skill02Point,
                                           SKILLPOINT::skill03Point, SKILLPOINT::skill04Point,
                                           SKILLPOINT::skill05Point, SKILLPOINT::skill06Point};

class HeroAttrTest : public test::LootFixture {
protected:
    void SetUp() override {
        LootFixture::SetUp();
        addManager();
    }
    // Both keys are removed first, so each job is saved as if no hero had been saved before.
    static void saveJob(HeroJob job) {
        store().deleteKey("isFirstPlay");
        store().deleteKey("nowHeroJob");
        DataController::setSaveNowHeroJob(job);
    }
    static void storeSkills(const std::array<int, 6>& points, int unspent) {
        for (std::size_t i = 0; i < 6; ++i) DataController::setPointNumData(kSkills[i], points[i]);
        DataController::setPointNumData(SKILLPOINT::totalUnUsedSkillPoint, unspent);
    }
    // Builds anew on every call and returns a copy, so the steps a test applies change neither the
    // instance nor a later build.
    static RoleAttribute built() { return HeroAttr::createInstance()->getHeroAttr(); }
};

TEST_F(HeroAttrTest, BaseRecordFollowsTheSavedJob) {
    storeSkills({1, 2, 3, 4, 5, 6}, 9);
    const Record knight{8, 6, 400, 400, 0, 100, 15, 6, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}};
    const Record fighter{12, 3, 250, 250, 0, 100, 20, 4, 0, 0, 0, 0, {1, 2, 3, 4, 5, 6}};
    // With no job saved the record is the knight's, yet the job itself is still reported as None.
    const std::vector<std::pair<HeroJob, Record>> cases = {
        {HeroJob::Knight, knight}, {HeroJob::Fighter, fighter}, {HeroJob::None, knight}};
    for (const auto& [job, record] : cases) {
        SCOPED_TRACE(static_cast<int>(job));
        saveJob(job);
        const auto attr = HeroAttr::createInstance();
        EXPECT_EQ(attr->getNowSaveHeroJob(), job);
        expectRecord(attr->getHeroAttr(), record);
        EXPECT_EQ(attr->getHeroAttr().totalSkillPoint, 9);
        // Both base records are filled whatever job is saved; the job only decides which one
        // getHeroAttr gives.
        expectRecord(attr->knight, knight);
        expectRecord(attr->fighter, fighter);
    }
}

TEST_F(HeroAttrTest, EveryBuildGivesRecordsOfItsOwn) {
    const auto first = HeroAttr::createInstance();
    first->knight.atk = 500;
    const auto second = HeroAttr::createInstance();
    // The 500 written into the first build must not show up here: the second has its own 8, and
    // the first keeps its 500 although instance now points to the second.
    EXPECT_FLOAT_EQ(second->knight.atk, 8);
    EXPECT_EQ(HeroAttr::instance, second);
    EXPECT_FLOAT_EQ(first->knight.atk, 500);
}

TEST_F(HeroAttrTest, LookTable) {
    using C = HeroAttrCofficient;
    // Looks 0 to 17 have coefficients of their own. Numbers outside that range, here 18, -1 and
    // 1000, give an empty set and change nothing.
    const std::vector<std::pair<int, C>> cases = {
        {0, C{}.setAtk(5).setMiss(3)},
        {1, C{}.setCri(10)},
        {2, C{}.setEnergy(30).setAtkIn(1)},
        {3, C{}.setHp(8)},
        {4, C{}.setDefIn(8)},
        {5, C{}.setEnergy(50)},
        {6, C{}.setMiss(8)},
        {7, C{}.setDef(12).setMiss(2)},
        {8, C{}.setLife(120).setHp(5)},
        {9, C{}.setAtk(4).setSpeed(50)},
        {10, C{}.setDef(8).setDefIn(8).setAtk(5)},
        {11, C{}.setDef(15).setLife(180)},
        {12, C{}.setAtk(8).setCri(2).setLife(90)},
        {13, C{}.setAtk(6).setCri(2).setLife(80)},
        {14, C{}.setSk4(4).setSk5(4).setSk6(2)},
        {15, C{}.setCri(6).setAtkIn(6)},
        {16, C{}.setAtk(10).setDef(10)},
        {17, C{}.setAtkIn(8).setCri(8)},
        {18, C{}},
        {-1, C{}},
        {1000, C{}},
    };
    for (const auto& [look, expected] : cases) {
        store().setInt("heroRoleAvata", look);
        EXPECT_EQ(AvatarController::getHeroCofficient(), expected) << "look " << look;
    }
    // A missing key differs from an unknown number: it falls back to look 0 and so still brings
    // attack 5 and miss 3.
    store().deleteKey("heroRoleAvata");
    EXPECT_EQ(AvatarController::getHeroCofficient(), cases[0].second) << "a missing look reads as look 0";
}

TEST_F(HeroAttrTest, LookStepAddsEveryCoefficientToItsField) {
    RoleAttribute a;
    // Sixteen different values, so two swapped fields cannot cancel out. Hp 5 ends up in life
    // regeneration and Life 6 in both life and its maximum. Energy 7 raises only the maximum, from
    // 100 to 107, while the current energy stays 0. AtkIn 2 and DefIn 4 become the additional
    // damage and defence.
    HeroAttrSteps::addLook(a, HeroAttrCofficient{}
                                  .setAtk(1).setAtkIn(2).setDef(3).setDefIn(4).setHp(5).setLife(6).setEnergy(7)
                                  .setSpeed(8).setCri(9).setMiss(10).setSk1(11).setSk2(12).setSk3(13).setSk4(14)
                                  .setSk5(15).setSk6(16));
    expectRecord(a, {1, 3, 6, 6, 0, 107, 9, 5, 10, 2, 4, 8, {11, 12, 13, 14, 15, 16}});
}

TEST_F(HeroAttrTest, KnightWithLookElevenAndNothingWorn) {
    saveJob(HeroJob::Knight);
    store().setInt("heroRoleAvata", 11);
    HeroAttrSteps knight(HeroAttrSteps::kKnightEnergyRateFactor);
    RoleAttribute attr = built();
    knight.addAvataAttr(attr);
    knight.addEquipmentAttr(attr);
    // Look 11 adds 15 defence and 180 life: 6 + 15 = 21 and 400 + 180 = 580. With nothing worn,
    // the equipment step still lifts energy, miss, extra damage, extra defence and speed from 0 to
    // 1, but leaves skills at 0.
    expectRecord(attr, {8, 21, 580, 580, 1, 100, 15, 6, 1, 1, 1, 1, {0, 0, 0, 0, 0, 0}});
    // The rate comes from the equipment's attack speed of 0 and not from the record's speed, which
    // was lifted to 1.
    EXPECT_FLOAT_EQ(knight.energyGenerationRate, 4);
    EXPECT_EQ(knight.getEnergyRenerationRate(), 4);
}

// Both heroes from base, look and real catalog items under hero power 50: sword of sky kingdom
// (atk 30, cri 5, extra damage 10, skill 3 +5, speed 55) and the gambler (def -30, cri 35).
TEST_F(HeroAttrTest, KnightAndFighterFromBaseLookAndEquipment) {
    struct Case {
        HeroJob job;
        float rateFactor;
        Record record;
        float rate;
        int wholeRate;
    };
    // Under hero power 50 the sword's attack of 30 counts as 45, so the knight has 8 + 4 + 45 = 57
    // and the fighter 12 + 4 + 45 = 61. The items' critical 5 + 35 counts as 60 and is added to 15
    // or 20. Speed 55 counts as 110, which with the look's 50 gives 160. The gambler's penalty
    // takes defence below zero, so it stops at 1. Skill points are not scaled: skill 3 gets plain
    // 5.
    const std::vector<Case> cases = {
        {HeroJob::Knight, HeroAttrSteps::kKnightEnergyRateFactor,
         {57, 1, 400, 400, 1, 100, 75, 6, 1, 16.25f, 1, 160, {2, 0, 5, 0, 0, 1}}, 15, 15},
        {HeroJob::Fighter, HeroAttrSteps::kFighterEnergyRateFactor,
         {61, 1, 250, 250, 1, 100, 80, 4, 1, 16.25f, 1, 160, {2, 0, 5, 0, 0, 1}}, 20.5f, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.job));
        saveJob(c.job);
        storeSkills({2, 0, 0, 0, 0, 1}, 0);
        store().setInt("heroRoleAvata", 9);  // atk 4, speed 50
        store().setString("weaponitem", "swordOfSkyKingdom");
        store().setString("bodyitem", "box11_gambler");
        store().setInt("heropower", 50);
        HeroAttrSteps hero(c.rateFactor);
        RoleAttribute attr = built();
        // The look goes first, so that the lower limits and the refill of life in the equipment
        // step work on sums that include it.
        hero.addAvataAttr(attr);
        hero.addEquipmentAttr(attr);
        expectRecord(attr, c.record);
        // Only the equipment's speed of 110 counts here, not the record's 160: 4 + 0.1 x 110 = 15
        // for the knight and 4 + 0.15 x 110 = 20.5 for the fighter, whose whole rate drops the
        // half.
        EXPECT_FLOAT_EQ(hero.energyGenerationRate, c.rate);
        EXPECT_EQ(hero.getEnergyRenerationRate(), c.wholeRate);
    }
}

TEST_F(HeroAttrTest, EquipmentStepFloorsEverySum) {
    struct Case {
        const char* name;
        EquipmentsTotalData totals;
        Record expected;
    };
    // Regeneration has a limit of its own: 6 - 5.5 = 0.5 is below 1 and becomes 0, while 6 - 5 = 1
    // is kept. Skills stop at 0, as 1 - 9 does in the first row. Where no energy bonus is given,
    // the fight starts at 1 and not at the base record's 0.
    const std::vector<Case> cases = {
        {"penalties beyond the record hold at 1, regeneration drops to 0",
         {-5000, -500, -100, -100, -100, -100, -100, -100, -100, -9, -9, -9, -9, -9, -9, -100},
         {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, {0, 0, 0, 0, 0, 0}}},
        {"regeneration just below 1 is 0", {.addLifeGenerationRate = -5.5f},
         {8, 6, 400, 400, 1, 100, 15, 0, 1, 1, 1, 1, {1, 1, 1, 1, 1, 1}}},
        {"regeneration of exactly 1 stays", {.addLifeGenerationRate = -5},
         {8, 6, 400, 400, 1, 100, 15, 1, 1, 1, 1, 1, {1, 1, 1, 1, 1, 1}}},
        {"energy bonus 37 starts the fight at 37 of 137", {.addMaxEnergyValue = 37},
         {8, 6, 400, 400, 37, 137, 15, 6, 1, 1, 1, 1, {1, 1, 1, 1, 1, 1}}},
        {"life bonus fills life to the new maximum", {.addMaxLifeValue = 250, .skill03Point = 4},
         {8, 6, 650, 650, 1, 100, 15, 6, 1, 1, 1, 1, {1, 1, 5, 1, 1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoleAttribute attr = HeroAttr::knightBase();
        attr.lifeValue = 123;  // a wounded record: the step restores it
        // Starting at 1 and not 0 lets the table tell a skill that was kept from one that was
        // pushed down to its limit of 0.
        attr.skill01Point = attr.skill02Point = attr.skill03Point = 1;
        attr.skill04Point = attr.skill05Point = attr.skill06Point = 1;
        HeroAttrSteps::addEquipment(attr, c.totals);
        expectRecord(attr, c.expected);
    }
}

TEST_F(HeroAttrTest, EnergyRateFromAttackSpeed) {
    struct Case {
        float factor, atkSpeed, rate;
        int whole;
    };
    // The rows fit 4 + 0.1 x speed for the knight and 4 + 0.15 x speed for the fighter, but never
    // less than 1: the knight at -200 would come to -16 and gets 1. The whole rate cuts off the
    // fraction, so 5.5 gives 5.
    const std::vector<Case> cases = {
        {HeroAttrSteps::kFighterEnergyRateFactor, 20, 7, 7},  {HeroAttrSteps::kKnightEnergyRateFactor, 20, 6, 6},
        {HeroAttrSteps::kKnightEnergyRateFactor, 0, 4, 4},    {HeroAttrSteps::kKnightEnergyRateFactor, 15, 5.5f, 5},
        {HeroAttrSteps::kFighterEnergyRateFactor, -20, 1, 1}, {HeroAttrSteps::kKnightEnergyRateFactor, -200, 1, 1},
    };
    for (const auto& c : cases) {
        HeroAttrSteps hero(c.factor);
        hero.setEnergyGenerationRateFromEq(c.atkSpeed);
        EXPECT_FLOAT_EQ(hero.energyGenerationRate, c.rate) << c.factor << " x " << c.atkSpeed;
        EXPECT_EQ(hero.getEnergyRenerationRate(), c.whole) << c.factor << " x " << c.atkSpeed;
    }
}

TEST_F(HeroAttrTest, LookFourteenAddsSkillPointsOnlyToTheRecord) {
    saveJob(HeroJob::Fighter);
    storeSkills({3, 3, 3, 3, 3, 3}, 0);
    store().setInt("heroRoleAvata", 14);
    HeroAttrSteps fighter(HeroAttrSteps::kFighterEnergyRateFactor);
    RoleAttribute attr = built();
    fighter.addAvataAttr(attr);
    // Look 14 adds 4, 4 and 2 to the stored 3 of the last three skills. The stored count is read
    // again below because the bonus must not be written back, or it would grow with each build.
    EXPECT_EQ((std::array{attr.skill04Point, attr.skill05Point, attr.skill06Point}), (std::array{7, 7, 5}));
    EXPECT_EQ(DataController::getSkill04PointNum(), 3) << "the stored counts stay what they were";
}

TEST_F(HeroAttrTest, PortraitOfTheStoredLook) {
    EXPECT_EQ(AvatarController::getHeroAvata(), "") << "no portraits without the component";
    auto& avatars = scene->createObject("portraits").addComponent<AvatarController>();
    EXPECT_EQ(AvatarController::me, &avatars);
    // Fills one portrait per look, at indexes 0 to 17, so the look number can serve as the index.
    for (int i = 0; i < AvatarController::kLookCount; ++i) avatars.avatars.push_back("hero/look" + std::to_string(i));
    DataController::setHeroRole(5);
    EXPECT_EQ(AvatarController::getHeroAvata(), "hero/look5");
    EXPECT_EQ(AvatarController::getAllAvata().size(), 18u);
    // The first number past the last portrait: the answer is an empty name and a log line, not a
    // read beyond the list.
    store().setInt("heroRoleAvata", 18);
    EXPECT_EQ(AvatarController::getHeroAvata(), "");
    EXPECT_TRUE(logged("no hero portrait for look 18"));
}

} // namespace
