/*
 * Packs named scene texts into one byte string and reads such a string back. The layout is a
 * 12-byte header (mark, version, count), then a list with one entry per scene, then the compressed
 * scenes in list order. No offsets are stored: the data of a scene starts where that of the one
 * before it ended, so parse moves a single Cursor through the bytes from front to back. It has
 * checked the whole list before it inflates the first scene. Both directions stop at the first
 * problem, put it in the caller's error string and return nothing.
 */
#include "engine/net/ScenePackage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>

#include "engine/scene/SceneLoader.h"

namespace orvo {

// Ties the two limits together: if only one of them is changed, the build stops here instead of
// packages carrying scenes the loader has another limit for.
static_assert(ScenePackage::kMaxSceneBytes == SceneLoader::kMaxTextBytes);

namespace {

// Reads little-endian fields from the front of the bytes, remembering where it is for messages.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

    // Folds the bytes in from the last to the first, so the first one ends up lowest: 01 02 00 00
    // gives 513. The cast to unsigned char matters where char is signed, since a byte such as 0xff
    // would otherwise set all the higher bits. When fewer than four bytes are left, neither the
    // position nor `out` changes.
    bool u32(std::uint32_t& out) {
        if (left() < 4) return false;
        out = 0;
        for (int i = 3; i >= 0; --i) out = (out << 8) | static_cast<unsigned char>(bytes_[at_ + i]);
        at_ += 4;
        return true;
    }
    // The result is a view into the input, not a copy, so it must not outlive the bytes the cursor
    // was made from. Comparing n with left() instead of adding it to the position keeps a huge n
    // from overflowing.
    bool take(std::size_t n, std::string_view& out) {
        if (left() < n) return false;
        out = bytes_.substr(at_, n);
        at_ += n;
        return true;
    }
    std::size_t at() const { return at_; }
    // Cannot wrap below zero, because u32 and take test it before they move at_ forward.
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// The counterpart of Cursor::u32, lowest byte first: 513 is written as 01 02 00 00.
void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
}

// One row of the scene list. The sizes are what the package declares: readEntry checks textBytes
// against the limits, while packedBytes is only tested when parse takes that many bytes from the
// data.
struct Entry {
    std::string path;
    std::uint32_t textBytes = 0;
    std::uint32_t packedBytes = 0;
};

// Returns false every time, so that a reader can set the message and leave in one statement.
bool fail(std::string& error, const std::string& origin, std::size_t at, const std::string& what) {
    error = origin + ": at byte " + std::to_string(at) + ": " + what;
    return false;
}

// The positions 0, 4 and 8 in the messages are where the mark, the version and the count begin.
// The count is held to kMaxScenes here because parse sizes its entry list by it.
bool readHeader(Cursor& in, std::uint32_t& count, const std::string& origin, std::string& error) {
    std::string_view magic;
    if (!in.take(sizeof(ScenePackage::kMagic), magic) ||
        std::memcmp(magic.data(), ScenePackage::kMagic, sizeof(ScenePackage::kMagic)) != 0)
        return fail(error, origin, 0, "not a scene package (no OPKG mark)");
    std::uint32_t version = 0;
    if (!in.u32(version)) return fail(error, origin, in.at(), "the header is cut off");
    if (version != ScenePackage::kFormatVersion)
        return fail(error, origin, 4, "format version " + std::to_string(version) + " is not known (expected " +
                                          std::to_string(ScenePackage::kFormatVersion) + ")");
    if (!in.u32(count)) return fail(error, origin, in.at(), "the header is cut off");
    if (count > ScenePackage::kMaxScenes)
        return fail(error, origin, 8, std::to_string(count) + " scenes is over the limit of " +
                                          std::to_string(ScenePackage::kMaxScenes));
    return true;
}

// An entry is the path length, the path, the text size and the packed size, so one with a 5-byte
// path takes 4 + 5 + 4 + 4 = 17 bytes. `seen` and `total` carry over from entry to entry and must
// start empty and zero for each package.
bool readEntry(Cursor& in, Entry& entry, std::set<std::string>& seen, std::size_t& total, const std::string& origin,
               std::string& error) {
    const std::size_t start = in.at();
    std::uint32_t pathBytes = 0;
    if (!in.u32(pathBytes)) return fail(error, origin, start, "the scene list is cut off");
    if (pathBytes == 0 || pathBytes > ScenePackage::kMaxPathBytes)
        return fail(error, origin, start, "scene path length " + std::to_string(pathBytes) + " is not within 1.." +
                                              std::to_string(ScenePackage::kMaxPathBytes));
    std::string_view path;
    if (!in.take(pathBytes, path)) return fail(error, origin, in.at(), "the scene list is cut off");
    if (!ScenePackage::isValidPath(path))
        return fail(error, origin, start + 4, "scene path '" + std::string(path) + "' is not a valid path");
    if (!seen.insert(std::string(path)).second)
        return fail(error, origin, start + 4, "scene path '" + std::string(path) + "' is listed twice");
    // Kept before the two sizes are read, so that messages about either point at the start of the
    // pair.
    const std::size_t sizesAt = in.at();
    if (!in.u32(entry.textBytes) || !in.u32(entry.packedBytes))
        return fail(error, origin, sizesAt, "the scene list is cut off");
    if (entry.textBytes > ScenePackage::kMaxSceneBytes)
        return fail(error, origin, sizesAt, "scene '" + std::string(path) + "' of " + std::to_string(entry.textBytes) +
                                                " bytes is over the limit of " +
                                                std::to_string(ScenePackage::kMaxSceneBytes));
    // The sum stays far from overflowing: each text is at most 8 MiB by now, and the first entry
    // to push the total over the limit ends the parse. Four scenes of 8 MiB make exactly 32 MiB
    // and pass; one more byte in a fifth fails.
    total += entry.textBytes;
    if (total > ScenePackage::kMaxTotalSceneBytes)
        return fail(error, origin, sizesAt, "the scenes together are over the limit of " +
                                                std::to_string(ScenePackage::kMaxTotalSceneBytes) + " bytes");
    entry.path = std::string(path);
    return true;
}

// The declared size must match exactly in both directions. `text` is sized up front because zlib
// writes straight into it.
bool inflateScene(std::string_view packed, std::uint32_t textBytes, std::string& text) {
    text.assign(textBytes, '\0');
    uLongf produced = textBytes;
    // A buffer of exactly the declared size: a stream that would inflate past it fails here.
    const int rc = uncompress(reinterpret_cast<Bytef*>(text.data()), &produced,
                              reinterpret_cast<const Bytef*>(packed.data()), static_cast<uLong>(packed.size()));
    // A stream that ends early still gives Z_OK but leaves `produced` below textBytes, hence the
    // second test.
    return rc == Z_OK && produced == textBytes;
}

} // namespace

