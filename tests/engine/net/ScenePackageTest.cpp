// The package container: what goes in comes out, and every malformed container is refused with
// the place of the fault before anything is allocated or inflated for it.
#include <gtest/gtest.h>

#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/net/PackageSceneSource.h"
#include "engine/net/ScenePackage.h"

using namespace orvo;

namespace {

// Writes the lowest byte first, whatever the machine's own order: 65 becomes 41 00 00 00 in
// hexadecimal.
void putU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xffu));
}

std::string deflated(const std::string& text) {
    // compressBound gives the largest size the result can have, so the buffer is big enough for
    // text that does not shrink.
    std::string out(compressBound(static_cast<uLong>(text.size())), '\0');
    // n goes in as the room in the buffer and comes back as the bytes written; resize then cuts
    // off the unused rest.
    uLongf n = static_cast<uLongf>(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(text.data()),
              static_cast<uLong>(text.size()), 6);
    out.resize(n);
    return out;
}

// A container written field by field, so a case can put any value in any field.
struct RawEntry {
    std::string path;
    // The size the text is declared to have once inflated. It need not agree with data, which is
    // how the cases lie about it.
    std::uint32_t textBytes;
    std::string data;
    std::optional<std::uint32_t> dataBytes;  // declared size, when it is not the data's own
};

// Lays out the mark at byte 0, the version at 4, the scene count at 8 and the scene list from 12.
// Each list entry is a path length, the path, the text size and the data size. A count given here
// replaces the true one.
std::string raw(const std::vector<RawEntry>& entries, std::optional<std::uint32_t> count = {},
                std::uint32_t version = 1, const std::string& magic = "OPKG") {
    std::string out = magic;
    putU32(out, version);
    putU32(out, count ? *count : static_cast<std::uint32_t>(entries.size()));
    for (const RawEntry& e : entries) {
        putU32(out, static_cast<std::uint32_t>(e.path.size()));
        out += e.path;
        putU32(out, e.textBytes);
        putU32(out, e.dataBytes ? *e.dataBytes : static_cast<std::uint32_t>(e.data.size()));
    }
    // The data of the scenes follows the whole list, in the list's order, and not each entry.
    for (const RawEntry& e : entries) out += e.data;
    return out;
}

// An entry whose sizes are true, for cases where the fault lies elsewhere, or as a start for one
// that changes a single size.
RawEntry scene(const std::string& path, const std::string& text) {
    return {path, static_cast<std::uint32_t>(text.size()), deflated(text), std::nullopt};
}

TEST(ScenePackage, WhatIsWrittenReadsBackInOrder) {
    // One path has a folder in it and one text has bytes outside ASCII, so both must come back
    // byte for byte.
    const std::vector<PackedScene> scenes = {{"town/kingdom", R"({"format": 1, "objects": []})"},
                                             {"battle", "{\"format\": 1, \"name\": \"\xe5\x9f\x8e\"}"}};
    std::string error;
    const auto bytes = ScenePackage::write(scenes, error);
    ASSERT_TRUE(bytes) << error;
    const auto package = ScenePackage::parse(*bytes, "test", error);
    ASSERT_TRUE(package) << error;
    EXPECT_EQ(package->scenePaths(), (std::vector<std::string>{"town/kingdom", "battle"}));
    ASSERT_NE(package->sceneText("battle"), nullptr);
    EXPECT_EQ(*package->sceneText("battle"), scenes[1].text);
    EXPECT_EQ(*package->sceneText("town/kingdom"), scenes[0].text);
    // A scene is found by its full path; the last part of "town/kingdom" is not enough.
    EXPECT_EQ(package->sceneText("kingdom"), nullptr);

    // A package without scenes is valid, both to write and to read.
    const auto empty = ScenePackage::write({}, error);
    ASSERT_TRUE(empty);
    const auto none = ScenePackage::parse(*empty, "test", error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->scenePaths().empty());
}

TEST(ScenePackage, WriterRefusesWhatTheReaderWouldRefuse) {
    std::string error;
    EXPECT_FALSE(ScenePackage::write({{"../battle", "{}"}}, error));
    EXPECT_NE(error.find("../battle"), std::string::npos);
    EXPECT_FALSE(ScenePackage::write({{"battle", "{}"}, {"battle", "{}"}}, error));
    // One byte over the limit. Spaces compress to very little, so it is the size of the text that
    // counts and not that of the packed data.
    EXPECT_FALSE(ScenePackage::write({{"big", std::string(ScenePackage::kMaxSceneBytes + 1, ' ')}}, error));
    EXPECT_FALSE(ScenePackage::write(std::vector<PackedScene>(ScenePackage::kMaxScenes + 1), error));
}

// bytes is a std::string because containers hold zero bytes, which would end a C string early.
struct BadContainer {
    const char* name;
    std::string bytes;
    const char* expected;  // part of the message
};

