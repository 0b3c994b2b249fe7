/*
 * Collects one JSON entry per resource under a lock, then writes the list and deletes whatever
 * else is in the output folder. Entries sit in a map keyed by name, so the list comes out in name
 * order however the threads interleave. Writing must come after the last add, because a file
 * without an entry is treated as stale.
 */
#include "Manifest.h"

#include <set>
#include <vector>

#include "Files.h"

namespace orvo::resgen {

namespace fs = std::filesystem;
using nlohmann::json;

void Manifest::add(const std::string& name, const std::string& kind, const std::string& file, json details) {
    std::lock_guard lock(mutex_);
    if (entries_.count(name)) throw Error("two sources make the resource '" + name + "'");
    // Set after the caller's details, so these three keys win over any of the same name there.
    details["name"] = name;
    details["kind"] = kind;
    details["file"] = file;
    entries_[name] = std::move(details);
}

bool Manifest::has(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return entries_.count(name) != 0;
}

std::size_t Manifest::count(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& [name, e] : entries_) n += e.at("kind") == kind;
    return n;
}

void Manifest::write(const fs::path& outDir) const {
    std::lock_guard lock(mutex_);
    json list = json::array();
    std::set<fs::path> keep{outDir / "manifest.json"};
    for (const auto& [name, e] : entries_) {
        list.push_back(e);
        keep.insert(outDir / e.at("file").get<std::string>());
    }
    // Remove what an earlier run left behind (a renamed or deleted source), so the folder is exactly the manifest.
    std::vector<fs::path> stale;
    // Paths are gathered first and removed afterwards, so the folder does not change under the
    // iterator.
    for (const auto& entry : fs::recursive_directory_iterator(outDir)) {
        if (entry.is_regular_file() && !keep.count(entry.path())) stale.push_back(entry.path());
    }
    for (const auto& p : stale) fs::remove(p);
    json manifest = {{"generator", "orvo-resgen"}, {"format", 1}, {"resources", list}};
    writeText(outDir / "manifest.json", manifest.dump(1) + "\n");
}

} // namespace orvo::resgen
