// The resource folder the build writes: every name the game asks for is there, with the right kind.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/Scene.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentImageName.h"
#include "game/equipment/EquipmentManager.h"
#include "game/equipment/EquipmentsID.h"
#include "tools/ResourceTestSupport.h"

using namespace orvo::test;
namespace fs = std::filesystem;

namespace {

// Pictures and sounds are told by extension, a video by its full file name: video.json gives
// "video", while another .json file gives "?", which is none of the three kinds.
std::string kindOfFile(const std::string& file) {
    const std::string ext = fs::path(file).extension().string();
    if (ext == ".svg" || ext == ".png") return "picture";
    if (ext == ".wav" || ext == ".ogg") return "sound";
    if (fs::path(file).filename() == "video.json") return "video";
    return "?";
}

// Names are gathered in two lists and checked at the end, so one run reports every missing or
// mistyped resource rather than the first.
TEST(ResourceManifest, ListsEveryRequiredNameWithItsKind) {
    const auto manifest = loadManifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << resourceDir();
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"art/required.json", "pictures"}, {"art/required.json", "videos"}, {"sounds/required.json", "sounds"}};
    // The required lists use plural keys and the manifest singular kinds. at() throws for a key
    // that is absent here, so a new list needs an entry in both tables.
    const std::map<std::string, std::string> kindOfList = {{"pictures", "picture"}, {"videos", "video"}, {"sounds", "sound"}};
    std::vector<std::string> missing, wrongKind;
    for (const auto& [file, key] : lists) {
        for (const auto& name : requiredNames(file, key)) {
            auto it = manifest.find(name);
            if (it == manifest.end()) missing.push_back(name);
            else if (it->second.kind != kindOfList.at(key)) wrongKind.push_back(name + " is a " + it->second.kind);
        }
    }
    EXPECT_TRUE(missing.empty()) << "missing: " << ::testing::PrintToString(missing);
    EXPECT_TRUE(wrongKind.empty()) << ::testing::PrintToString(wrongKind);
}

TEST(ResourceManifest, HasThePictureOfEveryItemAndPointTheGameShows) {
    // Cross-checks the game's own names against the folder: an item picture is found by its
    // member name, so a misspelt family or a missing variant shows up here.
    const auto manifest = loadManifest();
    std::vector<std::string> missing;
    // Each number below the count is cast to a name, so the enum must run from 0 without gaps.
    for (int v = 0; v < orvo::kEquipmentImageNameCount; ++v) {
        const auto image = static_cast<orvo::EquipmentImageName>(v);
        // The gem and the skill point are looked up under point/, the rest under equipment/.
        const bool point = image == orvo::EquipmentImageName::gem || image == orvo::EquipmentImageName::skillPoint;
        const std::string name = (point ? "point/" : "equipment/") + std::string(orvo::toText(image));
        if (!manifest.count(name)) missing.push_back(name);
    }
    // Equipment is a component, so it is made on an object of a scene, which this pointer keeps
    // alive to the end of the test.
    auto scene = std::make_unique<orvo::Scene>("catalog");
    scene->createObject("catalog").addComponent<orvo::Equipment>();
    // Identity 0 is "no item"; every other one is shown with a picture.
    for (int v = 1; v < orvo::kEquipmentsIDCount; ++v) {
        const auto id = static_cast<orvo::EquipmentsID>(v);
        const std::string name = orvo::EquipmentManager::getTargetEquipmentSpriteName(id);
        // An empty name counts as missing too. The report tells the cases apart: an identity
        // followed by '' has no picture name, one followed by a name lacks that picture in the
        // folder.
        if (name.empty() || !manifest.count(name))
            missing.push_back(std::string(orvo::toTextId(id)) + " -> '" + name + "'");
    }
    EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// Checks both directions: each entry needs a file of its kind, and each file needs an entry.
TEST(ResourceManifest, FolderHoldsExactlyTheManifestsFiles) {
    const auto manifest = loadManifest();
    ASSERT_FALSE(manifest.empty());
    // The manifest is put in by hand, or it would be counted as a stray itself.
    std::set<fs::path> listed{resourceDir() / "manifest.json"};
    for (const auto& [name, e] : manifest) {
        EXPECT_EQ(kindOfFile(e.file), e.kind) << name << " -> " << e.file;
        EXPECT_TRUE(fs::is_regular_file(resourceDir() / e.file)) << name << " -> " << e.file;
        // Paths compare by their parts, not by the file they reach, so both sides start from
        // resourceDir(); an entry written with a leading ./ would not match the path found on
        // disk.
        listed.insert(resourceDir() / e.file);
    }
    std::vector<std::string> strays;
    for (const auto& entry : fs::recursive_directory_iterator(resourceDir()))
        if (entry.is_regular_file() && !listed.count(entry.path())) strays.push_back(entry.path().string());
    EXPECT_TRUE(strays.empty()) << ::testing::PrintToString(strays);
}

// A video's name is a folder: its video.json lists the frames, and each frame must be a picture in
// the manifest.
TEST(ResourceManifest, VideoFramesArePicturesOfTheSameFolder) {
    const auto manifest = loadManifest();
    for (const auto& name : requiredNames("art/required.json", "videos")) {
        // With exceptions turned off, damaged or empty text gives a discarded value, which is no
        // object, so the check below fails with the clip's name instead of an exception.
        auto clip = nlohmann::json::parse(readWhole(resourceDir() / name / "video.json"), nullptr, false);
        ASSERT_TRUE(clip.is_object()) << name;
        EXPECT_GT(clip.value("frameRate", 0.0), 0.0) << name;
        // Ends the test before the frames are counted. In the length check, 48 frames at a rate of
        // 24 last 2 seconds: enough for a length of 2.0, too short for 2.1, with 1e-6 allowed for
        // rounding.
        ASSERT_TRUE(clip.contains("frames") && !clip["frames"].empty()) << name;
        // The clip must run its whole length: a player holds the last frame once the list ends.
        EXPECT_GE(static_cast<double>(clip["frames"].size()) / clip["frameRate"].get<double>(),
                  clip.value("length", 0.0) - 1e-6)
            << name;
        for (const auto& f : clip["frames"]) {
            // Frames are named relative to their clip, so a frame f01 of a clip c is looked up as
            // c/f01.
            auto it = manifest.find(name + "/" + f.get<std::string>());
            ASSERT_NE(it, manifest.end()) << name << "/" << f;
            EXPECT_EQ(it->second.kind, "picture");
        }
    }
}

} // namespace
