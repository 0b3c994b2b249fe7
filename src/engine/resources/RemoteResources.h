#pragma once
#include <filesystem>
#include <string>

namespace orvo {

// Resource files that are not in the game's own data but fetched the first time they are needed:
// in the browser build the music, served beside the page and listed in beside-page.txt at the
// resource root. Elsewhere every resource is local and these change nothing.
namespace RemoteResources {

// True when `file` (a path under the resource root) is one of them, here yet or not.
bool listed(const std::filesystem::path& file);

// Makes a listed `file` present, fetching it when it is not here yet. False, with `error` naming
// the file and the answer, when it cannot be had; true for a file that is not listed.
bool bring(const std::filesystem::path& file, std::string& error);

} // namespace RemoteResources
} // namespace orvo
