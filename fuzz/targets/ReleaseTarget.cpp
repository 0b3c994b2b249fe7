// The release file: endpoints that are usable as they stand, or an error naming the file.
#include "FuzzTargets.h"

#include "engine/net/Release.h"

namespace orvo::fuzz {

std::string release(std::string_view bytes) {
    const std::string origin = "fuzz-release.json";
    const std::filesystem::path folder = "/fuzz/packages";
    std::string error;
    const auto parsed = Release::parse(bytes, origin, error, folder);
    if (!parsed) return startsWith(error, origin + ": ") ? std::string() : "the error does not name the file: " + error;
    if (parsed->packages.size() > Release::kMaxPackages) return "more packages than the limit";
    for (const PackageEndpoint& p : parsed->packages) {
        if (!isPackageUrl(p.url)) return "accepted the address '" + p.url + "'";
        if (!isVersionHash(p.versionHash)) return "accepted the version hash '" + p.versionHash + "'";
        if (p.name.empty()) return "accepted a package without a name";
    }
    // What the pack tool writes from a release must read back as the same release.
    const std::string written = parsed->toJson();
    const auto again = Release::parse(written, origin, error, folder);
    if (!again) return "a written release is refused: " + error;
    if (again->toJson() != written) return "a written release reads back differently";
    return {};
}

} // namespace orvo::fuzz
