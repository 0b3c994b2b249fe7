/*
 * Holds the fixed table that pairs each fuzz target's name with its function, and looks one up by
 * exact name, giving null for an unknown one.
 */
#include "FuzzTargets.h"

#include <array>

namespace orvo::fuzz {

std::span<const NamedTarget> allTargets() {
    // Static, because the returned span and findTarget's pointers refer into this array after the
    // call.
    static constexpr std::array<NamedTarget, 11> kTargets{{
        {"scene_loader", sceneLoader},
        {"wav", wav},
        {"video_description", videoDescription},
        {"input_script", inputScript},
        {"inventory_text", inventoryText},
        {"scene_package", scenePackage},
        {"release", release},
        {"rich_text", richText},
        {"save_import", saveImport},
        {"ogg_vorbis", oggVorbis},
        {"replay", replay},
    }};
    return kTargets;
}

const NamedTarget* findTarget(std::string_view name) {
    for (const NamedTarget& t : allTargets())
        if (name == t.name) return &t;
    return nullptr;
}

// substr clips at the end of a short text, which then simply compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

} // namespace orvo::fuzz
