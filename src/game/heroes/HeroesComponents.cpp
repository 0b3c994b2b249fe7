#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/heroes/AvatarController.h"
#include "game/heroes/HeroFighter.h"
#include "game/heroes/HeroKnight.h"

namespace orvo {

namespace {
// Order -20: a hero builds its base record at creation and adds look and equipment on its first
// frame, after the HUD and the presentation services (-100) are published and before the battle
// controller (0) reads the life text in the same frame.
template <class Hero> void defineHero(const char* name) {
    defineComponent<Hero>(name)
        .order(-20)
        .method("attackBtn", &Hero::attackBtn)
        .method("increaseLifeBtn", &Hero::increaseLifeBtn)
        .method("increaseEnergyBtn", &Hero::increaseEnergyBtn)
        .method("showHero_NeedAfterSetHero", &Hero::showHero_NeedAfterSetHero);
}
} // namespace

void registerHeroesComponents() {
    defineComponent<AvatarController>("AvatarController");
    defineHero<HeroKnight>("HeroKnight");
    defineHero<HeroFighter>("HeroFighter");
}

} // namespace orvo
