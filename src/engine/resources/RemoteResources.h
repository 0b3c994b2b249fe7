#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace orvo {

class PackageTransport;

// Resource files that are not in the game's own data but fetched in the background the first time
// they are needed: in the browser build the music, served beside the page and listed in
// beside-page.txt at the resource root. No frame waits for one: a fetch is started, the frames go
// on, and whoever asked is told at the start of a later frame. Where there is no transport (the
// desktop) nothing is remote and these change nothing.
namespace RemoteResources {

// How a fetch ended: `error` is empty when the file is here now, else it names the file and the
// answer. Called on the game's thread, before the scene's hooks of a frame.
using Arrival = std::function<void(const std::string& error)>;

// Wanted fetches go first; a fetch ahead of need waits until none of them is under way.
enum class Urgency { Now, Ahead };

// True when `file` (a path under the resource root) is one of them, here yet or not.
bool listed(const std::filesystem::path& file);
// True when `file` is listed and not here yet.
bool needsFetch(const std::filesystem::path& file);

// Starts fetching a listed `file` that is not here. A file already on its way is fetched once and
// every arrival is told; asking Now for a file waiting Ahead moves it forward. False, and no call,
// when there is nothing to fetch.
bool fetch(const std::filesystem::path& file, Urgency urgency, Arrival arrival);
// Files asked for and not arrived yet.
std::size_t inFlight();

// Replaces the transport (nullptr: none, nothing is remote) and drops the fetches under way, whose
// arrivals are never told. Until it is called, the platform's own is used.
void useTransport(std::unique_ptr<PackageTransport> transport);
// This platform's transport: the browser's fetch in the browser, none elsewhere.
std::unique_ptr<PackageTransport> platformTransport();

} // namespace RemoteResources
} // namespace orvo
