#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class Animator;
class AudioSource;
class GameObject;
class Image;
class ParticleSystem;

// The boss's helper monsters. From the second boss on, a roll each `randomInterval` may summon
// one (one chance in `probabilityRange`); one monster at most is on the field. The player taps it
// to death (its collider's tap calls touchThis); a dead monster stays until its boss falls, and
// then every monster on the field leaves after a short smoke.
class TouchObj : public Component {
public:
    // Set on creation.
    static inline TouchObj* me = nullptr;
    ParticleSystem* smoke = nullptr;
    std::vector<GameObject*> helpBoss;
    std::vector<ParticleSystem*> smokes;
    std::vector<ParticleSystem*> hitMonsterPs;
    // Sound resource names, one per monster.
    std::vector<std::string> hitMonsterClips;
    AudioSource* hitSoundPlayer = nullptr;
    GameObject* hpObj = nullptr;
    Image* hpVolume = nullptr;
    float randomInterval = 1.f;
    std::optional<VsTimer> randomTimer;
    std::vector<ParticleSystem*> hitHeroParticles;
    ParticleSystem* dieP = nullptr;
    // Scene switch: forget at the first frame that the player has already killed a monster.
    bool isTestInfo = false;
    GameObject* targetGameObj = nullptr;
    Animator* targetAnim = nullptr;
    bool isNeedToClose = false;
    VsTimer closeDelay{0.5f};
    std::int32_t maxHp = 0;
    std::int32_t hp = 0;
    bool isStarted = false;
    // Scene switch: taps count even without a monster.
    bool isTest = false;
    bool isAlreadyDie = false;
    bool isStartRandomAction = false;
    std::optional<VsTimer> randomActionTimer;
    std::int32_t nowMonsterIndex = 0;
    std::int32_t probabilityRange = 6;
    // The hint shown with a summon until the player has killed a monster.
    GameObject* infoObj = nullptr;

    // "y" once the player has killed a helper monster.
    static constexpr const char* kKilledMarkKey = "testHelperMonster";

    void describe(Fields& f) override;

    static void startRandomAction();
    // The monster on the field, dead or alive, leaves half a second later.
    static void stopRandomAction();
    void touchThis();
    static void resetAndStartThis(GameObject* targetMonsterObj, Animator* monsterAnimator, std::int32_t initHp,
                                  ParticleSystem* smoke);
    void closeThis();
    static void playHitHeroParticle(int index);
    void notShowHp();
    void resetAndshowHp();
    void setHpAmount(float value);

    // The summon roll of one interval.
    void randomAction();
    // Taps monster `index` takes.
    static std::int32_t initHpOf(std::int32_t index);
    // A living monster is on the field and not leaving; only such a monster strikes.
    static bool isMonsterFighting();

    static void resetStatics() { me = nullptr; }

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void die();
    void showHit();
};

} // namespace orvo
