// SDL2 and libcurl bound at their first call: that call reaches the library with every argument
// it was given (integers, floating point, a variadic list), and a file package is read without
// ever loading libcurl. Each test wants a process where nothing has called the library yet, as
// ctest gives it; in a process where an earlier test has, the first call has been made already
// and the test says so and skips.
#include <gtest/gtest.h>

#include <curl/curl.h>
#include <dlfcn.h>
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/net/PackageTransport.h"

using namespace orvo;

namespace {

bool loaded(const char* soname) {
    void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) ::dlclose(handle);
    return handle != nullptr;
}

#if ORVO_LAZY_LIBRARIES
#define SKIP_IF_LOADED(soname) \
    if (loaded(soname)) GTEST_SKIP() << soname << " was loaded by an earlier test in this process"
#else
#define SKIP_IF_LOADED(soname) GTEST_SKIP() << "the libraries are linked as usual in this build"
#endif

TEST(LazyLibraries, TheFirstCallIntoSdlKeepsEveryArgument) {
    SKIP_IF_LOADED("libSDL2-2.0.so.0");
    char text[64] = {};
    const int written = SDL_snprintf(text, sizeof text, "%d %.2f %s %lld %.1f", 7, 2.5, "seven", 1LL << 40, -0.5);
    EXPECT_STREQ(text, "7 2.50 seven 1099511627776 -0.5");
    EXPECT_EQ(written, 31);
    EXPECT_TRUE(loaded("libSDL2-2.0.so.0"));
    EXPECT_FLOAT_EQ(SDL_sqrtf(6.25f), 2.5f);
}

TEST(LazyLibraries, TheFirstCallIntoCurlKeepsEveryArgument) {
    SKIP_IF_LOADED("libcurl.so.4");
    char* escaped = curl_easy_escape(nullptr, "a b/c", 5);
    ASSERT_NE(escaped, nullptr);
    EXPECT_STREQ(escaped, "a%20b%2Fc");
    curl_free(escaped);
    EXPECT_TRUE(loaded("libcurl.so.4"));
}

class Received : public PackageTransport::Listener {
public:
    void onReceived(PackageTransport::Id, std::size_t, std::size_t) override {}
    void onFinished(PackageTransport::Id, std::string b, std::string f) override {
        body = std::move(b);
        failure = std::move(f);
        finished = true;
    }
    std::string body, failure;
    bool finished = false;
};

TEST(LazyLibraries, AFilePackageIsReadWithoutLoadingCurl) {
    SKIP_IF_LOADED("libcurl.so.4");
    const auto file = std::filesystem::temp_directory_path() / "orvo-lazy-package.opk";
    std::ofstream(file, std::ios::binary) << "package bytes";
    auto transport = PackageTransport::create();
    std::string failure;
    ASSERT_TRUE(transport->start(1, "file://" + file.string(), std::chrono::milliseconds(1000), failure)) << failure;
    Received r;
    transport->poll(r);
    std::filesystem::remove(file);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.body, "package bytes");
    EXPECT_EQ(r.failure, "");
    EXPECT_FALSE(loaded("libcurl.so.4"));
}

} // namespace
