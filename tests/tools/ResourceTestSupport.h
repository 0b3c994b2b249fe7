#pragma once
// Shared by the tests of the built resource folder: the manifest, the required-name lists
// and small readers for the files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvo::test {

inline const std::filesystem::path& resourceDir() {
    static const std::filesystem::path dir = ORVO_RESOURCE_DIR;
    return dir;
}

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ManifestEntry {
    std::string kind, file;
    nlohmann::json details;
};

// name -> entry, from resources/manifest.json (empty when it cannot be read).
inline std::map<std::string, ManifestEntry> loadManifest() {
    std::map<std::string, ManifestEntry> out;
    auto doc = nlohmann::json::parse(readWhole(resourceDir() / "manifest.json"), nullptr, false);
    if (!doc.is_object() || !doc.contains("resources")) return out;
    for (const auto& e : doc["resources"])
        out[e.value("name", "")] = {e.value("kind", ""), e.value("file", ""), e};
    return out;
}

// "equipment/r{1..60}" -> r1 … r60; "figure/BOSS_{1..11:2}" -> BOSS_01 … BOSS_11.
inline std::vector<std::string> expandName(const std::string& pattern) {
    static const std::regex range(R"(\{(\d+)\.\.(\d+)(?::(\d+))?\})");
    std::smatch m;
    if (!std::regex_search(pattern, m, range)) return {pattern};
    std::vector<std::string> names;
    const int from = std::stoi(m[1]), to = std::stoi(m[2]);
    const std::size_t pad = m[3].matched ? static_cast<std::size_t>(std::stoi(m[3])) : 0;
    for (int k = from; k <= to; ++k) {
        std::string digits = std::to_string(k);
        if (digits.size() < pad) digits.insert(0, pad - digits.size(), '0');
        for (auto& rest : expandName(m.suffix().str())) names.push_back(m.prefix().str() + digits + rest);
    }
    return names;
}

// The names listed under `key` in a content file such as content/art/required.json.
inline std::vector<std::string> requiredNames(const std::string& contentFile, const std::string& key) {
    auto doc = nlohmann::json::parse(readWhole(std::filesystem::path(ORVO_CONTENT_DIR) / contentFile));
    std::vector<std::string> names;
    for (const auto& p : doc.at(key))
        for (auto& n : expandName(p.get<std::string>())) names.push_back(n);
    return names;
}

} // namespace orvo::test
