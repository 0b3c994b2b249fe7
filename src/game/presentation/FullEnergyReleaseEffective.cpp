/*
 * Supplies the finisher outcomes' names, listed in the order of the enum values 0 to 5.
 */
#include "game/presentation/FullEnergyReleaseEffective.h"

namespace orvo {

const std::vector<std::string>& EnumNameTable<FullEnergyReleaseEffective>::names() {
    static const std::vector<std::string> n = {"minUpHp", "MidUpHp", "MaxUpHp", "minAtk", "MidAtk", "MaxAtk"};
    return n;
}

} // namespace orvo
