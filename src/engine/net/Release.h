#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo {

// Where one scene package is fetched from, and what the fetched bytes must be.
struct PackageEndpoint {
    std::string name;
    std::string url;          // http://, https:// or file:// (a release file may also name a package file beside it)
    std::string versionHash;  // 32 lower-case hex digits; the cache key
    std::uint32_t crc = 0;    // CRC-32 of the whole package
};

// Identifiers the ad service is initialised with.
struct AdSettings {
    std::string googlePlayStoreId;
    std::string appleAppStoreId;
    bool testMode = false;
};

// The sponsor's web pages. Each is empty (not configured) or an https:// address.
struct SponsorPages {
    std::string mainPage, exchange, blog, helpDesk, appDownload;
};

// The release configuration: a JSON file written by orvo-pack (format in tools/pack/README.md).
struct Release {
    static constexpr int kFormatVersion = 1;
    static constexpr std::size_t kMaxFileBytes = 64u << 10;
    static constexpr std::size_t kMaxPackages = 16;
    static constexpr std::size_t kMaxTextBytes = 2048;
    static constexpr std::size_t kMaxPackageNameBytes = 64;
    // The packages the game opens its scenes from; a release lists each of them.
    static constexpr std::array<std::string_view, 5> kGamePackages = {"main", "play", "attr", "select", "kingdom"};

    std::vector<PackageEndpoint> packages;
    AdSettings ads;
    SponsorPages sponsorPages;

    const PackageEndpoint* package(std::string_view name) const;

    // On bad input returns nothing and sets `error`, naming `origin` and the field at fault. With a
    // `folder`, a package url that is a plain file name ("main.opk") means that file in the folder,
    // so a release and its packages can move together.
    static std::optional<Release> parse(std::string_view text, const std::string& origin, std::string& error,
                                        const std::filesystem::path& folder = {});
    static std::optional<Release> load(const std::filesystem::path& file, std::string& error);
    std::string toJson() const;
};

bool isVersionHash(std::string_view text);
// True for http://, https:// and file:// addresses (scheme in any case) with something after it.
bool isPackageUrl(std::string_view url);
// A package name of letters, digits, '-' and '_': never a path, never empty.
bool isPlainPackageName(std::string_view name);
// A file name of letters, digits, '-', '_' and '.', not starting with '.': never a path.
bool isPlainFileName(std::string_view name);
// The file:// address of a path (made absolute), with what a URL may not hold written as %XX.
std::string fileUrlOf(const std::filesystem::path& path);

} // namespace orvo
