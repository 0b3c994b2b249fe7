/*
 * Registers the kingdom, its introduction and the pharmacy page by text name, with their callable
 * methods.
 */
#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/flow/KingdomController.h"
#include "game/flow/KingdomIns.h"
#include "game/flow/PharmancyController.h"

namespace orvo {

// The kingdom and its pharmacy page.
void registerPharmacyComponents() {
    // The three components here carry the same order value, so that value alone puts none of them
    // before another.
    defineComponent<KingdomController>("KingdomController")
        .order(0)
        .method("goToMainScene", &KingdomController::goToMainScene)
        .method("goToFightScene", &KingdomController::goToFightScene)
        .method("goToSkillAndInventory", &KingdomController::goToSkillAndInventory);
    defineComponent<KingdomIns>("KingdomIns").order(0).method("closeIntrodBtn", &KingdomIns::closeIntrodBtn);
    // startThis and leaveBtn each take a bool, so whatever calls them by name has to supply one;
    // adsBtn takes nothing.
    defineComponent<PharmancyController>("PharmancyController")
        .order(0)
        .method("startThis", &PharmancyController::startThis)
        .method("leaveBtn", &PharmancyController::leaveBtn)
        .method("adsBtn", &PharmancyController::adsBtn);
}

} // namespace orvo
