/*
 * Turns a picture enumerator into its member name as text, through a table stringized from the
 * shared name list in list order; a value outside the table gives an empty view.
 */
#include "game/equipment/EquipmentImageName.h"

#include <array>

namespace orvo {
namespace {

constexpr std::array kNames{
#define ORVO_EQUIPMENT_IMAGE_ROW(member) std::string_view{#member},
    ORVO_EQUIPMENT_IMAGE_NAME_LIST(ORVO_EQUIPMENT_IMAGE_ROW)
#undef ORVO_EQUIPMENT_IMAGE_ROW
};
static_assert(kNames.size() == kEquipmentImageNameCount);

} // namespace

std::string_view toText(EquipmentImageName image) {
    const auto i = static_cast<int>(image);
    return i >= 0 && i < kEquipmentImageNameCount ? kNames[static_cast<std::size_t>(i)] : std::string_view{};
}

} // namespace orvo
