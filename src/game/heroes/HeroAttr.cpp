/*
 * Builds the starting records of both jobs from fixed base values and the stored skill points.
 * createInstance reads the job and the points once, so points spent later need a new instance. The
 * base functions read no stored data and serve the attribute preview too.
 */
#include "game/heroes/HeroAttr.h"

#include "game/persistence/DataController.h"

namespace orvo {

std::shared_ptr<HeroAttr> HeroAttr::createInstance() {
    auto built = std::make_shared<HeroAttr>();
    built->nowHeroJob = DataController::getSaveHeroJob();
    built->knight = knightBase();
    built->fighter = fighterBase();
    // Both records receive the same stored counts, whichever job is saved.
    readSkillPoints(built->knight);
    readSkillPoints(built->fighter);
    // Shared with the caller, not copied. The next call only replaces this pointer, so earlier
    // callers keep their own object.
    instance = built;
    return built;
}

const RoleAttribute& HeroAttr::getHeroAttr() const { return nowHeroJob == HeroJob::Fighter ? fighter : knight; }

RoleAttribute HeroAttr::knightBase() {
    // Life starts at its maximum and energy at 0 of 100; a change to the maximum life needs the
    // same change to lifeValue.
    RoleAttribute a;
    a.setAtk(8).setDef(6).setEnergyValue(0).setLifeValue(400).setMaxEnergyValue(100).setMaxLifeValue(400);
    a.setCriticalProbability(15).setLifeGenerationRate(6);
    return a;
}

RoleAttribute HeroAttr::fighterBase() {
    RoleAttribute a;
    a.setAtk(12).setDef(3).setEnergyValue(0).setLifeValue(250).setMaxEnergyValue(100).setMaxLifeValue(250);
    a.setCriticalProbability(20).setLifeGenerationRate(4);
    return a;
}

void HeroAttr::readSkillPoints(RoleAttribute& attr) {
    // Fills in the counts only; no attribute is raised by them here.
    attr.setSkill01Point(DataController::getPointNumData(SKILLPOINT::skill01Point))
        .setSkill02Point(DataController::getPointNumData(SKILLPOINT::skill02Point))
        .setSkill03Point(DataController::getPointNumData(SKILLPOINT::skill03Point))
        .setSkill04Point(DataController::getPointNumData(SKILLPOINT::skill04Point))
        .setSkill05Point(DataController::getPointNumData(SKILLPOINT::skill05Point))
        .setSkill06Point(DataController::getPointNumData(SKILLPOINT::skill06Point))
        .setSkillPoint(DataController::getPointNumData(SKILLPOINT::totalUnUsedSkillPoint));
}

} // namespace orvo
