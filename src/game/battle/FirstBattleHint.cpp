/*
 * Shows a hint for each of the three battle buttons until that button is first pressed, and hides
 * them all while a panel in stepAsideFor is active. Presses gather as bits in pressed_, which
 * start() loads from the settings and pressed() writes back, so a used hint stays away in later
 * battles. After start(), showParts() runs only when pressed_ or aside_ has changed.
 */
#include "game/battle/FirstBattleHint.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Fields.h"
#include "engine/store/SettingsStore.h"

namespace orvo {

void FirstBattleHint::describe(Fields& f) {
    f.field("attackHint", attackHint);
    f.field("lifeHint", lifeHint);
    f.field("energyHint", energyHint);
    f.field("stepAsideFor", stepAsideFor);
}

void FirstBattleHint::start() {
    // A value the game never writes counts only by the bits it has.
    pressed_ = SettingsStore::current().getInt(kPressedKey) & kAllBits;
    aside_ = somethingInTheWay();
    showParts();
}

void FirstBattleHint::update() {
    // With all three bits set no hint can show again, so the panels need no more checking.
    if (pressed_ == kAllBits) return;
    const bool aside = somethingInTheWay();
    if (aside == aside_) return;
    aside_ = aside;
    showParts();
}

bool FirstBattleHint::somethingInTheWay() const {
    for (const GameObject* panel : stepAsideFor)
        if (panel && panel->activeInHierarchy()) return true;
    return false;
}

void FirstBattleHint::attackPressed() { pressed(kAttackBit); }
void FirstBattleHint::lifePressed() { pressed(kLifeBit); }
void FirstBattleHint::energyPressed() { pressed(kEnergyBit); }

void FirstBattleHint::pressed(std::int32_t bit) {
    // A held attack button presses many times a second; only the first press is news.
    if ((pressed_ & bit) != 0) return;
    pressed_ |= bit;
    SettingsStore::current().setInt(kPressedKey, pressed_);
    showParts();
}

void FirstBattleHint::showParts() {
    const auto show = [this](GameObject* part, std::int32_t bit) {
        if (part) part->setActive(!aside_ && (pressed_ & bit) == 0);
    };
    show(attackHint, kAttackBit);
    show(lifeHint, kLifeBit);
    show(energyHint, kEnergyBit);
}

} // namespace orvo
