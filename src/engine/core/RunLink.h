#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/InputRecording.h"
#include "engine/core/Random.h"

namespace orvo {

// Where a run captured in the middle of a game begins: inside the frame that made its scene
// active, after the scene woke. A watch re-creates that frame (its duration, the generator as it
// stood) before it plays the recorded frames.
struct SceneEntry {
    float leadDelta = 0.f;
    Random::State random{};
    Random::IdentifierState identifiers{};

    bool operator==(const SceneEntry&) const = default;
};

// A run's log as a link carries it: its lines' count and a 64-bit FNV-1a hash over each line's
// frame, level and text. The lines themselves would take most of a link's room.
struct LogDigest {
    std::uint32_t lines = 0;
    std::uint64_t hash = 0;

    bool operator==(const LogDigest&) const = default;
};
LogDigest digestOf(const std::vector<RecordedLogLine>& log);

// A line about the device a run plays on rather than the run: how long it took ("first frame
// drawn after 641 ms"), how its window draws, its sound card. Such lines come otherwise on every
// device and at every run: a shared run's log, and a watch's, leave them out.
bool isDeviceLine(std::string_view text);

// A run someone shares: its recording, and for a run captured mid-game where it began. Without
// an entry the recording starts at the process's start, as `--record` writes it. A run read from
// a link has the digest of its log instead of the lines.
struct SharedRun {
    InputRecording recording;
    std::optional<SceneEntry> entry;
    std::optional<LogDigest> logDigest;

    bool operator==(const SharedRun&) const = default;
};

// A shared run as the '#' part of a page's address: "run=" and then base64url (no padding) of
// one version byte, the run's byte count (4 bytes, little-endian) and a zlib stream of the run in
// a compact binary form (numbers as varints, frames as gaps from the last, the frame durations as
// indexes into a table of the distinct ones, the log as its digest). The zlib checksum finds a
// damaged link.
namespace RunLink {

constexpr std::string_view kFragmentKey = "run=";
constexpr int kVersion = 1;
// A link longer than this is refused before anything of it is decoded.
constexpr std::size_t kMaxTextChars = 48 * 1024;
// The most bytes a link's run may say it inflates to; it is refused before inflating otherwise.
constexpr std::size_t kMaxRunBytes = 4u << 20;

// The text after '#': "run=...".
std::string encode(const SharedRun& run);

// Takes a whole address ("https://host/orvo.html#run=..."), the part after '#', or that part
// without '#'. On bad input returns nothing and sets `error` to "PLACE: problem".
std::optional<SharedRun> decode(std::string_view link, const std::string& place, std::string& error);

} // namespace RunLink

// What `--watch FILE` holds: a recording as `--record` writes it, or a shared link (the whole
// address or its '#' part, on one line). Reads at most InputRecording::kMaxBytes.
std::optional<SharedRun> readWatchable(const std::filesystem::path& file, std::string& error);

} // namespace orvo
