/*
 * Gives the bosses their skills, run from the hooks that the base calls after an attack, after a
 * strike and while a blow is received. A skill plays its effect or logs its line, then strikes,
 * heals, or changes the boss's own record or intervals. strikeEnemy() deals one fixed blow, while
 * attackBtn() starts a whole normal attack with fresh skill rolls inside the current one. Chances
 * are read from the active balance at each roll, so new numbers count from the next roll on.
 */
#include "game/bosses/Bosses.h"

#include <algorithm>
#include <cmath>

#include "game/balance/Balance.h"

namespace orvo {

namespace {

// Skill chance n of boss 1 ... 11, in percent, from the balance numbers in force.
float skillChance(int boss, int n) {
    // Bosses count from 1 and chances from 0: skillChance(11, 4) reads bossSkills[10].chance[4].
    return Balance::active().bossSkills[static_cast<std::size_t>(boss - 1)].chance[static_cast<std::size_t>(n)];
}

// Heals a share of the maximum, up to the maximum; nothing at full life.
bool healShare(RoleAttribute& attr, float share) {
    if (attr.lifeValue >= attr.maxLifeValue) return false;
    // With a share of 0.15 and a maximum of 1000, life 900 would reach 1050 and is held at 1000.
    // The result tells the caller whether there was anything to heal.
    attr.lifeValue = std::min(attr.maxLifeValue, attr.lifeValue + share * attr.maxLifeValue);
    return true;
}
} // namespace

// Boss 2 ---------------------------------------------------------------------------------------

void BOSS02::skill_01() {
    if (!chance(skillChance(2, 0))) return;
    // The line promises 20 and the heal gives 25; life may pass its maximum by up to 15 until the
    // battle's periodic clamp.
    logSkill("manipulation Strike!! +20HP");
    // With a maximum of 1000, life 990 becomes 1015 and life 991 stays as it is.
    if (attr.lifeValue + 10.f <= attr.maxLifeValue) attr.lifeValue += 25.f;
}

// Boss 3 ---------------------------------------------------------------------------------------

void BOSS03::skill_01() {
    if (!chance(skillChance(3, 0))) return;
    logSkill("tax Strike!!");
    auto dmg = static_cast<std::int32_t>(attr.atk);
    // Each of the five rolls doubles the damage on its own, so the factor runs from 1 to 32. An
    // attack of 10 with three successes strikes for 80.
    for (int roll = 0; roll < 5; ++roll)
        if (chance(skillChance(3, 1))) dmg *= 2;
    strikeEnemy(dmg);
}

// Boss 4 ---------------------------------------------------------------------------------------

void BOSS04::skill_01() {
    if (!chance(skillChance(4, 0))) return;
    logSkill("priceDump strike!!");
    strikeEnemy(chance(skillChance(4, 1)) ? 90 : 55);
}

void BOSS04::afterStrike() { playAttackParticle(); }

// Boss 5 ---------------------------------------------------------------------------------------

void BOSS05::skill_01() {
    if (chance(skillChance(5, 0))) {
        logSkill("fake news A!!");
        strikeEnemy(80);
        // The strike above runs afterStrike(), and with it any nested skill, before this heal, so
        // the deepest link heals first. The limit asks for 100 points of room but 200 are added:
        // with a maximum of 1000, life 900 becomes 1100.
        if (attr.lifeValue + 100.f <= attr.maxLifeValue) attr.lifeValue += 200.f;
        return;
    }
    logSkill("fake news B!!");
    if (attr.lifeValue + 25.f <= attr.maxLifeValue) attr.lifeValue += 25.f;
}

void BOSS05::afterStrike() {
    playAnim(ANIM::attack);
    playAttackParticle();
    // Each strike rolls the skill again. The chain ends when the roll fails, since variant B does
    // not strike, or at the depth cap.
    chained([this] { skill_01(); });
}

// Boss 6 ---------------------------------------------------------------------------------------

void BOSS06::skillTriggers() {
    if (chance(skillChance(6, 0))) skill_01();
}

void BOSS06::skill_01() {
    playMagic(2);
    logSkill("manipulation !!");
    // The shrink compounds with each use: 2 s becomes 1.8 s, then 1.62 s. The energy interval
    // keeps its length.
    atkMaxTimer *= kTimerShrink;
    lifeMaxTimer *= kTimerShrink;
}

// Boss 7 ---------------------------------------------------------------------------------------

void BOSS07::skillTriggers() {
    if (chance(skillChance(7, 0))) skill_01();
}

void BOSS07::skill_01() {
    playMagic(3);
    logSkill("magic dump price !!");
    strikeEnemy(chance(skillChance(7, 1)) ? 180 : 80);
}

void BOSS07::skill_o2() {
    if (chance(skillChance(7, 2))) {
        reduceDmgSk2 = kArmourFactor;
        logSkill("legal armor !!");
        return;
    }
    // Without this reset the armour of an earlier blow would also cover this one.
    reduceDmgSk2 = 1.f;
}

float BOSS07::receivedBlowFactor() {
    // The roll has to come before the return, since it sets the factor for this very blow: 0.25
    // turns a damage of 100 into 25.
    skill_o2();
    return reduceDmgSk2;
}

// Boss 8 ---------------------------------------------------------------------------------------

void BOSS08::skillTriggers() {
    if (chance(skillChance(8, 0))) skill_01();
}

void BOSS08::skill_01() {
    playMagic(4);
    logSkill("hacker attack");
    strikeEnemy(chance(skillChance(8, 1)) ? 600 : 80);
}

// Boss 9 ---------------------------------------------------------------------------------------

void BOSS09::skillTriggers() {
    // Both rolls are made before either skill runs, so nothing the first skill does can come
    // between them.
    const bool first = chance(skillChance(9, 0));
    const bool second = chance(skillChance(9, 1));
    if (first) skill_01();
    if (second) skill_o2();
}

void BOSS09::skill_01() {
    playMagic(1);
    logSkill("i will buy you !!");
    strikeEnemy(150);
}

void BOSS09::skill_o2() {
    playMagic(4);
    logLine("i am ba_k !!", PURPOSE::LIFE);
    healShare(attr, 0.15f);
}

// Boss 10 --------------------------------------------------------------------------------------

void BOSS10::skillTriggers() {
    const bool first = chance(skillChance(10, 0));
    const bool second = chance(skillChance(10, 1));
    if (first) skill_01();
    if (second) skill_o2();
}

void BOSS10::skill_01() {
    playMagic(2);
    logSkill("fake news");
    strikeEnemy(90);
    // This is a full normal attack, so both skills are rolled again one link deeper, within the
    // cap kept by chained().
    attackBtn();
}

void BOSS10::skill_o2() {
    playMagic(3);
    logSkill("Plagiarism idea");
    strikeEnemy(280);
    attackBtn();
}

// Boss 11 --------------------------------------------------------------------------------------

void BOSS11::skillTriggers() {
    // All four rolls are settled before the first skill. The dump then runs once in any case and a
    // second time if `again` succeeded. The control of news starts a nested attack, which finishes
    // with all its own skills before the later ones here run.
    const bool again = chance(skillChance(11, 0));
    const bool news = chance(skillChance(11, 1));
    const bool fiat = chance(skillChance(11, 2));
    const bool tax = chance(skillChance(11, 3));
    skill_01();
    if (again) skill_01();
    if (news) skill_o2();
    if (fiat) skill_o3();
    if (tax) skill_o4();
}

void BOSS11::skill_01() {
    playMagic(1);
    logSkill("dump BTC price!!");
    if (chance(skillChance(11, 4))) strikeEnemy(attr.lifeValue / attr.maxLifeValue < 0.5f ? 250 : 350);
    else strikeEnemy(160);
}

void BOSS11::skill_o2() {
    playMagic(2);
    logSkill("control news");
    strikeEnemy(130);
    attackBtn();
}

void BOSS11::skill_o3() {
    playMagic(3);
    logSkill("fiat is everything!!");
    // At full life the skill ends here, so the generation rate grows only when there was life to
    // heal.
    if (!healShare(attr, 0.05f)) return;
    attr.lifeGenerationRate = std::min(kMaxLifeGenerationRate, attr.lifeGenerationRate + 1.f);
}

void BOSS11::skill_o4() {
    playMagic(4);
    logSkill("high tax");
    // The gain compounds up to the cap: 200 becomes 210, while 240 would become 252 and is held at
    // 250.
    attr.atk = std::min(kMaxAtk, attr.atk * 1.05f);
}

} // namespace orvo
