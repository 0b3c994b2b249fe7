#include "app/orvo-sim/Simulator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/orvo-sim/RunStatics.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCallbacks.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/BoundedJson.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleFieldController.h"
#include "game/battle/FullEnergy.h"
#include "game/battle/PotionController.h"
#include "game/battle/TreasureBox.h"
#include "game/battle/UIController.h"
#include "game/bosses/BossTemplate.h"
#include "game/bosses/DragonAnimControler.h"
#include "game/bosses/TouchObj.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"
#include "game/presentation/FightWordController.h"

#ifndef ORVO_CONTENT_DIR
// A relative fallback, so without the build's definition the scenes are looked up from the working
// directory.
#define ORVO_CONTENT_DIR "content"
#endif

namespace orvo::sim {
namespace {

// The prefixes are cut off in onLine(), so heroLine() and bossLine() compare bare texts such as
// "Energy +4".
constexpr std::string_view kHeroLog = "battle log (hero): ";
constexpr std::string_view kBossLog = "battle log (boss): ";
// A limit for both waits of one skipped boss together, so a battle that never moves on ends in a
// fault and not in an endless loop.
constexpr int kMaxFastForwardFrames = 100000;
constexpr std::string_view kLeaveWithoutPackage = "scene package '";

// Roll slots of the record (see skillRollName).
enum KnightRoll { kKnightStrike2 = 0, kKnightHeal3, kKnightRevive4, kKnightStrike5, kKnightGuard6, kKnightCounter6,
                  kKnightHeal6 };
enum FighterRoll { kFighterCounter2 = 0, kFighterStrike3, kFighterFull5, kFighterHeal6, kFighterStrike6 };

// The number of a "cause N dmg" or "HP -N" line; 0 when there is none.
double numberIn(std::string_view text, std::string_view prefix) {
    // The text must begin with the prefix. "HP -37 left" leaves "37 left", which is cut at the
    // space to "37"; with no space the whole rest is read. The copy gives strtod the terminating
    // zero that a string_view lacks.
    text.remove_prefix(prefix.size());
    const std::size_t end = text.find(' ');
    const std::string number(text.substr(0, end));
    char* stop = nullptr;
    const double v = std::strtod(number.c_str(), &stop);
    return stop == number.c_str() ? 0.0 : v;
}

// Counts the times an animator enters a state: how the floating words show a critical or a miss.
class StateEntries : public AnimatorStateBehaviour {
public:
    void onStateEnter(Animator&, const std::string&) override { ++count; }
    // Grows for the whole run. bossLine() compares it with the last value it saw to spot a
    // critical, and play() takes the misses as a total at the end.
    std::int64_t count = 0;
};

// `none` stands for everything outside a policy's press, such as lines written while the engine
// steps.
enum class Press { none, attack, life, energy, potion };

// What one button press of the policy has written, for reading its skill rolls afterwards.
struct PressLog {
    Press kind = Press::none;
    // Boss life taken by each hero blow of the press, in order.
    std::vector<double> blows;
    // How many blows were already logged when skill 5 was announced; empty when the press never
    // announced it.
    std::optional<std::size_t> blowsAtSkill5;
    bool healed = false;
    bool causeAfterFighterSkill6 = false;
    bool sawFighterSkill6 = false;
    // The press found full energy armed and left it unarmed.
    bool released = false;
};

} // namespace

// The battle scene as read once: its data parsed, ready to be built again for each run, and the
// scene folder for any other scene the battle asks for.
struct BattleScene {
    SceneSource source;
    std::optional<nlohmann::ordered_json> parsed;
    std::size_t bytes = 0;
};

// One battle: the policy's presses as the battle's buttons make them, the record read from the
// game's state and log as they happen, and the rules checked after every frame.
class BattleRun final : public BattleHand {
public:
    BattleRun(const SimSetup& setup, const RunOptions& options, const BattleScene& scene)
        : setup_(setup), options_(options), battleScene_(scene) {
        record_.job = setup.job;
    }
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;

    // Loads the scene with the set-up in the store; nothing has run yet.
    void prepare();
    RunRecord play(Policy& policy, std::uint32_t seed);
    // Unloads the scene and gives the log back.
    void finish();

