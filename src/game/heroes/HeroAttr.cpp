/*
 * Builds the base records of both jobs from the active balance and adds the stored skill-point
 * counts. createInstance fills both records whichever job is saved, and getHeroAttr later chooses
 * between them by the job read at that time.
 */
#include "game/heroes/HeroAttr.h"

#include "game/balance/Balance.h"
#include "game/persistence/DataController.h"

namespace orvo {

std::shared_ptr<HeroAttr> HeroAttr::createInstance() {
    auto built = std::make_shared<HeroAttr>();
    built->nowHeroJob = DataController::getSaveHeroJob();
    built->knight = knightBase();
    built->fighter = fighterBase();
    // The store keeps one set of counts, so both jobs' records receive the same numbers.
    readSkillPoints(built->knight);
    readSkillPoints(built->fighter);
    // Shares ownership with the caller: a later call replaces this pointer, but a record set still
    // held elsewhere stays alive.
    instance = built;
    return built;
}

const RoleAttribute& HeroAttr::getHeroAttr() const { return nowHeroJob == HeroJob::Fighter ? fighter : knight; }

namespace {

RoleAttribute recordOf(const HeroBaseRecord& base) {
    RoleAttribute a;
    // Life starts at the job's maximum and energy at 0.
    a.setAtk(base.atk).setDef(base.def).setEnergyValue(0).setLifeValue(base.maxLifeValue);
    a.setMaxEnergyValue(base.maxEnergyValue).setMaxLifeValue(base.maxLifeValue);
    a.setCriticalProbability(base.criticalProbability).setLifeGenerationRate(base.lifeGenerationRate);
    return a;
}

} // namespace

RoleAttribute HeroAttr::knightBase() { return recordOf(Balance::active().knight); }

RoleAttribute HeroAttr::fighterBase() { return recordOf(Balance::active().fighter); }

void HeroAttr::readSkillPoints(RoleAttribute& attr) {
    attr.setSkill01Point(DataController::getPointNumData(SKILLPOINT::skill01Point))
        .setSkill02Point(DataController::getPointNumData(SKILLPOINT::skill02Point))
        .setSkill03Point(DataController::getPointNumData(SKILLPOINT::skill03Point))
        .setSkill04Point(DataController::getPointNumData(SKILLPOINT::skill04Point))
        .setSkill05Point(DataController::getPointNumData(SKILLPOINT::skill05Point))
        .setSkill06Point(DataController::getPointNumData(SKILLPOINT::skill06Point))
        .setSkillPoint(DataController::getPointNumData(SKILLPOINT::totalUnUsedSkillPoint));
}

} // namespace orvo
