/*
 * Registers the two duel components under their class names, and for the fighter also its strike
 * and heal methods by name.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/demo/DuelFighter.h"
#include "game/demo/DuelReferee.h"

namespace orvo {

void registerDemoComponents() {
    defineComponent<DuelFighter>("DuelFighter")
        .method("attackBtn", &DuelFighter::attackBtn)
        .method("increaseLifeBtn", &DuelFighter::increaseLifeBtn);
    defineComponent<DuelReferee>("DuelReferee");
}

} // namespace orvo
