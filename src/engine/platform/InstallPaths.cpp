#include "engine/platform/InstallPaths.h"

#include <SDL.h>

#include <system_error>

namespace orvo {

std::filesystem::path executableFolder() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The kernel's own link to the program, as SDL reads it too, without loading SDL for it: a
    // headless run may never need SDL at all.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && self.has_parent_path()) return self.parent_path();
#endif
    char* base = SDL_GetBasePath();
    if (!base) return {};
    std::filesystem::path folder(base);
    SDL_free(base);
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
