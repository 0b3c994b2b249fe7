// orvo-pack: packs the scenes into the five scene packages and writes the release configuration.
// Layout of both files: README.md beside this file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/FileBytes.h"
#include "engine/net/Release.h"
#include "engine/net/ScenePackage.h"
#include "engine/scene/BoundedJson.h"
#include "engine/scene/SceneLoader.h"
#include "tools/pack/Md5.h"
#include "tools/pack/PackageTable.h"

namespace fs = std::filesystem;
using namespace orvo;

namespace {

constexpr const char* kUsage =
    "usage: orvo-pack --scenes DIR --out DIR [options]\n"
    "  --scenes DIR            scene data folder (<path>.json files)\n"
    "  --out DIR               where the packages (<name>.opk) and release.json go\n"
    "  --base-url URL          address the packages are served under (default: their file\n"
    "                          names, read from beside release.json)\n"
    "  --google-play-id ID     ad service game id of the Google Play build\n"
    "  --apple-store-id ID     ad service game id of the App Store build\n"
    "  --ads-test              initialise the ad service in test mode\n"
    "  --sponsor PAGE=URL      a sponsor page (mainPage, exchange, blog, helpDesk, appDownload), https only\n";

struct Options {
    fs::path scenes, out;
    std::string baseUrl;
    AdSettings ads;
    std::map<std::string, std::string> sponsor;
};

// Reads the arguments left to right, so a repeated option keeps its last value. An empty result
// means a message has already been printed, and main then exits with 2.
std::optional<Options> parseArgs(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the following argument and moves i onto it, so the loop's own ++i then steps past
        // it. With "--out dist" at 1 and 2, i goes from 1 to 2 here and the loop carries on at 3.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        // This option takes no value, so it is handled before value() would swallow the argument
        // after it.
        if (a == "--ads-test") {
            o.ads.testMode = true;
            continue;
        }
        if (!(v = value())) {
            std::cerr << "orvo-pack: " << a << " needs a value\n" << kUsage;
            return std::nullopt;
        }
        // A sponsor argument is split at its first '=', so the address may hold more of them:
        // "blog=u?a=b" gives page "blog" and address "u?a=b".
        if (a == "--scenes") o.scenes = *v;
        else if (a == "--out") o.out = *v;
        else if (a == "--base-url") o.baseUrl = *v;
        else if (a == "--google-play-id") o.ads.googlePlayStoreId = *v;
        else if (a == "--apple-store-id") o.ads.appleAppStoreId = *v;
        else if (a == "--sponsor" && v->find('=') != std::string::npos)
            o.sponsor[v->substr(0, v->find('='))] = v->substr(v->find('=') + 1);
        else {
            std::cerr << "orvo-pack: unknown option " << a << "\n" << kUsage;
            return std::nullopt;
        }
    }
    if (o.scenes.empty() || o.out.empty()) {
        std::cerr << "orvo-pack: --scenes and --out are needed\n" << kUsage;
        return std::nullopt;
    }
    return o;
}

bool fail(const std::string& message) {
    std::cerr << "orvo-pack: " << message << "\n";
    return false;
}

// Reads one scene file and checks it is JSON the scene loader can take; nothing when it is absent.
bool readScene(const fs::path& scenes, const std::string& path, std::optional<PackedScene>& out) {
    // True with out left empty means the scene is absent, which packOne accepts; false means a
    // file that is there could not be used.
    const fs::path file = scenes / (path + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    std::string text, error;
    if (!readFileBytes(file, ScenePackage::kMaxSceneBytes, text, error)) return fail(error);
    nlohmann::ordered_json doc;
    // The parsed document is dropped: it shows that the text parses within the loader's nesting
    // limit, and the package gets the text as read. The check has to come before the move below,
    // which takes the text away.
    if (!parseBoundedJson(text, SceneLoader::kMaxNesting, doc, error)) return fail(file.string() + ": " + error);
    out = PackedScene{path, std::move(text)};
    return true;
}

// Writes beside the target and renames it into place, so a reader never sees half a file.
bool writeAtomically(const fs::path& file, const std::string& bytes) {
    // The temporary file sits in the target's own folder, so the rename stays on one file system.
    const fs::path temporary = file.string() + ".part";
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file. The flush reports errors of opening and writing too, since a failed stream
        // stays failed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) return fail(temporary.string() + ": cannot be written");
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return fail(file.string() + ": cannot be put in place (" + ec.message() + ")");
    }
    return true;
}

