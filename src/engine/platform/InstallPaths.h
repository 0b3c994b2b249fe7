#pragma once
#include <filesystem>
#include <initializer_list>

namespace orvo {

// The folder of the running program (empty when the system cannot tell).
std::filesystem::path executableFolder();

// Where the game's data lies, relative to the program so that a build folder or an installed
// game runs wherever it is put: the first of `candidates` (relative to the program's folder) that
// holds `marker`, else `builtIn` (the build's own folder, compiled in).
std::filesystem::path findBesideProgram(std::initializer_list<const char*> candidates, const char* marker,
                                        const std::filesystem::path& builtIn);

} // namespace orvo
