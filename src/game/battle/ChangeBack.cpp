/*
 * Shows one of three scenery objects by setting each one's active state from a comparison with the
 * chosen one. The static calls reach the live component through me, which awake sets and onDestroy
 * clears, and do nothing without it.
 */
#include "game/battle/ChangeBack.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {

void ChangeBack::describe(Fields& f) {
    f.field("city", city);
    f.field("fire", fire);
    f.field("ice", ice);
}

void ChangeBack::awake() { me = this; }

void ChangeBack::start() {
    // Each scenery comes back boss after boss: the renderer keeps all three ready, hidden or not.
    for (GameObject* each : {city, fire, ice})
        if (auto* sprite = each ? each->getComponent<SpriteRenderer>() : nullptr) sprite->keepReady = true;
    startCityBackground();
}

void ChangeBack::onDestroy() {
    // A newer instance may already have taken me, so only its current holder clears it.
    if (me == this) me = nullptr;
}

void ChangeBack::showOnly(GameObject* scenery) {
    if (!me) return;
    // If the chosen scenery is unset, the others are still hidden.
    for (GameObject* each : {me->city, me->fire, me->ice})
        if (each) each->setActive(each == scenery);
}

void ChangeBack::startCityBackground() {
    if (me) showOnly(me->city);
}
void ChangeBack::startFireBackground() {
    if (me) showOnly(me->fire);
}
void ChangeBack::startIceBackground() {
    if (me) showOnly(me->ice);
}

} // namespace orvo
