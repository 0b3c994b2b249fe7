#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "game/combat/EnumNames.h"

namespace orvo {

class Animator;
class ParticleSystem;
class TextMesh;

// The words that pop up over a fighter.
enum class WordAnim : std::int32_t { miss = 0, cri = 1, thump = 2 };

template <> struct EnumNameTable<WordAnim> {
    static const std::vector<std::string>& names();
};

// Floating combat words over the fighters: miss, critical and heavy-blow words, the number of
// a heal on the hero and of damage on the boss.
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

    void describe(Fields& f) override;

    static void playWordAnim(WordAnim animName);
    static void playHpUpWord(std::int32_t value);
    static void playBossDownHpWord(std::int32_t value);

protected:
    void awake() override;
    void onDestroy() override;
};

} // namespace orvo
