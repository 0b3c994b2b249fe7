/*
 * Turns the release JSON into a checked Release value and back. load reads the file and hands its
 * folder to parse, which refuses oversized text, parses the JSON and lets a Reader check the
 * sections in turn. The Reader stops at the first fault: its methods write one error line and
 * return false, which passes straight up until parse returns nothing. toJson writes the fields
 * that parse accepts.
 */
#include "engine/net/Release.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <set>

#include "engine/resources/FileBytes.h"
#include "engine/scene/BoundedJson.h"

namespace orvo {
namespace {

using Json = nlohmann::ordered_json;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// One comparison with 0x20 covers the space and the control characters below it; 0x7f is DEL.
// Without the cast, bytes from 0x80 up would be negative where char is signed and count as
// controls.
bool hasControlOrSpace(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return true;
    return false;
}

// Walks the document, naming the field of the first fault.
class Reader {
public:
    Reader(const std::string& origin, std::string& error, const std::filesystem::path& folder)
        : origin_(origin), error_(error), folder_(folder) {}

    // Returns false so that a check can report and leave in one statement. A message reads like
    // "release.json: packages[0].crc: is missing".
    bool fail(const std::string& field, const std::string& what) {
        error_ = origin_ + ": " + field + ": " + what;
        return false;
    }

    // An empty `field` stands for the top level, where the key is reported alone; a nested one
    // gets its parent, as in "ads.foo". Refusing unknown keys turns a misspelt optional field into
    // an error instead of a silently ignored setting.
    bool onlyKeys(const Json& object, const std::string& field, const std::set<std::string>& known) {
        for (const auto& [key, value] : object.items())
            if (!known.count(key)) return fail(field.empty() ? key : field + "." + key, "is not a known field");
        return true;
    }

    // An absent optional key succeeds and leaves `out` as it was. The limit counts bytes, not
    // characters, and `out` already holds the text when it is exceeded.
    bool text(const Json& object, const std::string& field, const std::string& key, std::string& out,
              bool required) {
        const std::string name = field + "." + key;
        if (!object.contains(key)) return required ? fail(name, "is missing") : true;
        const Json& value = object.at(key);
        if (!value.is_string()) return fail(name, "must be a text");
        out = value.get<std::string>();
        if (out.size() > Release::kMaxTextBytes)
            return fail(name, "is longer than " + std::to_string(Release::kMaxTextBytes) + " bytes");
        return true;
    }

    // `names` is shared by the whole list, which is how a repeated name is noticed. `out` may be
    // half filled on false.
    bool endpoint(const Json& item, const std::string& field, std::set<std::string>& names, PackageEndpoint& out) {
        if (!item.is_object()) return fail(field, "must be an object");
        if (!onlyKeys(item, field, {"name", "url", "hash", "crc"})) return false;
        if (!text(item, field, "name", out.name, true) || !text(item, field, "url", out.url, true) ||
            !text(item, field, "hash", out.versionHash, true))
            return false;
        if (!isPlainPackageName(out.name))
            return fail(field + ".name", "'" + out.name + "' is not a package name of 1 to " +
                                             std::to_string(Release::kMaxPackageNameBytes) +
                                             " letters, digits, '-' and '_'");
        if (!names.insert(out.name).second) return fail(field + ".name", "'" + out.name + "' is given twice");
        if (!folder_.empty() && isPlainFileName(out.url)) out.url = fileUrlOf(folder_ / out.url);
        if (!isPackageUrl(out.url) || hasControlOrSpace(out.url))
            return fail(field + ".url", "'" + out.url + "' is not an http://, https:// or file:// address" +
                                            (folder_.empty() ? "" : " nor a file name beside the release"));
        // The hash is the cache key, so both spellings of one hash must end up as the same text.
        for (char& c : out.versionHash) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!isVersionHash(out.versionHash)) return fail(field + ".hash", "must be 32 hexadecimal digits");
        if (!item.contains("crc")) return fail(field + ".crc", "is missing");
        const Json& crc = item.at("crc");
        // is_number_unsigned turns away negatives, fractions and even 1.0. The range is tested
        // before narrowing, because the cast below would cut 4294967296 to 0.
        if (!crc.is_number_unsigned() || crc.get<Json::number_unsigned_t>() > 0xffffffffu)
            return fail(field + ".crc", "must be a whole number from 0 to 4294967295");
        out.crc = static_cast<std::uint32_t>(crc.get<Json::number_unsigned_t>());
        return true;
    }

