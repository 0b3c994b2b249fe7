// Packages at file:// addresses, read in place by whichever transport the platform has (libcurl on
// the desktop, the page's own file system in the browser): the forms of the address, and the faults
// that must end the request with the package and the address named.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/net/PackageCache.h"
#include "engine/net/PackageDownloader.h"
#include "support/TestSupport.h"

using namespace orvo;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

std::string onePackage() {
    std::string error;
    const auto bytes = ScenePackage::write({{"main-scene", R"({"format": 1, "objects": []})"}}, error);
    return bytes ? *bytes : std::string();
}

struct FileCase {
    const char* name;
    const char* url;  // "<dir>" stands for the test's folder
    bool succeeds;
    const char* errorPart;
};

class PackageFileUrls : public ::testing::TestWithParam<FileCase> {
protected:
    test::TempFolder folder{"orvo-file-packages"};
    test::TempFolder cacheFolder{"orvo-file-cache"};
};

TEST_P(PackageFileUrls, AreReadInPlaceOrFailNamingThePackage) {
    const FileCase& c = GetParam();
    const std::string package = onePackage();
    folder.write("with space/main.opk", package);
    folder.write("plain.opk", package);
    folder.write("broken.opk", package.substr(0, package.size() / 2));

    std::string url = c.url;
    url.replace(url.find("<dir>"), 5, folder.path().string());
    // The checksum of the whole package: a truncated file fails it.
    const PackageEndpoint endpoint{"main", url, "00112233445566778899aabbccddeeff", crc32Of(package)};
    PackageDownloader downloader(PackageDownloader::Settings{cacheFolder.path(), 5s, 5});
    const auto request = downloader.fetch(endpoint);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
        downloader.poll();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->progress(), 1.f);
    if (c.succeeds) {
        ASSERT_FALSE(request->failed()) << request->error();
        EXPECT_EQ(request->package()->scenePaths(), std::vector<std::string>{"main-scene"});
        EXPECT_FALSE(request->servedFromCache());
    } else {
        EXPECT_TRUE(request->failed());
        EXPECT_EQ(request->error().rfind("scene package 'main' from " + url + ": ", 0), 0u) << request->error();
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
    }
    EXPECT_TRUE(fs::is_empty(cacheFolder.path())) << "file packages are never copied into the cache";
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PackageFileUrls,
    ::testing::Values(FileCase{"Plain", "file://<dir>/plain.opk", true, ""},
                      FileCase{"EscapedSpace", "file://<dir>/with%20space/main.opk", true, ""},
                      FileCase{"Localhost", "file://localhost<dir>/plain.opk", true, ""},
                      FileCase{"Missing", "file://<dir>/none.opk", false, ""},
                      FileCase{"Truncated", "file://<dir>/broken.opk", false, "does not match the release's"}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

} // namespace