std::vector<BadContainer> badContainers() {
    const std::string text = R"({"format": 1})";
    const std::string big(100, 'x');
    RawEntry cut = scene("battle", text);
    // Declares one byte more than the container holds, so the data runs past its end.
    cut.dataBytes = static_cast<std::uint32_t>(cut.data.size() + 1);
    RawEntry overInflates = scene("battle", big);
    // The data inflates to 100 bytes. Declaring 50 here and 200 below tests both directions: too
    // much output and too little.
    overInflates.textBytes = 50;
    RawEntry underInflates = scene("battle", big);
    underInflates.textBytes = 200;
    const std::uint32_t maxScene = static_cast<std::uint32_t>(ScenePackage::kMaxSceneBytes);
    std::vector<RawEntry> tooMuchInAll;
    // Each scene alone is exactly at the limit of 8388608 bytes, but five declare 41943040
    // together. They carry no data, so the refusal has to come from the declared sizes.
    for (int i = 0; i < 5; ++i) tooMuchInAll.push_back({"s" + std::to_string(i), maxScene, "", 0u});
    // The byte in a message is where the faulty field starts. With "battle" the first entry takes
    // 4 + 6 + 4 + 4 bytes after the 12 of the header, so a missing second entry is reported at
    // byte 30. An empty path is reported at its length, byte 12, and a bad path at its text, byte
    // 16.
    return {
        {"Empty", "", "no OPKG mark"},
        {"WrongMark", raw({}, {}, 1, "PKZ\x03"), "no OPKG mark"},
        {"UnknownVersion", raw({}, {}, 2), "at byte 4: format version 2 is not known"},
        {"HeaderCutOff", std::string("OPKG\x01\x00\x00\x00", 8), "at byte 8: the header is cut off"},
        {"TooManyScenes", raw({}, 65u), "at byte 8: 65 scenes is over the limit of 64"},
        {"CountPastTheList", raw({{"battle", 0, "", std::nullopt}}, 2u), "at byte 30: the scene list is cut off"},
        {"EmptyPath", raw({scene("", text)}), "at byte 12: scene path length 0 is not within 1..255"},
        {"PathTooLong", raw({scene(std::string(256, 'a'), text)}), "length 256 is not within"},
        {"PathClimbsOut", raw({scene("../save", text)}), "at byte 16: scene path '../save' is not a valid path"},
        {"AbsolutePath", raw({scene("/etc/passwd", text)}), "is not a valid path"},
        {"PathWithBackslash", raw({scene("a\\b", text)}), "is not a valid path"},
        {"PathTwice", raw({scene("battle", text), scene("battle", text)}), "'battle' is listed twice"},
        {"SceneOverLimit", raw({{"battle", maxScene + 1, "", 0u}}), "over the limit of 8388608"},
        {"ScenesTogetherOverLimit", raw(tooMuchInAll), "the scenes together are over the limit"},
        {"DataCutOff", raw({cut}), "the data of scene 'battle' is cut off"},
        {"DataNotCompressed", raw({{"battle", 10, "not zlib data", std::nullopt}}), "does not inflate to its 10 bytes"},
        {"InflatesPastItsSize", raw({overInflates}), "does not inflate to its 50 bytes"},
        {"InflatesShortOfItsSize", raw({underInflates}), "does not inflate to its 200 bytes"},
        {"BytesAfterTheLastScene", raw({scene("battle", text)}) + "junk", "4 bytes follow the last scene"},
        {"PackageOverLimit", std::string(ScenePackage::kMaxPackageBytes + 1, 'O'), "over the limit of 16777216"},
    };
}

class BadScenePackage : public ::testing::TestWithParam<BadContainer> {};

TEST_P(BadScenePackage, IsRefusedWithTheOriginAndTheFault) {
    std::string error;
    EXPECT_FALSE(ScenePackage::parse(GetParam().bytes, "main.opk", error));
    // Even an empty container must give the origin and a byte position.
    EXPECT_EQ(error.rfind("main.opk: at byte ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Containers, BadScenePackage, ::testing::ValuesIn(badContainers()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(PackageSceneSource, ServesTheScenesOfItsPackageToTheSceneManager) {
    std::string error;
    const auto bytes = ScenePackage::write({{"kingdom", R"({"format": 1, "objects": []})"}}, error);
    ASSERT_TRUE(bytes);
    auto package = ScenePackage::parse(*bytes, "kingdom.opk", error);
    ASSERT_TRUE(package) << error;
    SceneManager::addSource("package:kingdom",
                            packageSceneSource(std::make_shared<const ScenePackage>(std::move(*package))));
    EXPECT_EQ(SceneManager::sceneText("kingdom"), std::optional<std::string>(R"({"format": 1, "objects": []})"));
    // A path that no source has gives an empty optional and not an error.
    EXPECT_EQ(SceneManager::sceneText("battle-from-nowhere"), std::nullopt);
    Scene& loaded = SceneManager::loadScene("kingdom");
    EXPECT_EQ(SceneManager::activeScene(), &loaded);
    // Takes the source out of the process-wide SceneManager so that later tests do not find its
    // scene.
    SceneManager::removeSource("package:kingdom");
}

} // namespace