    bool packages(const Json& doc, Release& out) {
        if (!doc.contains("packages")) return fail("packages", "is missing");
        const Json& list = doc.at("packages");
        if (!list.is_array()) return fail("packages", "must be a list");
        if (list.size() > Release::kMaxPackages)
            return fail("packages", "holds more than " + std::to_string(Release::kMaxPackages) + " entries");
        std::set<std::string> names;
        for (std::size_t i = 0; i < list.size(); ++i) {
            PackageEndpoint endpoint;
            if (!this->endpoint(list[i], "packages[" + std::to_string(i) + "]", names, endpoint)) return false;
            out.packages.push_back(std::move(endpoint));
        }
        // Looked up after the loop, so the order in the file does not matter; names beyond these
        // are accepted.
        for (const std::string_view name : Release::kGamePackages)
            if (!names.count(std::string(name)))
                return fail("packages", "has no package named '" + std::string(name) + "' (the game needs main, "
                                        "play, attr, select and kingdom)");
        return true;
    }

    // The section and its fields are optional; what is absent keeps its default, such as testMode
    // off.
    bool ads(const Json& doc, AdSettings& out) {
        if (!doc.contains("ads")) return true;
        const Json& ads = doc.at("ads");
        if (!ads.is_object()) return fail("ads", "must be an object");
        if (!onlyKeys(ads, "ads", {"googlePlayStoreId", "appleAppStoreId", "testMode"})) return false;
        if (!text(ads, "ads", "googlePlayStoreId", out.googlePlayStoreId, false) ||
            !text(ads, "ads", "appleAppStoreId", out.appleAppStoreId, false))
            return false;
        if (ads.contains("testMode")) {
            if (!ads.at("testMode").is_boolean()) return fail("ads.testMode", "must be true or false");
            out.testMode = ads.at("testMode").get<bool>();
        }
        return true;
    }

    bool sponsorPages(const Json& doc, SponsorPages& out) {
        if (!doc.contains("sponsorPages")) return true;
        const Json& pages = doc.at("sponsorPages");
        if (!pages.is_object()) return fail("sponsorPages", "must be an object");
        // One table supplies both the known keys and the targets to fill, so a page added here is
        // accepted and read alike. toJson lists the pages separately.
        const std::pair<const char*, std::string*> fields[] = {{"mainPage", &out.mainPage},
                                                               {"exchange", &out.exchange},
                                                               {"blog", &out.blog},
                                                               {"helpDesk", &out.helpDesk},
                                                               {"appDownload", &out.appDownload}};
        std::set<std::string> known;
        for (const auto& [key, target] : fields) known.insert(key);
        if (!onlyKeys(pages, "sponsorPages", known)) return false;
        for (const auto& [key, target] : fields) {
            if (!text(pages, "sponsorPages", key, *target, false)) return false;
            // Only secure pages are ever handed to the browser.
            if (!target->empty() && (!startsWithNoCase(*target, "https://") || target->size() <= 8 ||
                                     hasControlOrSpace(*target)))
                return fail(std::string("sponsorPages.") + key, "'" + *target + "' is not an https:// address");
        }
        return true;
    }

private:
    const std::string& origin_;
    std::string& error_;
    const std::filesystem::path& folder_;
};

} // namespace

