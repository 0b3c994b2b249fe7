// The release configuration: a good file gives every value; a bad one is refused naming the field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/Release.h"
#include "support/TestSupport.h"

using namespace orvo;

namespace {

// The values sit at the edges of what is accepted: checksums 0 and 4294967295, the largest 32-bit
// number, a hash with capital letters, all three address schemes, and a sixth package whose name
// uses a digit, '_' and '-'. One sponsor page is empty and others are left out.
const char* kGood = R"({
  "format": 1,
  "packages": [
    {"name": "main", "url": "https://cdn.example.org/main.opk", "hash": "0123456789ABCDEF0123456789abcdef",
     "crc": 4294967295},
    {"name": "play", "url": "file:///opt/orvo/play.opk", "hash": "00000000000000000000000000000000", "crc": 0},
    {"name": "attr", "url": "http://127.0.0.1:8080/attr.opk", "hash": "00000000000000000000000000000001", "crc": 1},
    {"name": "select", "url": "https://cdn.example.org/select.opk", "hash": "00000000000000000000000000000002",
     "crc": 2},
    {"name": "kingdom", "url": "https://cdn.example.org/kingdom.opk", "hash": "00000000000000000000000000000003",
     "crc": 3},
    {"name": "extra_2-b", "url": "https://cdn.example.org/extra.opk", "hash": "00000000000000000000000000000004",
     "crc": 4}
  ],
  "ads": {"googlePlayStoreId": "1234567", "appleAppStoreId": "7654321", "testMode": true},
  "sponsorPages": {"mainPage": "https://corvane.example.org/", "blog": ""}
})";

