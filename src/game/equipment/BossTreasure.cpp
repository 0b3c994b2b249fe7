/*
 * Turns a treasure box value into its enum member name.
 */
#include "game/equipment/BossTreasure.h"

namespace orvo {

std::string_view toText(BossTreasure box) { return enumName(box); }

} // namespace orvo
