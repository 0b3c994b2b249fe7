#pragma once
#include <string>
#include <vector>

namespace orvo::pack {

// One scene package and the scenes it holds, by path under the scenes folder without ".json".
// The first scene is the one the package is opened with.
struct PackageContents {
    std::string name;
    std::vector<std::string> scenes;
};

// The five packages in release order.
const std::vector<PackageContents>& packageTable();

// Scenes that ship beside the game instead of in a package.
const std::vector<std::string>& scenesBesideTheGame();

} // namespace orvo::pack
