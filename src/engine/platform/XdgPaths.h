#pragma once
#include <filesystem>

namespace orvo {

// A base folder of the XDG rules: $`variable` when it holds an absolute path, else $HOME/`homeRelative`.
// Empty or relative values are ignored, as the rules ask. Empty when neither gives an absolute folder.
std::filesystem::path xdgBaseFolder(const char* variable, const char* homeRelative);

// Where the game keeps its logs: $XDG_STATE_HOME/orvo, else ~/.local/state/orvo. Not created here.
std::filesystem::path defaultStateDirectory();

} // namespace orvo
