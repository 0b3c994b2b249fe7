/*
 * Finds a data folder relative to where the program lies: SDL names that place, and candidates are
 * tried in order until one holds the marker.
 */
#include "engine/platform/InstallPaths.h"

#include <SDL.h>

#include <system_error>

namespace orvo {

std::filesystem::path executableFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder(base);
    SDL_free(base);
    // SDL's path ends in a separator and so has no file name; parent_path then only strips it,
    // turning "/opt/game/" into "/opt/game".
    return folder.has_filename() ? folder : folder.parent_path();
}

std::filesystem::path findBesideProgram(std::initializer_list<const char*> candidates, const char* marker,
                                        const std::filesystem::path& builtIn) {
    const std::filesystem::path program = executableFolder();
    std::error_code ec;
    if (!program.empty())
        for (const char* candidate : candidates) {
            const auto folder = (program / candidate).lexically_normal();
            // With `ec`, a folder that cannot be examined counts as missing instead of throwing.
            if (std::filesystem::exists(folder / marker, ec)) return folder;
        }
    return builtIn;
}

} // namespace orvo
