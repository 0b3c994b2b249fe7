/*
 * Builds the text of the attribute panel and shows or hides that panel. On opening, the saved job
 * picks a base record from HeroAttr, the skill functions add the stored points to it, and
 * previewText turns the record and the point counts into rich text. Nothing is cached between
 * openings and nothing is written back to the store.
 */
#include "game/flow/ShowHeroAtt.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Text.h"
#include "game/heroes/HeroAttr.h"
#include "game/persistence/DataController.h"
#include "game/presentation/NumberText.h"

namespace orvo {
namespace {

// The labels under which the player knows each job's six skills, with the energy label that the
// two jobs spell differently.
struct JobLabels {
    const char* energy;
    // In skill order, matching the points array in previewText. The first entry also carries the
    // heading of the skill section, so it must stay first.
    std::array<const char*, 6> skills;
};

const JobLabels kKnightLabels{"\n <color=#000000>Energy:</color>  ",
                              {"\n ---------skill---------\n <color=#2200AA>Combat skills:</color>  ",
                               "\n <color=#000000>Magic armor:</color>  ", "\n <color=#2200AA>Big stomach king:</color> ",
                               "\n <color=#000000>Tai chi:</color>  ", "\n <color=#2200AA>Super block:</color>  ",
                               "\n <color=#000000>Blessed cloak:</color>  "}};
const JobLabels kFighterLabels{"\n <color=#000000>energy:</color>  ",
                               {"\n ---------skill---------\n <color=#2200AA>Titan's hand:</color>  ",
                                "\n <color=#000000>Strong heart:</color>  ", "\n <color=#2200AA>Partition x2:</color> ",
                                "\n <color=#000000>Insurance:</color>  ", "\n <color=#2200AA>Fatal blow:</color>  ",
                                "\n <color=#000000>Fud:</color>  "}};

} // namespace

void ShowHeroAtt::describe(Fields& f) {
    f.field("content", content);
    f.field("attrPlat", attrPlat);
}

void ShowHeroAtt::start() { closeAttr(); }

void ShowHeroAtt::openAttr() {
    // The text is rebuilt before the panel becomes visible, so figures from an earlier opening are
    // not shown.
    getAttrValueIncludeSkill();
    if (attrPlat) attrPlat->setActive(true);
}

void ShowHeroAtt::closeAttr() {
    if (attrPlat) attrPlat->setActive(false);
}

void ShowHeroAtt::getAttrValueIncludeSkill() {
    const HeroJob job = DataController::getSaveHeroJob();
    // Without a saved job the text keeps what it had, while openAttr still shows the panel.
    if (job == HeroJob::None || !content) return;
    content->text = previewText(job, job == HeroJob::Knight ? knightAttr() : fighterAttr());
}

// The preview is a short sketch with factors of its own (the Knight's first two skills count 7 life
// and 0.5 defence a point here, 10 and 0.2 in the battle); the kingdom shows the fielded figures.
RoleAttribute ShowHeroAtt::knightAttr() {
    // A fresh base record each time, so bonuses do not pile up over repeated openings. With 10
    // points in skill 1 and 4 in skill 2, life is 400 + 70 = 470, atk 8 + 5 = 13, def 6 + 2 = 8
    // and regeneration 6 + 0.4 = 6.4.
    RoleAttribute attr = HeroAttr::knightBase();
    skill_01_Knight(attr);
    skill_o2_Knight(attr);
    return attr;
}

// Only skill 1 changes the Fighter's figures here; the other five appear just as counts. Ten
// points give life 250 + 50 = 300 and atk 12 + 8 = 20.
RoleAttribute ShowHeroAtt::fighterAttr() {
    RoleAttribute attr = HeroAttr::fighterBase();
    skill_01_Fighter(attr);
    return attr;
}

void ShowHeroAtt::skill_01_Knight(RoleAttribute& attr) {
    const auto p1 = static_cast<float>(DataController::getSkill01PointNum());
    attr.maxLifeValue += 7.f * p1;
    // Must follow the raise of the maximum, so that the record stands at full life.
    attr.lifeValue = attr.maxLifeValue;
    attr.atk += 0.5f * p1;
}

void ShowHeroAtt::skill_o2_Knight(RoleAttribute& attr) {
    const auto p2 = static_cast<float>(DataController::getSkill02PointNum());
    attr.def += 0.5f * p2;
    attr.lifeGenerationRate += 0.1f * p2;
}

void ShowHeroAtt::skill_01_Fighter(RoleAttribute& attr) {
    const auto p1 = static_cast<float>(DataController::getSkill01PointNum());
    attr.maxLifeValue += 5.f * p1;
    attr.lifeValue = attr.maxLifeValue;
    attr.atk += 0.8f * p1;
}

std::string ShowHeroAtt::previewText(HeroJob job, const RoleAttribute& attr) {
    // Every job but Fighter gets the Knight's labels, the same fallback as in
    // getAttrValueIncludeSkill.
    const JobLabels& labels = job == HeroJob::Fighter ? kFighterLabels : kKnightLabels;
    const std::array<std::int32_t, 6> points{
        DataController::getSkill01PointNum(), DataController::getSkill02PointNum(), DataController::getSkill03PointNum(),
        DataController::getSkill04PointNum(), DataController::getSkill05PointNum(), DataController::getSkill06PointNum()};
    // The level is the point total divided by 5 as integers: 14 points show level 2, and fewer
    // than 5 show level 0.
    std::string text = " ---------body---------\n <color=#000000>lv:</color>   " +
                       std::to_string(DataController::getAllSkillPointIncludeSkillAndTotal() / 5);
    text += "\n <color=#2200AA>atk:</color>  " + shortDecimal(attr.atk);
    text += "\n <color=#000000>def:</color>  " + shortDecimal(attr.def);
    text += "\n <color=#2200AA>cri:</color>  " + shortDecimal(attr.criticalProbability);
    text += "\n <color=#000000>life:</color>  " + shortDecimal(attr.maxLifeValue);
    text += "\n <color=#2200AA>lifeRegRate:</color>  " + shortDecimal(attr.lifeGenerationRate);
    text += labels.energy + shortDecimal(attr.maxEnergyValue);
    // Each label brings its own line break and colour, so only the count is appended.
    for (std::size_t i = 0; i < points.size(); ++i) text += labels.skills[i] + std::to_string(points[i]);
    return text;
}

} // namespace orvo
