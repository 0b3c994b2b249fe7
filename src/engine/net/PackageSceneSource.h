#pragma once
#include <memory>

#include "engine/core/SceneManager.h"
#include "engine/net/ScenePackage.h"

namespace orvo {

// Scene data out of a loaded package, by the scene paths it lists. The source keeps the package.
SceneSource packageSceneSource(std::shared_ptr<const ScenePackage> package);

} // namespace orvo
