#pragma once
#include <string>

#include "engine/core/SceneManager.h"

namespace orvo {

// Scene data from a folder of "<name>.json" files (the content that ships beside the game).
SceneSource folderSceneSource(const std::string& folder);

} // namespace orvo