    const BattleView& view() const override { return view_; }
    void attack() override;
    void life() override;
    void energy() override;
    void potion(int number) override;
    void tapHelper() override;
    void holdChest(bool down) override;
    void continueAfterChest() override;
    void pointerDown(Vec2 at) override { Input::queuePointer({PointerEvent::Kind::Down, at, 0}); }
    void pointerUp(Vec2 at) override { Input::queuePointer({PointerEvent::Kind::Up, at, 0}); }
    // The key is noted so that frame() can queue its release after the next engine step; it is
    // thus held for that step and goes up in the one after.
    void key(Key k) override {
        Input::queueKey(k, true);
        keysDown_.push_back(k);
    }

private:
    bool load();
    void fastForwardTo(std::int32_t rank);
    void fillView();
    void readPotions();
    void frame(Policy& policy);
    void afterFrame();
    void checkRank();
    bool ended();
    void fault(const std::string& what);

    void onLine(LogLevel level, std::string_view line);
    void heroLine(std::string_view text);
    void bossLine(std::string_view text);
    void settlePendingRolls(bool byNextLine, std::string_view text);
    void addDamage(DamageSource source, double amount);
    void startPress(Press kind);
    void endPress();
    void noteDragon();

    PlayableHero* hero() const;
    bool heroCanPress() const;
    // The two roll enums overlap: slot 0 is the Knight's kKnightStrike2 or the Fighter's
    // kFighterCounter2. The job in the record decides which is meant, so a slot must come from the
    // enum of the hero being played.
    SkillTally& roll(int slot) { return record_.skills[static_cast<std::size_t>(slot)]; }
    // Skills are numbered from 1, so points(6) reads skills[5].
    std::int32_t points(int skill) const { return setup_.skills[static_cast<std::size_t>(skill - 1)]; }
    // Frames are counted in frame() alone, so the clock starts at the policy's first frame and
    // leaves out the set-up step and the skipped bosses. With a delta of 0.02, frame 150 is second
    // 3.
    double now() const { return static_cast<double>(record_.frames) * options_.delta; }

    const SimSetup& setup_;
    const RunOptions& options_;
    const BattleScene& battleScene_;
    RunRecord record_;
    BattleView view_;
    Scene* scene_ = nullptr;
    BattleFieldController* battle_ = nullptr;
    PotionController* potions_ = nullptr;
    StateEntries criticals_, misses_;
    std::int64_t criticalsSeen_ = 0;
    // True while the policy plays. Lines from loading and from skipped bosses do not enter the
    // record, though errors among them are still faults.
    bool counting_ = false;

