#include "engine/scene/FolderSceneSource.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orvo {

SceneSource folderSceneSource(const std::string& folder) {
    return [folder](const std::string& sceneName) -> std::optional<std::string> {
        if (sceneName.empty() || sceneName.find("..") != std::string::npos) return std::nullopt;
        const std::filesystem::path file = std::filesystem::path(folder) / (sceneName + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

} // namespace orvo
