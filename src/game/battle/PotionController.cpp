/*
 * Keeps potion counts in the settings store and turns a press in battle into one spent potion and
 * its effect. A press passes the battlefield's gate, takes one potion from the store, runs the
 * matching battlefield skill and redraws the labels. The counts have no copy in memory, so each
 * read goes to the store and a change made elsewhere shows at the next redraw. The effects work on
 * a FinisherFight handed in by the caller, take their numbers from the active balance, and share
 * words, particles and sounds with the finisher.
 */
#include "game/battle/PotionController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/balance/Balance.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/UIController.h"
#include "game/combat/RoleTemplate.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/FightWordController.h"
#include "game/presentation/SkillParticleController.h"

namespace orvo {
namespace {

constexpr PotionTypes kAllTypes[] = {PotionTypes::potion1, PotionTypes::potion2, PotionTypes::potion3,
                                     PotionTypes::potion4};

SettingsStore& store() { return SettingsStore::current(); }

// The negated comparison also catches NaN, which fails every comparison and so gives the minimum;
// a plain cast of NaN or of an out-of-range value would be undefined. Both limits are exact in a
// double: 2147483650 becomes 2147483647, and 7.9 becomes 7.
std::int32_t clampToInt32(double v) {
    if (!(v > std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    if (v >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

void play(AudioSource* sound) {
    if (sound) sound->play();
}

void showCount(Text* text, PotionTypes type) {
    if (text) text->text = std::to_string(PotionController::getPotionNum(type));
}

} // namespace

void PotionController::describe(Fields& f) {
    f.field("isTestMode", isTestMode);
    f.field("p1t", p1t);
    f.field("p2t", p2t);
    f.field("p3t", p3t);
    f.field("p4t", p4t);
    f.field("success", success);
    f.field("fail", fail);
}

// The test counts are written before the starter gift, which adds to them: without the first-use
// mark test mode begins at 5 + 3 = 8 of each, with it at 5. The labels come last so that they show
// the result.
void PotionController::start() {
    if (isTestMode)
        for (PotionTypes type : kAllTypes) store().setInt(keyOf(type), kTestModeCount);
    firstPlayAction();
    updatePotionNum();
}

// The enum value is part of the saved key, potion3 with value 2 giving "potion03", so renumbering
// PotionTypes would attach saved counts to other potions.
std::string PotionController::keyOf(PotionTypes type) {
    return "potion0" + std::to_string(static_cast<int>(type) + 1);
}

// The gift is added to what the store already holds, so a count of 2 becomes 5.
void PotionController::firstPlayAction() {
    if (store().getInt(kFirstUseKey) == kFirstUseDone) return;
    for (PotionTypes type : kAllTypes) addPotion(type, kStarterCount);
    store().setInt(kFirstUseKey, kFirstUseDone);
}

std::int32_t PotionController::getPotionNum(PotionTypes type) { return store().getInt(keyOf(type)); }

void PotionController::addPotion(PotionTypes type, std::int32_t num) {
    // Counts have no cap, but they stay inside the stored integer.
    const double sum = static_cast<double>(getPotionNum(type)) + num;
    store().setInt(keyOf(type), clampToInt32(sum));
}

bool PotionController::usePotion(PotionTypes type) {
    const std::int32_t count = getPotionNum(type);
    if (count <= 0) return false;
    // A potion the store could not take away is not spent, so its effect does not run for free.
    return store().setInt(keyOf(type), count - 1);
}

std::int32_t PotionController::getPotion01Num() { return getPotionNum(PotionTypes::potion1); }
std::int32_t PotionController::getPotion02Num() { return getPotionNum(PotionTypes::potion2); }
std::int32_t PotionController::getPotion03Num() { return getPotionNum(PotionTypes::potion3); }
std::int32_t PotionController::getPotion04Num() { return getPotionNum(PotionTypes::potion4); }
void PotionController::setPotion01(std::int32_t num) { addPotion(PotionTypes::potion1, num); }
void PotionController::setPotion02(std::int32_t num) { addPotion(PotionTypes::potion2, num); }
void PotionController::setPotion03(std::int32_t num) { addPotion(PotionTypes::potion3, num); }
void PotionController::setPotion04(std::int32_t num) { addPotion(PotionTypes::potion4, num); }
bool PotionController::usePotion01() { return usePotion(PotionTypes::potion1); }
bool PotionController::usePotion02() { return usePotion(PotionTypes::potion2); }
bool PotionController::usePotion03() { return usePotion(PotionTypes::potion3); }
bool PotionController::usePotion04() { return usePotion(PotionTypes::potion4); }

void PotionController::updatePotionNum() {
    showCount(p1t, PotionTypes::potion1);
    showCount(p2t, PotionTypes::potion2);
    showCount(p3t, PotionTypes::potion3);
    showCount(p4t, PotionTypes::potion4);
}

void PotionController::btnAction(std::int32_t btnNo) {
    if (!BattleFieldController::isPotionCanUse()) return;
    using Effect = void (*)();
    // Indexed by btnNo - 1, the same number that is cast to PotionTypes, so the order here must
    // follow the enum or a button would spend one potion and run another's effect.
    static constexpr Effect kEffects[] = {&BattleFieldController::skillForPotion01,
                                          &BattleFieldController::skillForPotion02,
                                          &BattleFieldController::skillForPotion03,
                                          &BattleFieldController::skillForPotion04};
    // Must stay ahead of the cast and the table lookup, both of which rely on 1 to 4.
    if (btnNo < 1 || btnNo > 4) return;
    const auto type = static_cast<PotionTypes>(btnNo - 1);
    if (!usePotion(type)) {
        play(fail);
        return;
    }
    play(success);
    kEffects[btnNo - 1]();
    updatePotionNum();
}

// ---- the effects ----

namespace {

const PotionNumbers* potionsOf(HeroJob job) {
    if (job == HeroJob::Knight) return &Balance::active().knightPotions;
    if (job == HeroJob::Fighter) return &Balance::active().fighterPotions;
    return nullptr;
}

} // namespace

float PotionEffects::healPercent(HeroJob job) {
    const PotionNumbers* p = potionsOf(job);
    return p ? p->healPercent : 0.f;
}

std::int32_t PotionEffects::strikeSize(HeroJob job, float maxEnergyValue, float maxLifeValue) {
    const PotionNumbers* p = potionsOf(job);
    if (!p) return 0;
    // With factors 8 and 0.5, a maximum energy of 100 and a maximum life of 500 give 800 + 250 =
    // 1050.
    return clampToInt32(std::trunc(maxEnergyValue * p->strikeEnergyFactor + maxLifeValue * p->strikeLifeFactor));
}

void PotionEffects::heal(const FinisherFight& fight) {
    if (fight.job == HeroJob::None || !fight.hero) return;
    RoleAttribute& attr = fight.hero->getThisRoleAttr();
    // The percentage is a whole number, hence the division by 100. At 10 % a hero with 950 of 1000
    // life has a share of 100: life stops at 1000 and the word reads 100.
    const float share = attr.maxLifeValue * healPercent(fight.job) / 100.f;
    attr.lifeValue = std::min(attr.lifeValue + share, attr.maxLifeValue);
    UIController::updateHeroLife(attr);
    // The word shows the whole share, also when the ceiling cut the heal.
    FightWordController::playHpUpWord(clampToInt32(std::trunc(share)));
    // Picks only the particles and the sound; the amount healed is already settled above.
    const FullEnergyReleaseEffective look =
        fight.job == HeroJob::Knight ? FullEnergyReleaseEffective::MidUpHp : FullEnergyReleaseEffective::minUpHp;
    SkillParticleController::playEnergyFinalParticle(look);
    FightSoundController::playEnergyATkSound(look);
}

void PotionEffects::energy(const FinisherFight& fight, const std::function<void()>& energyAction) {
    if (fight.job == HeroJob::None || !fight.hero) return;
    // Gathers, arms or tries to release like the energy button, without its conditions.
    for (std::int32_t i = 0; i < kEnergyCalls; ++i) energyAction();
    SkillParticleController::playEnergyFinalParticle(FullEnergyReleaseEffective::minUpHp);
}

void PotionEffects::blow(const FinisherFight& fight) {
    if (fight.job == HeroJob::None || !fight.hero) return;
    // Goes straight to the outcome, past FullEnergyFinisher::energyAction, so neither the energy
    // reset nor the Knight's extra 50 life on release happens here.
    FullEnergyFinisher::energyFullFinalAction(fight, FullEnergyReleaseEffective::MaxAtk);
}

void PotionEffects::strike(const FinisherFight& fight) {
    if (fight.job == HeroJob::None || !fight.hero) return;
    const RoleAttribute& attr = fight.hero->getThisRoleAttr();
    // The hit and the floating word use the same number, unlike a finisher blow, whose word has
    // its own coefficient.
    const std::int32_t raw = strikeSize(fight.job, attr.maxEnergyValue, attr.maxLifeValue);
    if (fight.heroAttack) fight.heroAttack(raw);
    FightWordController::playBossDownHpWord(raw);
    SkillParticleController::playSkillSoundAndParticle02();
    SkillParticleController::playKSkill04_ElectricPunch();
    SkillParticleController::playKSkill05_lighting();
}

} // namespace orvo
