#include "engine/scene/FolderSceneSource.h"

#include <filesystem>
#include <fstream>

#include "engine/scene/SceneLoader.h"

namespace orvo {

SceneSource folderSceneSource(const std::string& folder) {
    return [folder](const std::string& sceneName) -> std::optional<std::string> {
        if (sceneName.empty() || sceneName.find("..") != std::string::npos) return std::nullopt;
        const std::filesystem::path file = std::filesystem::path(folder) / (sceneName + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        // One byte past the loader's limit is enough for it to refuse the scene by its size; a
        // device or an endless file is never read whole.
        std::string text(SceneLoader::kMaxTextBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    };
}

} // namespace orvo
