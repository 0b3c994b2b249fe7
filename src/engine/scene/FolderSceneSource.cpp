#include "engine/scene/FolderSceneSource.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/scene/SceneLoader.h"

namespace orvo {
namespace {

// Names the folder, as it was given, and what it lacks.
std::string whyUnread(const std::string& folder, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return "scene folder '" + folder + "' is not a folder";
    if (!std::filesystem::exists(file, ec))
        return "scene folder '" + folder + "' has no " + file.filename().string();
    return "scene folder '" + folder + "': " + file.filename().string() + " cannot be read";
}

} // namespace

SceneSource folderSceneSource(const std::string& folder) {
    return [folder](const std::string& sceneName) -> std::optional<std::string> {
        if (sceneName.empty() || sceneName.find("..") != std::string::npos) return std::nullopt;
        const std::filesystem::path file = std::filesystem::path(folder) / (sceneName + ".json");
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            SceneManager::noteMissing(whyUnread(folder, file));
            return std::nullopt;
        }
        // One byte past the loader's limit is enough for it to refuse the scene by its size; a
        // device or an endless file is never read whole. Read in steps, so a small scene costs
        // its own size and not the limit.
        constexpr std::size_t kStep = 64 * 1024;
        std::string text;
        while (in && text.size() <= SceneLoader::kMaxTextBytes) {
            const std::size_t at = text.size();
            text.resize(std::min(at + kStep, SceneLoader::kMaxTextBytes + 1));
            in.read(text.data() + at, static_cast<std::streamsize>(text.size() - at));
            text.resize(at + static_cast<std::size_t>(in.gcount()));
        }
        return text;
    };
}

} // namespace orvo
