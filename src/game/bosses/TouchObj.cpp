/*
 * Runs one helper monster at a time from summon to departure. While summoning is on, update rolls
 * at an interval; a hit picks a monster and hands it to resetAndStartThis, which fills the shared
 * state that taps, blows and the life bar work on. Taps lower hp until die marks the monster dead,
 * but it keeps its place, and so blocks new rolls, until stopRandomAction and the delayed
 * closeThis clear the state. Static calls go through `me`, and those that start timed work wake
 * the component, which sleeps when neither summoning nor closing is on.
 */
#include "game/bosses/TouchObj.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "game/battle/UIController.h"
#include "game/bosses/BattlefieldDraws.h"

namespace orvo {

namespace {

void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

void play(ParticleSystem* p) {
    if (p) p->play();
}

// Gives null for an index outside the list, so the effect lists may be shorter than helpBoss; show
// and play accept null.
template <class T> T* entry(const std::vector<T*>& list, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

constexpr std::int32_t kBigMonsterIndex = 0;
constexpr std::int32_t kBiggestMonsterIndex = 3;

} // namespace

void TouchObj::describe(Fields& f) {
    f.field("smokes", smokes);
    f.field("helpBoss", helpBoss);
    f.field("hitMonsterPs", hitMonsterPs);
    f.field("hitMonsterClips", hitMonsterClips);
    f.field("hitSoundPlayer", hitSoundPlayer);
    f.field("hpObj", hpObj);
    f.field("hpVolume", hpVolume);
    f.field("randomInterval", randomInterval);
    f.field("hitHeroParticles", hitHeroParticles);
    f.field("dieP", dieP);
    f.field("isTestInfo", isTestInfo);
    f.field("isTest", isTest);
    f.field("probabilityRange", probabilityRange);
    f.field("infoObj", infoObj);
}

void TouchObj::awake() { me = this; }

// Leaves the pointer alone if another instance has taken it over since.
void TouchObj::onDestroy() {
    if (me == this) me = nullptr;
}

void TouchObj::start() {
    // Any value other than "y" brings the hint back at the next summon.
    if (isTestInfo) SettingsStore::current().setString(kKilledMarkKey, "n");
    show(infoObj, false);
    notShowHp();
    for (GameObject* monster : helpBoss) show(monster, false);
    // Built here rather than with the object because randomInterval is a scene field; until then
    // the timer is empty, which update checks for.
    randomTimer.emplace(randomInterval);
    randomActionTimer.emplace(randomInterval);
}

// ---- summoning ----

void TouchObj::startRandomAction() {
    if (me) {
        me->isStartRandomAction = true;
        me->wake();
    }
}

void TouchObj::update() {
    // No summon while a fallen boss's chest holds the fight.
    if (isStartRandomAction && !isStarted && !UIController::isShowNextRankInfo && randomTimer)
        randomTimer->ifTimerOkDoLoop([this] { randomAction(); });
    if (isNeedToClose) closeDelay.ifTimerOkDo([this] { closeThis(); });
    // No summoning and no closing due: nothing to do until one starts.
    if (!isStartRandomAction && !isNeedToClose) sleep();
}

std::int32_t TouchObj::initHpOf(std::int32_t index) {
    if (index == kBigMonsterIndex) return 8;
    if (index == kBiggestMonsterIndex) return 12;
    return 5;
}

void TouchObj::randomAction() {
    if (isStarted || helpBoss.empty()) return;
    // The upper end is exclusive, hence the + 1: with a range of 6 the draw runs from 1 to 6 and
    // only a 1 summons. A second draw then picks the monster, from 0 to the last index.
    if (BattlefieldDraws::range(1, probabilityRange + 1) != 1) return;
    const std::int32_t a = BattlefieldDraws::range(0, static_cast<int>(helpBoss.size()));
    nowMonsterIndex = a;
    if (SettingsStore::current().getString(kKilledMarkKey) != "y") show(infoObj, true);
    GameObject* monster = entry(helpBoss, a);
    resetAndStartThis(monster, monster ? monster->getComponent<Animator>() : nullptr, initHpOf(a), entry(smokes, a));
}

// Starts a monster with full hp and a full bar. It does not clear isAlreadyDie; closeThis does
// that when the previous monster leaves.
void TouchObj::resetAndStartThis(GameObject* targetMonsterObj, Animator* monsterAnimator, std::int32_t initHp,
                                 ParticleSystem* monsterSmoke) {
    if (!me) return;
    me->hp = me->maxHp = initHp;
    me->targetGameObj = targetMonsterObj;
    show(targetMonsterObj, true);
    me->targetAnim = monsterAnimator;
    me->isStarted = true;
    me->smoke = monsterSmoke;
    me->resetAndshowHp();
    if (monsterAnimator) monsterAnimator->play("start");
}

bool TouchObj::isMonsterFighting() {
    return me && me->isStarted && !me->isAlreadyDie && !me->isNeedToClose && me->hp > 0;
}

// ---- taps ----

void TouchObj::touchThis() {
    // Taps on a dead monster stop here, so hp does not fall below 0 and die runs once per monster.
    // A monster with 5 hp plays GetHit on taps 1 to 4 and dies on the fifth.
    if (isAlreadyDie || (!isStarted && !isTest)) return;
    --hp;
    if (targetAnim && hp == 0) die();
    else if (targetAnim && hp > 0) targetAnim->play("GetHit");
    showHit();
}

void TouchObj::die() {
    // Dead before its animator leaves the state it was in, so a blow it was winding up never lands.
    isAlreadyDie = true;
    // Used without a null check because touchThis, the only caller, has already made it.
    targetAnim->play("Die");
    play(dieP);
    notShowHp();
    SettingsStore::current().setString(kKilledMarkKey, "y");
    show(infoObj, false);
}

void TouchObj::showHit() {
    play(entry(hitMonsterPs, nowMonsterIndex));
    if (hitSoundPlayer && nowMonsterIndex >= 0 && static_cast<std::size_t>(nowMonsterIndex) < hitMonsterClips.size())
        hitSoundPlayer->playOneShot(hitMonsterClips[static_cast<std::size_t>(nowMonsterIndex)]);
    // The casts keep the fraction: 6 of 8 hp gives 0.75, where whole-number division would give 0.
    // With isTest a tap can come before any summon, when maxHp is still 0; the bar is then set
    // empty instead of dividing by it.
    setHpAmount(maxHp > 0 ? static_cast<float>(hp) / static_cast<float>(maxHp) : 0.f);
}

// ---- leaving ----

void TouchObj::stopRandomAction() {
    if (!me || !me->isStarted) return;
    // From this moment isMonsterFighting answers false, so a blow still being wound up no longer
    // lands. The smoke starts at once and covers the half second before closeThis hides the
    // monster.
    me->isNeedToClose = true;
    me->wake();
    play(me->smoke);
}

// Returns the state to what a new summon expects, including the dead mark and the closing delay.
// It also turns summoning off, so further monsters need another startRandomAction.
void TouchObj::closeThis() {
    show(targetGameObj, false);
    hp = 0;
    isStarted = false;
    isNeedToClose = false;
    closeDelay.resetThis();
    isAlreadyDie = false;
    isStartRandomAction = false;
    notShowHp();
    nowMonsterIndex = 0;
    // The hint points at the monster; it goes with it.
    show(infoObj, false);
}

// ---- effects and the life bar ----

void TouchObj::playHitHeroParticle(int index) {
    if (me) play(entry(me->hitHeroParticles, index));
}

void TouchObj::notShowHp() {
    if (hpVolume) hpVolume->fillAmount = 1.f;
    show(hpObj, false);
}

// Refilled before it is shown, so a new monster does not start with the fraction left by the last
// one.
void TouchObj::resetAndshowHp() {
    if (hpVolume) hpVolume->fillAmount = 1.f;
    show(hpObj, true);
}

void TouchObj::setHpAmount(float value) {
    if (hpVolume) hpVolume->fillAmount = value;
}

} // namespace orvo
