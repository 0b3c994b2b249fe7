/*
 * Builds the table of battle actions with their keys and pad buttons on the first call and hands
 * out that same read-only table from then on.
 */
#include "game/battle/BattleInputActions.h"

namespace orvo {

const InputActions& battleInputActions() {
    static const InputActions actions = [] {
        InputActions a;
        a.bind("attack", {{Key::Space, Key::J}, {PadButton::A}});
        a.bind("life", {{Key::K}, {PadButton::X}});
        a.bind("energy", {{Key::L}, {PadButton::Y}});
        a.bind("potion1", {{Key::Num1}, {PadButton::LeftShoulder}});
        a.bind("potion2", {{Key::Num2}, {PadButton::RightShoulder}});
        a.bind("potion3", {{Key::Num3}, {PadButton::DpadLeft}});
        a.bind("potion4", {{Key::Num4}, {PadButton::DpadRight}});
        // Space and pad A also mean "attack", and Enter and pad A also mean "continue", so one
        // press can match several actions.
        a.bind("chest", {{Key::Space, Key::Enter}, {PadButton::A}});
        a.bind("continue", {{Key::Enter}, {PadButton::A}});
        a.bind("pause", {{Key::P}, {PadButton::Start}});
        return a;
    }();
    return actions;
}

} // namespace orvo
