#include "tools/pack/PackageTable.h"

namespace orvo::pack {

const std::vector<PackageContents>& packageTable() {
    static const std::vector<PackageContents> table = {
        {"main", {"main"}},          // main menu
        {"play", {"battle"}},        // the boss battle
        {"attr", {"learning"}},      // skill learning, attributes and inventory
        {"select", {"herochoice"}},  // hero choice
        {"kingdom", {"kingdom"}},    // the town between fights
    };
    return table;
}

const std::vector<std::string>& scenesBesideTheGame() {
    static const std::vector<std::string> list = {
        "landing",  // first scene: it fetches the packages
        "duel",     // development scene, opened with --scene
    };
    return list;
}

} // namespace orvo::pack
