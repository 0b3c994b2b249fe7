/*
 * Loads the battle scene and checks what it holds rather than how it plays. One test collects the
 * picture and sound names from its components into a single set and asks Resources which of them
 * cannot be found. The other reads the active flags of chosen objects under the HUD and the world.
 * Both reach the scene through the fixture, so load has to run before a helper is used.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleStageFixture.h"
#include "game/battle/RankAndTime.h"
#include "game/heroes/AvatarController.h"
#include "game/presentation/FightSoundController.h"
#include "game/presentation/PlayAvaC.h"

namespace orvo::testing {
namespace {

class Stage : public BattleStage {
protected:
    template <class T> std::vector<T*> all() const { return scene_->findObjectsOfType<T>(); }
    bool shown(const std::string& path) const { return object(path).activeSelf(); }
    int linesWritten(const char* column) const {
        int n = 0;
        for (int i = 1; i <= 6; ++i) n += !at<Text>(std::string("hud/") + column + "/L" + std::to_string(i)).text.empty();
        return n;
    }
};

TEST_F(Stage, EveryPictureAndSoundItNamesIsAResource) {
    load(false);
    std::set<std::string> names;
    auto add = [&](const std::string& n) {
        // A component may have no picture or clip set; its empty name is not a resource and would
        // be reported as missing.
        if (!n.empty()) names.insert(n);
    };
    for (auto* s : all<SpriteRenderer>()) add(s->sprite);
    for (auto* i : all<Image>()) add(i->sprite);
    for (auto* p : all<ParticleSystem>()) add(p->sprite);
    for (auto* a : all<AudioSource>()) add(a->clipName());
    for (auto* st : all<AnimatorState>())
        for (auto& s : st->sprites) add(s);
    // The lookup throws when the scene has no such controller, so the test fails there instead of
    // reading through a bad pointer.
    const FightSoundController& sounds = *all<FightSoundController>().at(0);
    for (const auto* list : {&sounds.attackSounds, &sounds.atkKnuckSounds, &sounds.criSounds, &sounds.addLifeSounds,
                             &sounds.addEnergySounds, &sounds.bossMusics})
        for (auto& n : *list) add(n);
    add(sounds.addEnergyFinalSound);
    for (auto& n : all<PlayAvaC>().at(0)->bossSprites) add(n);
    for (auto& n : all<AvatarController>().at(0)->avatars) add(n);

    // An empty set would have nothing missing and pass, so a floor on the count proves the names
    // were really collected.
    ASSERT_GT(names.size(), 60u);
    EXPECT_EQ(Resources::missing({names.begin(), names.end()}), std::vector<std::string>{});
    EXPECT_EQ(sounds.bossMusics.size(), 11u);
    EXPECT_EQ(all<PlayAvaC>().at(0)->bossSprites.size(), 11u);
    EXPECT_EQ(all<AvatarController>().at(0)->avatars.size(), 18u);
}

TEST_F(Stage, HoldsThePlacesOfTheBattlesControls) {
    load();
    const struct {
        const char* path;
        bool shown;
    } places[] = {{"hud/battleButtons/attackBtn", true}, {"hud/battleButtons/lifeBtn", true},
                  {"hud/battleButtons/energyBtn", true}, {"hud/potionBar", true},
                  {"hud/finisherBar", false},            {"hud/chest", false},
                  {"world/dragon", false},               {"hud/winText", false}};
    for (const auto& p : places) EXPECT_EQ(shown(p.path), p.shown) << p.path;
}

} // namespace
} // namespace orvo::testing