// Checks the parsed values first, then writes the release out and parses that text again, so a
// field that toJson dropped or changed would show up.
TEST(Release, AGoodFileGivesEveryValueAndWritesBackTheSame) {
    std::string error;
    const auto release = Release::parse(kGood, "release.json", error);
    ASSERT_TRUE(release) << error;
    ASSERT_EQ(release->packages.size(), 6u);
    const PackageEndpoint* main = release->package("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->url, "https://cdn.example.org/main.opk");
    // The file has this hash partly in capitals and parsing lowers it, so the same version gives
    // the same text however it was typed.
    EXPECT_EQ(main->versionHash, "0123456789abcdef0123456789abcdef");
    // The largest 32-bit value must survive; a signed 32-bit number could not hold it.
    EXPECT_EQ(main->crc, 4294967295u);
    EXPECT_EQ(release->package("kingdom")->url, "https://cdn.example.org/kingdom.opk");
    // A name that is not listed gives a null pointer, so callers must test the result before using
    // it.
    EXPECT_EQ(release->package("shop"), nullptr);
    EXPECT_EQ(release->ads.googlePlayStoreId, "1234567");
    EXPECT_TRUE(release->ads.testMode);
    EXPECT_EQ(release->sponsorPages.mainPage, "https://corvane.example.org/");
    // "exchange" does not appear in the file; a page left out reads as an empty text and is no
    // error.
    EXPECT_EQ(release->sponsorPages.exchange, "");

    const auto again = Release::parse(release->toJson(), "again", error);
    ASSERT_TRUE(again) << error;
    // The two releases are compared by their written form, which covers the fields toJson writes
    // without naming them one by one.
    EXPECT_EQ(again->toJson(), release->toJson());
    EXPECT_EQ(again->packages[1].url, "file:///opt/orvo/play.opk");
}

// One refused file: its text and a part of the message it must produce. `name` becomes part of the
// test's name.
struct BadRelease {
    const char* name;
    std::string text;
    std::string expected;
};

// Wraps raw fields as the single package of a release. The other four required packages are
// absent, so these cases rely on a fault inside an entry being reported before the missing names
// are.
std::string withPackage(const std::string& fields) {
    return R"({"format": 1, "packages": [{)" + fields + "}]}";
}
// The key and the value together, ready to be placed between other fields, so that cases about
// something else have a good hash.
const std::string kHash = R"("hash": "0123456789abcdef0123456789abcdef")";

std::string entry(const std::string& name) {
    return R"({"name": ")" + name + R"(", "url": "http://x/)" + name + R"(.opk", )" + kHash + R"(, "crc": 1})";
}

// A release listing `names` (the game's five unless told), then `rest` of its top-level fields.
std::string releaseOf(const std::vector<std::string>& names, const std::string& rest = "") {
    // A comma goes before every entry but the first. `rest` is appended straight after the closing
    // bracket of the list, so it must bring its own leading comma, as releaseWith does.
    std::string list;
    for (const std::string& name : names) list += (list.empty() ? "" : ", ") + entry(name);
    return R"({"format": 1, "packages": [)" + list + "]" + rest + "}";
}
const std::vector<std::string> kFive = {"main", "play", "attr", "select", "kingdom"};
// All five required packages are present, so a refusal can come only from the fields in `rest`.
std::string releaseWith(const std::string& rest) { return releaseOf(kFive, ", " + rest); }

// Each case breaks one rule and expects the path of the field at fault, with list positions
// counted from 0: in "main", "play", "main" the repeated name is packages[2].name. Where the
// expected text is just a path, the wording after it is left open.
std::vector<BadRelease> badReleases() {
    // Several cases sit one step past a limit: a name of 65 characters where 64 are allowed, a
    // hash of 31 digits instead of 32, and the checksum 4294967296, one more than 32 bits can
    // hold. The hash ending in 'g' has the right length, so only the digit check can refuse it.
    // The huge file carries 70000 digits against a limit of 65536 bytes, and the nested one is 100
    // lists deep.
    return {
        {"NotJson", "{\"format\": 1,", "release.json: not valid JSON"},
        {"NotAnObject", "[1, 2]", "(top): must be an object"},
        {"NoFormat", R"({"packages": []})", "format: must be 1"},
        {"LaterFormat", R"({"format": 2, "packages": []})", "format: must be 1"},
        {"UnknownField", releaseWith(R"("extra": 1)"), "extra: is not a known field"},
        {"NoPackages", R"({"format": 1})", "packages: is missing"},
        {"PackagesNotAList", R"({"format": 1, "packages": {}})", "packages: must be a list"},
        {"EmptyList", R"({"format": 1, "packages": []})", "packages: has no package named 'main'"},
        {"NoKingdom", releaseOf({"main", "play", "attr", "select"}), "packages: has no package named 'kingdom'"},
        {"KingdomMisspelt", releaseOf({"main", "play", "attr", "select", "kingdon"}),
         "packages: has no package named 'kingdom'"},
        {"NameUpward", releaseOf({"main", "../../evil"}),
         "packages[1].name: '../../evil' is not a package name of 1 to 64 letters, digits, '-' and '_'"},
        {"NameWithSlash", releaseOf({"main/play"}), "packages[0].name: 'main/play' is not a package name"},
        {"NameWithDot", releaseOf({"main.opk"}), "packages[0].name: 'main.opk' is not a package name"},
        {"NameWithSpace", releaseOf({"main "}), "packages[0].name: 'main ' is not a package name"},
        {"NameEmpty", releaseOf({""}), "packages[0].name: '' is not a package name"},
        {"NameTooLong", releaseOf({std::string(65, 'm')}), "packages[0].name: '" + std::string(65, 'm') + "' is not"},
        {"NameNotText", withPackage(R"("name": 7, "url": "http://x/m", )" + kHash + R"(, "crc": 1)"),
         "packages[0].name: must be a text"},
        {"NoUrl", withPackage(R"("name": "main", )" + kHash + R"(, "crc": 1)"), "packages[0].url: is missing"},
        {"FtpUrl", withPackage(R"("name": "main", "url": "ftp://x/main.opk", )" + kHash + R"(, "crc": 1)"),
         "packages[0].url: 'ftp://x/main.opk' is not an http://"},
        {"UpwardPath", withPackage(R"("name": "main", "url": "../main.opk", )" + kHash + R"(, "crc": 1)"),
         "packages[0].url: '../main.opk' is not an http://, https:// or file:// address nor a file name"},
        {"FolderPath", withPackage(R"("name": "main", "url": "sub/main.opk", )" + kHash + R"(, "crc": 1)"),
         "packages[0].url: 'sub/main.opk' is not"},
        {"UrlWithSpace", withPackage(R"("name": "main", "url": "http://x/a b", )" + kHash + R"(, "crc": 1)"),
         "packages[0].url"},
        {"ShortHash",
         withPackage(R"("name": "main", "url": "http://x/m", "hash": "0123456789abcdef0123456789abcde", "crc": 1)"),
         "packages[0].hash: must be 32 hexadecimal digits"},
        {"HashNotHex",
         withPackage(R"("name": "main", "url": "http://x/m", "hash": "0123456789abcdef0123456789abcdeg", "crc": 1)"),
         "packages[0].hash"},
        {"NegativeCrc", withPackage(R"("name": "main", "url": "http://x/m", )" + kHash + R"(, "crc": -1)"),
         "packages[0].crc: must be a whole number"},
        {"CrcPast32Bits", withPackage(R"("name": "main", "url": "http://x/m", )" + kHash + R"(, "crc": 4294967296)"),
         "packages[0].crc: must be a whole number"},
        {"CrcAsText", withPackage(R"("name": "main", "url": "http://x/m", )" + kHash + R"(, "crc": "12")"),
         "packages[0].crc"},
        {"NameTwice", releaseOf({"main", "play", "main"}), "packages[2].name: 'main' is given twice"},
        {"PlainHttpSponsor", releaseWith(R"("sponsorPages": {"blog": "http://blog.example.org"})"),
         "sponsorPages.blog: 'http://blog.example.org' is not an https:// address"},
        {"JavascriptSponsor", releaseWith(R"("sponsorPages": {"blog": "javascript:alert-1"})"), "sponsorPages.blog"},
        {"UnknownSponsorPage", releaseWith(R"("sponsorPages": {"shop": "https://x.org"})"),
         "sponsorPages.shop: is not a known field"},
        {"TestModeAsText", releaseWith(R"("ads": {"testMode": "yes"})"), "ads.testMode: must be true or false"},
        {"HugeFile", releaseWith(R"("ads": {"googlePlayStoreId": ")" + std::string(70000, '1') + "\"}"),
         "larger than 65536 bytes"},
        {"DeepNesting", std::string(100, '[') + std::string(100, ']'), "nesting deeper than"},
    };
}

class BadReleaseFile : public ::testing::TestWithParam<BadRelease> {};

// Goes through a real file, since load is what puts the file's path in front of the message.
TEST_P(BadReleaseFile, IsRefusedNamingTheFileAndTheField) {
    test::TempFolder folder("orvo-release");
    const auto file = folder.write("release.json", GetParam().text);
    std::string error;
    EXPECT_FALSE(Release::load(file, error));
    // rfind with position 0 looks only at the start of the text, so this requires the message to
    // begin with the full path, a colon and a space.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// The list is built by a function because many texts are put together from helpers. Its names must
// stay unique, since they end up in the test names.
INSTANTIATE_TEST_SUITE_P(Files, BadReleaseFile, ::testing::ValuesIn(badReleases()),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(Release, APackageNamedByFileNameIsTheFileBesideTheRelease) {
    test::TempFolder folder("orvo release");  // a space, written %20 in the address
    std::string text = releaseOf(kFive);
    text.replace(text.find("http://x/main.opk"), 17, "main.opk");
    const auto file = folder.write("site/release.json", text);
    std::string error;
    const auto release = Release::load(file, error);
    ASSERT_TRUE(release) << error;
    std::string expected = "file://" + (folder.path() / "site" / "main.opk").string();
    // Replaces one space, the one in "orvo release", so the comparison needs a temporary path with
    // no other space in it.
    expected.replace(expected.find(' '), 1, "%20");
    EXPECT_EQ(release->packages[0].url, expected);
    // Text that comes from no file has no folder to be beside.
    EXPECT_FALSE(Release::parse(test::readBytes(file), "text", error));
    // The same text that load accepted is refused by parse, and the message quotes the bare file
    // name.
    EXPECT_NE(error.find("'main.opk' is not an http://"), std::string::npos) << error;
}

TEST(Release, AMissingFileIsNamed) {
    std::string error;
    // A file that cannot be opened gives an empty result with the path in the error, the same way
    // a bad file does, so callers need one check for both.
    EXPECT_FALSE(Release::load("/nonexistent/orvo/release.json", error));
    EXPECT_NE(error.find("/nonexistent/orvo/release.json"), std::string::npos) << error;
}

} // namespace
