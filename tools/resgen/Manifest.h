#pragma once
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace orvo::resgen {

// Every resource written in one run. manifest.json lists them by name:
//   {"generator": "orvo-resgen", "format": 1,
//    "resources": [{"name": "equipment/Sword_8", "kind": "picture", "file": "equipment/Sword_8.svg",
//                   "width": 256, "height": 256}, ...]}
// Sounds add "seconds" and "channels", videos "frameRate", "length" and "frames".
class Manifest {
public:
    // Thread-safe: the sound renderers add from their own threads.
    void add(const std::string& name, const std::string& kind, const std::string& file,
             nlohmann::json details = nlohmann::json::object());
    bool has(const std::string& name) const;
    std::size_t count(const std::string& kind) const;

    // Writes manifest.json and removes files of earlier runs that this run did not write.
    void write(const std::filesystem::path& outDir) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::json> entries_;
};

} // namespace orvo::resgen