bool isVersionHash(std::string_view text) {
    if (text.size() != 32) return false;
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Checks only the scheme and that something follows it; Reader::endpoint looks for spaces and
// control characters itself.
bool isPackageUrl(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://", "file://"})
        if (startsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

bool isPlainPackageName(std::string_view name) {
    if (name.empty() || name.size() > Release::kMaxPackageNameBytes) return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// Neither '/' nor ':' is allowed, so no address can be mistaken for a file name, and the ban on a
// leading '.' rules out "." and "..".
bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name.front() == '.') return false;
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.') return false;
    return true;
}

std::string fileUrlOf(const std::filesystem::path& path) {
    std::string url = "file://";
    // Walks the path as unsigned char so that both half-byte indexes stay within 0 to 15. A space,
    // 0x20, becomes hex[2] and hex[0], written %20; a '%' becomes %25.
    for (const unsigned char c : std::filesystem::absolute(path).lexically_normal().generic_string()) {
        const bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url.push_back(static_cast<char>(c));
        } else {
            static const char* hex = "0123456789ABCDEF";
            url += {'%', hex[c >> 4], hex[c & 15]};
        }
    }
    return url;
}

// The pointer goes into `packages` and is valid only until that list changes; null means no such
// name.
const PackageEndpoint* Release::package(std::string_view name) const {
    for (const PackageEndpoint& p : packages)
        if (p.name == name) return &p;
    return nullptr;
}

std::optional<Release> Release::parse(std::string_view text, const std::string& origin, std::string& error,
                                      const std::filesystem::path& folder) {
    if (text.size() > kMaxFileBytes) {
        error = origin + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    Json doc;
    std::string problem;
    if (!parseBoundedJson(text, 8, doc, problem)) {
        error = origin + ": not valid JSON " + problem;
        return std::nullopt;
    }
    Reader reader(origin, error, folder);
    if (!doc.is_object()) {
        reader.fail("(top)", "must be an object");
        return std::nullopt;
    }
    if (!reader.onlyKeys(doc, "", {"format", "packages", "ads", "sponsorPages"})) return std::nullopt;
    int format = 0;
    if (!doc.contains("format") || !jsonToInt(doc.at("format"), format) || format != kFormatVersion) {
        reader.fail("format", "must be " + std::to_string(kFormatVersion));
        return std::nullopt;
    }
    // Filled locally and returned only when all three sections pass. The || stops at the first
    // failing section, so its error message is not overwritten.
    Release release;
    if (!reader.packages(doc, release) || !reader.ads(doc, release.ads) ||
        !reader.sponsorPages(doc, release.sponsorPages))
        return std::nullopt;
    return release;
}

std::optional<Release> Release::load(const std::filesystem::path& file, std::string& error) {
    // A pipe or a device is no configuration, and one with no writer would hold the start for ever.
    std::error_code ec;
    // A missing file passes this test and is left to readFileBytes. Passing ec picks the overloads
    // that report errors without throwing.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": not a regular file";
        return std::nullopt;
    }
    std::string text;
    if (!readFileBytes(file, kMaxFileBytes, text, error)) return std::nullopt;
    // A bare "release.json" has an empty parent path, and parse takes an empty folder to mean that
    // plain file names are not accepted as package addresses; "." keeps them working.
    return parse(text, file.string(), error, file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
}

std::string Release::toJson() const {
    Json doc;
    doc["format"] = kFormatVersion;
    Json list = Json::array();
    for (const PackageEndpoint& p : packages)
        list.push_back({{"name", p.name}, {"url", p.url}, {"hash", p.versionHash}, {"crc", p.crc}});
    doc["packages"] = list;
    doc["ads"] = {{"googlePlayStoreId", ads.googlePlayStoreId},
                  {"appleAppStoreId", ads.appleAppStoreId},
                  {"testMode", ads.testMode}};
    doc["sponsorPages"] = {{"mainPage", sponsorPages.mainPage},
                           {"exchange", sponsorPages.exchange},
                           {"blog", sponsorPages.blog},
                           {"helpDesk", sponsorPages.helpDesk},
                           {"appDownload", sponsorPages.appDownload}};
    return doc.dump(2) + "\n";
}

} // namespace orvo