// Checks characters one by one and each part when its end is reached. The loop runs one step past
// the last character so that the final part goes through the same branch: for "a/b", "a" is
// checked at i = 1 and "b" at i = 3. A leading, trailing or doubled slash shows up as an empty
// part.
bool ScenePackage::isValidPath(std::string_view path) {
    if (path.empty() || path.size() > kMaxPathBytes) return false;
    std::size_t partStart = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        // The end test has to come first, as path[i] must not be read at i == size.
        if (i == path.size() || path[i] == '/') {
            const std::string_view part = path.substr(partStart, i - partStart);
            if (part.empty() || part == "." || part == "..") return false;
            partStart = i + 1;
            continue;
        }
        // The ranges are spelled out so that the locale has no say; bytes outside ASCII are
        // refused.
        const char c = path[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

std::optional<ScenePackage> ScenePackage::parse(std::string_view bytes, const std::string& origin,
                                                std::string& error) {
    if (bytes.size() > kMaxPackageBytes) {
        fail(error, origin, 0, "package of " + std::to_string(bytes.size()) + " bytes is over the limit of " +
                                   std::to_string(kMaxPackageBytes));
        return std::nullopt;
    }
    Cursor in(bytes);
    std::uint32_t count = 0;
    if (!readHeader(in, count, origin, error)) return std::nullopt;
    std::vector<Entry> entries(count);
    std::set<std::string> seen;
    std::size_t total = 0;
    // The whole list has to be read before any data, because the first scene's data begins right
    // after the last entry.
    for (Entry& entry : entries)
        if (!readEntry(in, entry, seen, total, origin, error)) return std::nullopt;

    ScenePackage package;
    // Path and text are appended as a pair, so the same index in paths_ and texts_ means the same
    // scene; sceneText depends on that.
    for (const Entry& entry : entries) {
        // Kept because take moves the cursor, and both messages below should name the start of
        // this scene's data.
        const std::size_t dataAt = in.at();
        std::string_view packed;
        if (!in.take(entry.packedBytes, packed)) {
            fail(error, origin, dataAt, "the data of scene '" + entry.path + "' is cut off");
            return std::nullopt;
        }
        std::string text;
        if (!inflateScene(packed, entry.textBytes, text)) {
            fail(error, origin, dataAt, "the data of scene '" + entry.path + "' does not inflate to its " +
                                            std::to_string(entry.textBytes) + " bytes");
            return std::nullopt;
        }
        package.paths_.push_back(entry.path);
        package.texts_.push_back(std::move(text));
    }
    // The list must account for every byte, so anything after the last scene makes the package
    // invalid.
    if (in.left() != 0) {
        fail(error, origin, in.at(), std::to_string(in.left()) + " bytes follow the last scene");
        return std::nullopt;
    }
    return package;
}

std::optional<std::string> ScenePackage::write(const std::vector<PackedScene>& scenes, std::string& error) {
    if (scenes.size() > kMaxScenes) {
        error = std::to_string(scenes.size()) + " scenes is over the limit of " + std::to_string(kMaxScenes);
        return std::nullopt;
    }
    std::string header(kMagic, sizeof(kMagic));
    putU32(header, kFormatVersion);
    putU32(header, static_cast<std::uint32_t>(scenes.size()));
    // Kept apart from the header because the list stands before all the data, yet each packed size
    // is known only once its scene is compressed.
    std::string data;
    std::set<std::string> seen;
    for (const PackedScene& scene : scenes) {
        if (!isValidPath(scene.path) || !seen.insert(scene.path).second) {
            error = "scene path '" + scene.path + "' is not a valid path or is given twice";
            return std::nullopt;
        }
        if (scene.text.size() > kMaxSceneBytes) {
            error = "scene '" + scene.path + "' is over the limit of " + std::to_string(kMaxSceneBytes) + " bytes";
            return std::nullopt;
        }
        // compressBound gives the worst case, so the single compress2 call has room enough.
        // packedBytes goes in as the capacity and comes back as the length used; only that much is
        // appended to the data.
        std::string packed(compressBound(static_cast<uLong>(scene.text.size())), '\0');
        uLongf packedBytes = static_cast<uLongf>(packed.size());
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedBytes,
                      reinterpret_cast<const Bytef*>(scene.text.data()), static_cast<uLong>(scene.text.size()),
                      Z_BEST_COMPRESSION) != Z_OK) {
            error = "scene '" + scene.path + "' could not be compressed";
            return std::nullopt;
        }
        // The order of these four fields must stay the one readEntry reads.
        putU32(header, static_cast<std::uint32_t>(scene.path.size()));
        header += scene.path;
        putU32(header, static_cast<std::uint32_t>(scene.text.size()));
        putU32(header, static_cast<std::uint32_t>(packedBytes));
        data.append(packed.data(), packedBytes);
    }
    std::string bytes = header + data;
    if (bytes.size() > kMaxPackageBytes) {
        error = "the package would be over the limit of " + std::to_string(kMaxPackageBytes) + " bytes";
        return std::nullopt;
    }
    return bytes;
}

// Returns null for an unknown path. Otherwise the pointer leads into this package's own texts_, so
// it must not be used after the package is gone.
const std::string* ScenePackage::sceneText(std::string_view path) const {
    const auto it = std::find(paths_.begin(), paths_.end(), path);
    return it == paths_.end() ? nullptr : &texts_[static_cast<std::size_t>(it - paths_.begin())];
}

// The call with Z_NULL yields zlib's starting value, which is also the result for empty input.
// Each piece continues from the previous value, so cutting the input up does not change the
// result.
std::uint32_t crc32Of(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib takes lengths as uInt; feed long inputs in pieces.
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece));
        bytes.remove_prefix(piece);
    }
    return static_cast<std::uint32_t>(crc);
}

} // namespace orvo
