#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/combat/EnumNames.h"
#include "game/combat/RoleEnums.h"

namespace orvo {

class AudioSource;
class Text;
struct FinisherFight;

#define ORVO_POTION_TYPES_LIST(X) X(potion1, 0) X(potion2, 1) X(potion3, 2) X(potion4, 3)
ORVO_NAMED_ENUM(PotionTypes, ORVO_POTION_TYPES_LIST);

// The player's four potions: their counts, kept only in the settings store (the pharmacy adds to
// them too), and the battle's potion bar, where each button spends one potion for its effect.
// A new player is given three of each once.
class PotionController : public Component {
public:
    bool isTestMode = false;
    Text* p1t = nullptr;
    Text* p2t = nullptr;
    Text* p3t = nullptr;
    Text* p4t = nullptr;
    AudioSource* success = nullptr;
    AudioSource* fail = nullptr;

    static constexpr const char* kFirstUseKey = "isFirstUsePosx";
    static constexpr std::int32_t kFirstUseDone = 99;
    static constexpr std::int32_t kStarterCount = 3;
    static constexpr std::int32_t kTestModeCount = 5;

    void describe(Fields& f) override;

    // Three of each kind, once per installation (until the mark is lost).
    static void firstPlayAction();

    static std::int32_t getPotion01Num();
    static std::int32_t getPotion02Num();
    static std::int32_t getPotion03Num();
    static std::int32_t getPotion04Num();
    // Add num to the stored count.
    static void setPotion01(std::int32_t num);
    static void setPotion02(std::int32_t num);
    static void setPotion03(std::int32_t num);
    static void setPotion04(std::int32_t num);
    // Spend one: false, changing nothing, when none is left (or the store refuses the write).
    static bool usePotion01();
    static bool usePotion02();
    static bool usePotion03();
    static bool usePotion04();

    static std::int32_t getPotionNum(PotionTypes type);
    static void addPotion(PotionTypes type, std::int32_t num);
    static bool usePotion(PotionTypes type);
    // "potion01" ... "potion04".
    static std::string keyOf(PotionTypes type);

    void updatePotionNum();
    // The four potion buttons, 1 ... 4: spend one and run its effect, or the refusal sound when
    // none is left. Between bosses and while the boss is dead nothing happens at all.
    void btnAction(std::int32_t btnNo);

protected:
    void start() override;
};

// The four potion effects for the playing hero (the battle controller's skillForPotion01 ...
// skillForPotion04). Job None and a missing hero do nothing.
class PotionEffects {
public:
    // Heal 10 % (Knight) or 7 % (Fighter) of the maximum life.
    static void heal(const FinisherFight& fight);
    // energyAction four times, then the energy particle.
    static void energy(const FinisherFight& fight, const std::function<void()>& energyAction);
    // The strongest finisher blow and its word, without the dragon.
    static void blow(const FinisherFight& fight);
    // A strike sized on the hero's own maximum energy and life.
    static void strike(const FinisherFight& fight);

    // trunc(maxEnergy * 8 + maxLife * 0.5) for the Knight, trunc(maxEnergy * 7 + maxLife * 0.4)
    // for the Fighter; 0 for job None.
    static std::int32_t strikeSize(HeroJob job, float maxEnergyValue, float maxLifeValue);
    static float healPercent(HeroJob job);

    static constexpr std::int32_t kEnergyCalls = 4;
};

} // namespace orvo