// Notes scenes of the folder that neither a package nor the game's own folder is meant to hold.
void noteUnplacedScenes(const fs::path& scenes) {
    std::set<std::string> placed(pack::scenesBesideTheGame().begin(), pack::scenesBesideTheGame().end());
    for (const auto& entry : pack::packageTable()) placed.insert(entry.scenes.begin(), entry.scenes.end());
    std::error_code ec;
    for (fs::recursive_directory_iterator it(scenes, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // Brings a file into the form the table uses: town/gate.json under the folder becomes
        // "town/gate", with forward slashes on Windows too.
        fs::path rel = it->path().lexically_relative(scenes);
        rel.replace_extension();
        if (!placed.count(rel.generic_string()))
            std::cout << "orvo-pack: note: scene '" << rel.generic_string()
                      << "' is in no package (add it to tools/pack/PackageTable.cpp)\n";
    }
}

// Takes one package from scene files to a finished file and its entry in the release. A missing
// scene is noted and left out, while an unreadable or malformed one ends the run.
bool packOne(const Options& o, const pack::PackageContents& contents, const std::string& baseUrl,
             Release& release) {
    std::vector<PackedScene> scenes;
    for (const std::string& path : contents.scenes) {
        std::optional<PackedScene> scene;
        if (!readScene(o.scenes, path, scene)) return false;
        if (scene) scenes.push_back(std::move(*scene));
        else std::cout << "orvo-pack: note: package '" << contents.name << "' is packed without scene '" << path
                       << "' (no " << path << ".json yet)\n";
    }
    std::string error;
    const auto bytes = ScenePackage::write(scenes, error);
    if (!bytes) return fail("package '" + contents.name + "': " + error);
    // Reading the bytes back before they are written keeps a package the parser rejects from
    // replacing an earlier file in the output folder.
    if (!ScenePackage::parse(*bytes, contents.name, error)) return fail("package '" + contents.name + "' reads back wrong: " + error);
    const std::string fileName = contents.name + ".opk";
    if (!writeAtomically(o.out / fileName, *bytes)) return false;
    // Both checksums come from the very bytes written above. An empty baseUrl gives "main.opk"
    // alone; otherwise the closing slash added in run separates address and file name.
    release.packages.push_back({contents.name, baseUrl + fileName, pack::md5Hex(*bytes), crc32Of(*bytes)});
    std::cout << "orvo-pack: " << fileName << ": " << scenes.size() << " scene(s), " << bytes->size() << " bytes\n";
    return true;
}

bool setSponsorPages(const Options& o, SponsorPages& pages) {
    // Ties each page name to the string it fills, so a new page needs a row here.
    std::map<std::string, std::string*> fields = {{"mainPage", &pages.mainPage},
                                                  {"exchange", &pages.exchange},
                                                  {"blog", &pages.blog},
                                                  {"helpDesk", &pages.helpDesk},
                                                  {"appDownload", &pages.appDownload}};
    for (const auto& [page, url] : o.sponsor) {
        const auto it = fields.find(page);
        if (it == fields.end()) return fail("--sponsor: '" + page + "' is not a sponsor page");
        *it->second = url;
    }
    return true;
}

// The order matters: folders and sponsor names are checked before any package is written, and
// release.json comes last, so it is not replaced until each package it names is in place.
bool run(const Options& o) {
    std::error_code ec;
    if (!fs::is_directory(o.scenes, ec)) return fail(o.scenes.string() + ": not a folder");
    fs::create_directories(o.out, ec);
    if (ec) return fail(o.out.string() + ": cannot be created (" + ec.message() + ")");
    // Without an address the release names its packages by file name: they are read from beside
    // the release, wherever the two are moved together.
    std::string baseUrl = o.baseUrl;
    // "host/files" becomes "host/files/", ready for a file name to be appended. An empty address
    // stays empty, because a lone slash would point at the root.
    if (!baseUrl.empty() && baseUrl.back() != '/') baseUrl.push_back('/');

    Release release;
    release.ads = o.ads;
    if (!setSponsorPages(o, release.sponsorPages)) return false;
    for (const auto& contents : pack::packageTable())
        if (!packOne(o, contents, baseUrl, release)) return false;
    noteUnplacedScenes(o.scenes);

    const std::string json = release.toJson();
    std::string error;
    // The text is parsed again purely as a check, so a release the parser refuses is never
    // written.
    if (!Release::parse(json, "release.json", error, o.out)) return fail(error);
    return writeAtomically(o.out / "release.json", json);
}

} // namespace

int main(int argc, char** argv) {
    // Exit codes: 0 for a finished release, 1 for a failed run or an exception, 2 for a bad
    // command line.
    try {
        const auto options = parseArgs(argc, argv);
        if (!options) return 2;
        return run(*options) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "orvo-pack: " << e.what() << "\n";
        return 1;
    }
}