    PressLog press_;
    bool pendingRevive_ = false;
    bool pendingGuard_ = false;
    // Set by the boss's "cause" line or the Knight's skill 6 line, and cleared by the hero's own
    // "HP -" line and at each frame's start. It separates a counter-strike from the dragon's blow.
    bool receivingBlow_ = false;
    bool lastWasEnergyStep_ = false;
    // Chosen at the hero's "cause" line and used at the boss's "HP -" line, where the amount is
    // known.
    DamageSource outsideSource_ = DamageSource::skill;
    // What the frame wrote, for the checks.
    int heroLinesThisFrame_ = 0, bossLinesThisFrame_ = 0, rewardLinesThisFrame_ = 0;
    bool dragonPending_ = false;
    bool helperDown_ = false;
    bool chestWasOpen_ = false;
    std::array<bool, kBosses> chestOpened_{};
    std::int32_t lastRank_ = 1;
    RoleTemplate* lastEnemy_ = nullptr;
    std::int32_t bossOnStage_ = 1;
    double bossCameOn_ = 0.0;
    bool bossDownSeen_ = false;
    std::vector<Key> keysDown_;
    bool potionsRead_ = false;
    bool left_ = false;
    bool loaded_ = false;
    bool playing_ = false;
    std::string loadFault_;
    Debug::Sink previousSink_;
};

// The set-up's job picks the fighter. Null until the battle is loaded, or when the scene has no
// such hero.
PlayableHero* BattleRun::hero() const {
    if (!battle_) return nullptr;
    if (setup_.job == HeroJob::Knight) return battle_->hero_knight;
    return battle_->hero_fighter;
}

// Decides whether a press counts as a chance for a roll. The press itself is passed to the game
// regardless.
bool BattleRun::heroCanPress() const {
    const PlayableHero* h = hero();
    return h && !h->isDeathrole && battle_->nowEnemy && !battle_->nowEnemy->isDeath() &&
           !UIController::isShowNextRankInfo;
}

// Keeps the first fault and drops later ones, since they may follow from it. A fault in the record
// also ends the loop in play(). With checks switched off nothing is kept.
void BattleRun::fault(const std::string& what) {
    if (!options_.check) return;
    // Before its seed is known the battle is being loaded; play() names the seed.
    if (!playing_) {
        if (loadFault_.empty()) loadFault_ = what;
        return;
    }
    if (record_.fault.empty())
        record_.fault = "seed " + std::to_string(record_.seed) + ", frame " + std::to_string(record_.frames) + ": " + what;
}

// ---- the log ----

void BattleRun::onLine(LogLevel level, std::string_view line) {
    // Printed before any filtering, so a trace also holds the lines of loading and skipping, all
    // under frame 0.
    if (options_.trace)
        std::fprintf(stderr, "%lld %.*s\n", static_cast<long long>(record_.frames), static_cast<int>(line.size()),
                     line.data());
    // The simulator loads no other scene: a change away from the battle fails for want of its
    // package, and means the player has left.
    if (level == LogLevel::Error && counting_ && line.starts_with(kLeaveWithoutPackage)) {
        left_ = true;
        return;
    }
    // Stands before the counting test so that errors during loading and skipping are kept as well.
    if (level == LogLevel::Error) fault("engine error: " + std::string(line));
    if (!counting_) return;
    if (line.starts_with(kHeroLog)) heroLine(line.substr(kHeroLog.size()));
    else if (line.starts_with(kBossLog)) bossLine(line.substr(kBossLog.size()));
    else if (line.starts_with("reward: ") || line.starts_with("inventory saved: ")) {
        // afterFrame() compares this number with the chest's state: reward lines belong to the
        // frame in which a chest opens.
        ++rewardLinesThisFrame_;
        if (line == "reward: one magic point") ++record_.magicPointsWon;
        else if (line == "reward: one skill point") ++record_.skillPointsWon;
    }
}

// The rolls whose outcome shows only in what follows: the Knight's rising again (the hero acts
// once more) and its guard and counter (the next line of the blow received).
void BattleRun::settlePendingRolls(bool byNextLine, std::string_view text) {
    const PlayableHero* h = hero();
    // Settled either by the next hero line or at the end of the frame, whichever comes first. If
    // the hero is still down at the frame's end, the chance stays counted without a success.
    if (pendingRevive_) {
        pendingRevive_ = false;
        if (byNextLine || (h && !h->isDeathrole)) ++roll(kKnightRevive4).fired;
    }
    // Unlike the revival, a frame's end does not settle the guard; it waits for the next hero
    // line. A "cause" line there means the hero struck back, and a damage factor below 1 means the
    // guard took something off.
    if (pendingGuard_ && byNextLine) {
        pendingGuard_ = false;
        // With no points the guard takes nothing off, fired or not.
        if (points(6) > 0) {
            ++roll(kKnightGuard6).chances;
            if (h && h->reduceDamagePercent < 1.f) ++roll(kKnightGuard6).fired;
        }
        ++roll(kKnightCounter6).chances;
        if (text.starts_with("cause ")) ++roll(kKnightCounter6).fired;
    }
}

void BattleRun::heroLine(std::string_view text) {
    ++heroLinesThisFrame_;
    // The Fighter's full-energy skill rolls right after an energy step's line.
    const bool afterEnergyStep = std::exchange(lastWasEnergyStep_, text == "Energy +4");
    // Must run before this line is interpreted: otherwise a line announcing skill 4 or 6 would
    // settle the very roll it opens.
    settlePendingRolls(true, text);
    const bool knight = setup_.job == HeroJob::Knight;
    if (text.starts_with("cause ")) {
        if (press_.kind != Press::none) {
            // The blow starts at 0 and bossLine() adds what the boss really loses: "cause 40 dmg"
            // followed by the boss's "HP -36" gives 36. A blow that takes nothing stays 0 but
            // keeps its place, which endPress() relies on when it counts blows.
            press_.blows.push_back(0.0);
            if (press_.sawFighterSkill6) press_.causeAfterFighterSkill6 = true;
        } else {
            // Outside the player's presses a blow is a counter-strike while a blow is being
            // received, else the dragon's.
            outsideSource_ = !receivingBlow_ && battle_ && battle_->isDragonNeedMakeDamage ? DamageSource::dragon
                                                                                          : DamageSource::skill;
        }
        return;
    }
    // The Knight's skill 6 is rolled while a blow comes in, so a "cause" line after it is credited
    // to the skill and not to the dragon.
    if (text == "use SKILL 06 !!" && knight) receivingBlow_ = true;
    if (text.starts_with("HP -")) {
        receivingBlow_ = false;
        ++record_.bossBlows;
        // The Fighter's counter logs a line just when it fires, so its chances are counted from
        // the blows received.
        if (!knight) ++roll(kFighterCounter2).chances;
        return;
    }
    if (text.starts_with("HP +")) {
        press_.healed = true;
        return;
    }
    // The attack's rolls are read inside the policy's attack presses, where the blows around them
    // show; an attack made by a touch on the screen is left out.
    const bool inAttack = press_.kind == Press::attack;
    if (knight) {
        if (text.starts_with("SKILL 03 !!") && inAttack) {
            // This line appears whether or not the skill worked; a blow logged earlier in the same
            // press is what shows success.
            ++roll(kKnightHeal3).chances;
            if (!press_.blows.empty()) ++roll(kKnightHeal3).fired;
        } else if (text == "use SKILL 05 !!" && inAttack) {
            ++roll(kKnightStrike5).chances;
            // Whether the strike fired is not known yet; endPress() compares this with the final
            // number of blows.
            press_.blowsAtSkill5 = press_.blows.size();
        } else if (text == "use SKILL 06 !!") {
            pendingGuard_ = true;
        } else if (text == "use SKILL 04 !!") {
            ++roll(kKnightRevive4).chances;
            pendingRevive_ = true;
        }
        return;
    }
    if (text.starts_with("SKILL 02 !!")) ++roll(kFighterCounter2).fired;
    else if (text.starts_with("SKILL 03 !!")) {
        if (inAttack) ++roll(kFighterStrike3).fired;
    } else if (text.starts_with("SKILL 05!!")) {
        if (inAttack || afterEnergyStep) ++roll(kFighterFull5).fired;
    }
    else if (text == "use SKILL 06 !!") {
        ++roll(kFighterHeal6).fired;
        // The strike's roll is read where an energy press shows what follows it.
        if (press_.kind == Press::energy) {
            ++roll(kFighterStrike6).chances;
            press_.sawFighterSkill6 = true;
        }
    } else if (text == "Energy +4") {
        // One energy step gives both full-energy and heal skills a chance, whatever led to the
        // step.
        ++roll(kFighterFull5).chances;
        ++roll(kFighterHeal6).chances;
    }
}

void BattleRun::bossLine(std::string_view text) {
    ++bossLinesThisFrame_;
    if (text.starts_with("cause ")) receivingBlow_ = true;
    if (!text.starts_with("HP -")) return;
    ++record_.heroBlows;
    // Several entries since the last blow still make one critical, because the seen count jumps to
    // the current one.
    if (criticals_.count != criticalsSeen_) {
        ++record_.heroCriticals;
        criticalsSeen_ = criticals_.count;
    }
    const double lost = numberIn(text, "HP -");
    if (press_.kind != Press::none) {
        // The amount joins the latest blow of the press, and endPress() shares it out once the
        // order of all blows is known.
        if (!press_.blows.empty()) press_.blows.back() += lost;
        return;
    }
    addDamage(outsideSource_, lost);
}

void BattleRun::addDamage(DamageSource source, double amount) {
    record_.damageBySource[static_cast<std::size_t>(source)] += amount;
}

// ---- presses ----

void BattleRun::startPress(Press kind) {
    // Presses run as startPress(), the game's button, endPress(). Lines logged in between belong
    // to the press; anything left from earlier, such as a heal between presses, is wiped here.
    press_ = PressLog{};
    press_.kind = kind;
}

void BattleRun::endPress() {
    const PressLog p = press_;
    press_ = PressLog{};
    const bool knight = setup_.job == HeroJob::Knight;
    double total = 0.0;
    for (double b : p.blows) total += b;
    switch (p.kind) {
    case Press::attack:
        // The normal blow comes last; the skills' strikes before it.
        if (!p.blows.empty()) {
            // Blows of 12 and 30 give 30 to the attack and 12 to the skills.
            addDamage(DamageSource::attack, p.blows.back());
            addDamage(DamageSource::skill, total - p.blows.back());
        }
        // After the announcement two more blows are needed, the strike and the normal one.
        // Announced after 1 blow, a total of 3 means it fired, while 2 means just the normal blow
        // followed.
        if (knight && p.blowsAtSkill5 && p.blows.size() >= *p.blowsAtSkill5 + 2) ++roll(kKnightStrike5).fired;
        break;
    case Press::life:
        addDamage(DamageSource::skill, total);
        // The life button deals no blow of its own, so a blow here is taken as the Knight's skill
        // 2.
        if (knight && !p.blows.empty()) ++roll(kKnightStrike2).fired;
        break;
    case Press::energy:
        addDamage(p.released ? DamageSource::finisher : DamageSource::skill, total);
        if (knight && p.healed) ++roll(kKnightHeal6).fired;
        if (!knight && p.causeAfterFighterSkill6) ++roll(kFighterStrike6).fired;
        break;
    case Press::potion: addDamage(DamageSource::potion, total); break;
    case Press::none: break;
    }
    // The flag is read after presses as well as after frames, so an answer raised by a press and
    // used up in the following step is still counted.
    noteDragon();
}

void BattleRun::attack() {
    if (!battle_) return;
    // Asked before the button, because the blow may fell the boss and change the answer.
    const bool counts = heroCanPress();
    if (counts && setup_.job == HeroJob::Fighter) {
        ++roll(kFighterStrike3).chances;
        ++roll(kFighterFull5).chances;
    }
    startPress(Press::attack);
    battle_->atkBtn();
    endPress();
}

void BattleRun::life() {
    if (!battle_) return;
    const PlayableHero* h = hero();
    // The Knight's strike needs room for its 5 energy.
    if (setup_.job == HeroJob::Knight && h && !h->isDeathrole &&
        h->attr.energyValue + HeroKnight::kLifeButtonEnergy <= h->attr.maxEnergyValue)
        ++roll(kKnightStrike2).chances;
    startPress(Press::life);
    battle_->lifeBtn();
    endPress();
}

void BattleRun::energy() {
    if (!battle_) return;
    const PlayableHero* h = hero();
    const bool wasArmed = battle_->isFullEnergyStatus;
    // heroCanPress() comes first: it is false without a hero, so `h` is dereferenced only when
    // set.
    const bool steps = heroCanPress() && !DragonAnimControler::isInCD() && !wasArmed &&
                       h->attr.energyValue < h->attr.maxEnergyValue;
    // The Knight's free heal shows only below full life.
    if (steps && setup_.job == HeroJob::Knight && h->attr.lifeValue < h->attr.maxLifeValue)
        ++roll(kKnightHeal6).chances;
    // Taken from the view before the press, so the finisher is graded by the marker position the
    // policy acted on.
    const float marker = view_.marker;
    startPress(Press::energy);
    battle_->energyBtn();
    press_.released = wasArmed && !battle_->isFullEnergyStatus;
    if (press_.released)
        ++record_.finishers[static_cast<std::size_t>(FullEnergy::getResult(marker))];
    endPress();
}

void BattleRun::potion(int number) {
    if (!potions_ || number < 1 || number > 4) return;
    const auto type = static_cast<PotionTypes>(number - 1);
    // A press may be refused, so a potion counts as used only when the stock really dropped.
    // Numbers 1 to 4 map to types 0 to 3.
    const std::int32_t before = PotionController::getPotionNum(type);
    startPress(Press::potion);
    potions_->btnAction(number);
    endPress();
    if (PotionController::getPotionNum(type) < before) ++record_.potionsUsed[static_cast<std::size_t>(number - 1)];
    readPotions();
}

void BattleRun::tapHelper() {
    if (TouchObj::me) TouchObj::me->touchThis();
}

void BattleRun::holdChest(bool down) {
    if (!TreasureBox::me) return;
    if (down) TreasureBox::me->pointEnterBox();
    else TreasureBox::me->pointUpBox();
}

void BattleRun::continueAfterChest() {
    // Ignored until the chest has been completed, so a policy cannot close one unopened.
    if (TreasureBox::me && TreasureBox::me->isAlreadyCompleteThis) TreasureBox::me->initThis();
}

// ---- frames ----

void BattleRun::noteDragon() {
    if (!battle_) return;
    // Counts changes, not frames: a flag that reads off, on, on, off gives one answer and one
    // strike.
    const bool pending = battle_->isDragonNeedMakeDamage;
    if (pending && !dragonPending_) ++record_.dragonAnswers;
    if (!pending && dragonPending_) ++record_.dragonStrikes;
    dragonPending_ = pending;
}

void BattleRun::readPotions() {
    for (int i = 0; i < 4; ++i)
        view_.potions[static_cast<std::size_t>(i)] = PotionController::getPotionNum(static_cast<PotionTypes>(i));
    potionsRead_ = true;
}

void BattleRun::fillView() {
    BattleView& v = view_;
    v.time = now();
    if (const PlayableHero* h = hero()) {
        v.heroLife = h->attr.lifeValue;
        v.heroMaxLife = h->attr.maxLifeValue;
        v.heroEnergy = h->attr.energyValue;
        v.heroMaxEnergy = h->attr.maxEnergyValue;
        v.heroAtkSpeed = h->attr.atkSpeed;
        v.heroDead = h->isDeathrole;
    }
    v.bossDead = battle_->nowEnemy && battle_->nowEnemy->isDeath();
    const TreasureBox* chest = TreasureBox::me;
    // Open and waiting exclude each other. A chest in its final action is neither, so the policy
    // is not told to continue twice.
    v.chestOpen = chest && UIController::isShowNextRankInfo && chest->isAlreadyCompleteThis && !chest->isFinalAction;
    v.chestWaiting = chest && UIController::isShowNextRankInfo && chest->isThisStarted && !chest->isAlreadyCompleteThis;
    v.finisherArmed = battle_->isFullEnergyStatus;
    // Ready means armed and with the full-energy timer either finished or at its interval.
    v.finisherReady = v.finisherArmed && (battle_->energyFullCD.isAlreadyDo ||
                                          battle_->energyFullCD.timer >= battle_->energyFullCD.interval_Second);
    v.marker = 0.f;
    // The bar on screen is preferred; without one the raw value is clamped to the same 0 to 1
    // range.
    if (FullEnergy::me)
        v.marker = FullEnergy::me->bar ? FullEnergy::me->bar->value() : std::clamp(FullEnergy::me->nowValue, 0.f, 1.f);
    v.dragonResting = DragonAnimControler::isInCD();
    v.helperFighting = TouchObj::isMonsterFighting();
    // The counts change only by the potion buttons, which read them again.
    if (!potionsRead_) readPotions();
}

void BattleRun::frame(Policy& policy) {
    heroLinesThisFrame_ = bossLinesThisFrame_ = rewardLinesThisFrame_ = 0;
    receivingBlow_ = false;
    const PlayableHero* h = hero();
    // Taken before the policy acts, so a death during this frame does not turn its own last lines
    // into a fault.
    const bool heroWasDead = h && h->isDeathrole;
    RoleTemplate* enemyAtStart = battle_->nowEnemy;
    const bool bossWasDead = enemyAtStart && enemyAtStart->isDeath();
    fillView();
    policy.act(*this, options_.delta);
    const std::vector<Key> released = std::exchange(keysDown_, {});
    FrameLoop::step(options_.delta);
    for (Key k : released) Input::queueKey(k, false);
    ++record_.frames;
    // Comes after the step, when the hero has had the whole frame to rise again.
    settlePendingRolls(false, {});
    if (options_.afterFrame) options_.afterFrame(record_.frames);
    if (heroWasDead && heroLinesThisFrame_ > 0) fault("the fallen hero acts");
    // The enemy is compared too, because a new boss may come on stage and write lines within this
    // frame.
    if (bossWasDead && battle_->nowEnemy == enemyAtStart && bossLinesThisFrame_ > 0)
        fault("the fallen boss " + std::to_string(bossOnStage_) + " acts");
    afterFrame();
}

void BattleRun::afterFrame() {
    noteDragon();
    const double t = now();
    // The boss on stage and its fall.
    if (battle_->nowEnemy != lastEnemy_) {
        auto* boss = dynamic_cast<BossTemplate*>(battle_->nowEnemy);
        const std::int32_t number = boss ? boss->bossNumber() : 0;
        if (number != bossOnStage_ + 1) fault("boss " + std::to_string(number) + " follows boss " +
                                              std::to_string(bossOnStage_));
        lastEnemy_ = battle_->nowEnemy;
        bossOnStage_ = number;
        bossCameOn_ = t;
        bossDownSeen_ = false;
        record_.rankReached = std::max(record_.rankReached, number);
    }
    if (!bossDownSeen_ && battle_->nowEnemy && battle_->nowEnemy->isDeath() && bossOnStage_ >= 1 &&
        bossOnStage_ <= kBosses) {
        // Keeps the fall from being recorded again on later frames. Boss 3 arriving at second 40
        // and falling at 52.5 puts 12.5 in index 2.
        bossDownSeen_ = true;
        const auto i = static_cast<std::size_t>(bossOnStage_ - 1);
        record_.secondsToKill[i] = t - bossCameOn_;
        record_.secondsFought[i] = t - bossCameOn_;
        if (const PlayableHero* h = hero())
            record_.lifeLeft[i] = h->attr.maxLifeValue > 0.f ? h->attr.lifeValue / h->attr.maxLifeValue : 0.f;
    }
    // Runs after the stage is updated above, since it judges the rank by the boss number and its
    // fall.
    checkRank();
    // Chests: each box opens once and rewards come only with an opening.
    const TreasureBox* chest = TreasureBox::me;
    const bool open = chest && chest->isAlreadyCompleteThis;
    // Acts on the frame the chest turns complete, not on those it stays so. nowBossTreasure counts
    // from 0, hence the +1 in the message.
    if (open && !chestWasOpen_) {
        const auto box = static_cast<std::size_t>(chest->nowBossTreasure);
        // One opening grants two rewards at most (an item or a point from the list, and a point).
        if ((box < chestOpened_.size() && chestOpened_[box]) || rewardLinesThisFrame_ > 2)
            fault("the chest of boss " + std::to_string(box + 1) + " is granted twice");
        if (box < chestOpened_.size()) chestOpened_[box] = true;
        if (chest->t1 && chest->t1->text != TreasureBox::kNoRewardText) record_.itemsWon.push_back(chest->t1->text);
    } else if (rewardLinesThisFrame_ > 0) {
        fault("a reward is granted outside a chest opening");
    }
    chestWasOpen_ = open;
    const bool helperDown = TouchObj::me && TouchObj::me->isStarted && TouchObj::me->isAlreadyDie;
    if (helperDown && !helperDown_) ++record_.helpersKilled;
    helperDown_ = helperDown;
}

// The rank follows the boss on stage: its own number while it stands, one more once it has
// fallen (the battle may move it on a frame later), and the win after the last box.
void BattleRun::checkRank() {
    const std::int32_t rank = battle_->rank;
    if (rank < lastRank_) fault("rank " + std::to_string(rank) + " follows rank " + std::to_string(lastRank_));
    lastRank_ = rank;
    // While boss 4 stands the rank must be 4; once it has fallen, 4 or 5 is accepted. After the
    // last boss kWon is allowed as well.
    const bool fits = bossDownSeen_ ? rank == bossOnStage_ || rank == bossOnStage_ + 1 ||
                                          (bossOnStage_ == kBosses && rank == BattleFieldController::kWon)
                                    : rank == bossOnStage_;
    if (!fits)
        fault("rank " + std::to_string(rank) + " while boss " + std::to_string(bossOnStage_) +
              (bossDownSeen_ ? " has fallen" : " is on stage"));
}

// The order ranks the outcomes: a hero who falls on the frame the time runs out has died, not
// timed out.
bool BattleRun::ended() {
    const PlayableHero* h = hero();
    if (h && h->isDeathrole) {
        record_.outcome = Outcome::died;
        return true;
    }
    if (left_) {
        record_.outcome = Outcome::left;
        return true;
    }
    if (battle_->rank == BattleFieldController::kWon) {
        record_.outcome = Outcome::won;
        return true;
    }
    if (now() >= options_.maxGameSeconds) {
        record_.outcome = Outcome::timedOut;
        return true;
    }
    return false;
}

bool BattleRun::load() {
    try {
        const BattleScene& b = battleScene_;
        scene_ = b.parsed ? &SceneManager::setActiveScene(SceneLoader::build("battle", *b.parsed, b.bytes))
                          : &SceneManager::loadScene("battle");
    } catch (const std::exception& e) {
        loadFault_ = std::string("the battle scene does not load: ") + e.what();
        return false;
    }
    battle_ = scene_->findObjectOfType<BattleFieldController>();
    potions_ = scene_->findObjectOfType<PotionController>();
    if (!battle_) {
        loadFault_ = "the battle scene has no BattleFieldController";
        return false;
    }
    if (options_.lean) {
        for (ParticleSystem* p : scene_->findObjectsOfType<ParticleSystem>()) p->setEnabled(false);
    }
    return true;
}

// Bosses before the starting rank fall at once; their chests are closed unopened.
void BattleRun::fastForwardTo(std::int32_t rank) {
    // A starting rank of 4 skips bosses 1, 2 and 3. Rank 1 skips none.
    for (std::int32_t r = 1; r < rank; ++r) {
        RoleTemplate* boss = battle_->nowEnemy;
        // Life is lowered to 1 first so that a blow of 1 is enough for a full-life boss.
        boss->getThisRoleAttr().lifeValue = 1.f;
        boss->takeDamage(1.f, -1.f, 0.f);
        int frames = 0;
        while (!UIController::isShowNextRankInfo && frames++ < kMaxFastForwardFrames) FrameLoop::step(options_.delta);
        // Closing the chest has to wait for the next-rank display and come before the second wait,
        // in which the next boss replaces this one.
        if (TreasureBox::me) TreasureBox::me->initThis();
        while (battle_->nowEnemy == boss && frames++ < kMaxFastForwardFrames) FrameLoop::step(options_.delta);
        if (battle_->nowEnemy == boss) {
            fault("the battle does not move past boss " + std::to_string(r));
            return;
        }
    }
}

void BattleRun::prepare() {
    previousSink_ = Debug::setSink([this](LogLevel level, std::string_view line) { onLine(level, line); });
    SceneManager::addSource("sim", battleScene_.source);
    if (!options_.keepStore) applySetup(setup_);
    loaded_ = load();
}

RunRecord BattleRun::play(Policy& policy, std::uint32_t seed) {
    record_.seed = seed;
    playing_ = true;
    if (!loadFault_.empty()) record_.fault = "seed " + std::to_string(seed) + ", loading the battle: " + loadFault_;
    if (!loaded_ || !record_.fault.empty()) return record_;
    // The draws start from the seed at the first frame, so a battle loaded once and copied for
    // each run plays as one loaded for it.
    Random::seedRun(seed);
    FrameLoop::step(options_.delta);  // the first frame sets the fighters up
    if (const PlayableHero* h = hero()) {
        record_.attackAtStart = h->attr.atk;
        record_.defenceAtStart = h->attr.def;
        record_.lifeAtStart = h->attr.maxLifeValue;
    }
    fastForwardTo(setup_.startRank);
    if (FightWordController::me) {
        if (FightWordController::me->criWord) FightWordController::me->criWord->addStateBehaviour("action", criticals_);
        if (FightWordController::me->missWord) FightWordController::me->missWord->addStateBehaviour("action", misses_);
    }
    lastEnemy_ = battle_->nowEnemy;
    if (auto* boss = dynamic_cast<BossTemplate*>(lastEnemy_)) bossOnStage_ = boss->bossNumber();
    record_.rankReached = bossOnStage_;
    lastRank_ = battle_->rank;
    dragonPending_ = battle_->isDragonNeedMakeDamage;
    counting_ = true;
    if (options_.beforeFirstFrame) options_.beforeFirstFrame();
    while (!ended() && record_.fault.empty()) frame(policy);
    counting_ = false;
    record_.gameSeconds = now();
    if (!bossDownSeen_ && bossOnStage_ >= 1 && bossOnStage_ <= kBosses)
        record_.secondsFought[static_cast<std::size_t>(bossOnStage_ - 1)] = now() - bossCameOn_;
    record_.bossMisses = misses_.count;
    return record_;
}

// The scene is unloaded while the sink is still ours, and the old sink returns before this object
// dies, since the sink points to it.
void BattleRun::finish() {
    SceneManager::unloadAll();
    SceneManager::removeSource("sim");
    Debug::setSink(std::move(previousSink_));
}


std::string defaultSceneFolder() { return std::string(ORVO_CONTENT_DIR) + "/scenes"; }

PreparedBattle::PreparedBattle(const SimSetup& setup, const RunOptions& options)
    : setup_(setup), options_(options), scene_(std::make_unique<BattleScene>()) {
    scene_->source = folderSceneSource(options.sceneFolder.empty() ? defaultSceneFolder() : options.sceneFolder);
    // A scene that cannot be read or parsed now is loaded by each run the usual way, which says why.
    if (const std::optional<std::string> text = scene_->source("battle")) {
        nlohmann::ordered_json doc;
        std::string error;
        if (text->size() <= SceneLoader::kMaxTextBytes && parseBoundedJson(*text, SceneLoader::kMaxNesting, doc, error)) {
            scene_->parsed = std::move(doc);
            scene_->bytes = text->size();
        }
    }
}

PreparedBattle::~PreparedBattle() = default;

RunRecord PreparedBattle::play(std::string_view policyName, const PolicySettings& settings, std::uint32_t seed) {
    resetRunStatics(0, options_.keepStore);
    RunRecord record;
    {
        BattleRun run(setup_, options_, *scene_);
        run.prepare();
        if (std::unique_ptr<Policy> policy = makePolicy(policyName, settings, seed)) {
            record = run.play(*policy, seed);
        } else {
            record.seed = seed;
            record.fault = "unknown policy " + std::string(policyName);
        }
        run.finish();
    }
    // Nothing of this battle is left for the next: its scene is gone and the statics start over.
    resetRunStatics(0, options_.keepStore);
    return record;
}

RunRecord runBattle(const SimSetup& setup, std::string_view policyName, const PolicySettings& settings,
                    std::uint32_t seed, const RunOptions& options) {
    // Loads, plays once and unloads on return. Callers who want loading apart from playing use
    // PreparedBattle themselves.
    PreparedBattle battle(setup, options);
    return battle.play(policyName, settings, seed);
}

} // namespace orvo::sim
