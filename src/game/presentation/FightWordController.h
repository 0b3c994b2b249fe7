#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/combat/EnumNames.h"
#include "game/presentation/LogTypes.h"

namespace orvo {

class Animator;
class GameObject;
class ParticleSystem;
class TextMesh;

// The words that pop up over a fighter.
enum class WordAnim : std::int32_t { miss = 0, cri = 1, thump = 2 };

template <> struct EnumNameTable<WordAnim> {
    static const std::vector<std::string>& names();
};

// Floating combat words over the fighters: miss, critical and heavy-blow words, the number of
// a heal on the hero and of damage on the boss.
//
// A word floats over the fighter it concerns: its laid-out x is taken as its offset from that
// fighter's spot (so words that pop together do not cover each other), its height stays; the
// critical burst goes right over the spot. Without a spot the word stays where it was laid out.
class FightWordController : public Component {
public:
    Animator* missWord = nullptr;
    Animator* criWord = nullptr;
    // Set on creation.
    static inline FightWordController* me = nullptr;
    Animator* thumpWord = nullptr;
    ParticleSystem* criParticle = nullptr;
    Animator* hpUp = nullptr;
    TextMesh* txtm = nullptr;
    Animator* bossHpDown = nullptr;
    TextMesh* bosstxtm = nullptr;
    // Where words over the hero and over the boss float: the fighters' figure holders.
    GameObject* heroWordSpot = nullptr;
    GameObject* bossWordSpot = nullptr;

    void describe(Fields& f) override;

    // Over the fighter `over` names: LOGType::hero or LOGType::boss.
    static void playWordAnim(WordAnim animName, LOGType over);
    // Over the fighter that reports the word: the receiver of a missed or heavy blow is the hero,
    // the receiver of a critical the boss.
    static void playWordAnim(WordAnim animName);
    static void playHpUpWord(std::int32_t value);
    static void playBossDownHpWord(std::int32_t value);

protected:
    void awake() override;
    void onDestroy() override;

private:
    // Each word's place as laid out: miss, cri, thump.
    Vec3 laidOut_[3] = {};

    void placeWordOver(int word, LOGType over) const;
    float spotX(const GameObject& inside, LOGType over, float fallback) const;
};

} // namespace orvo
