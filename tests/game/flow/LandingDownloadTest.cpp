// The landing's five downloads: their progress, the main menu loaded out of the main package, the
// cache, and every fault of a download giving the landing's message with the cache as it was.
#include "game/flow/LandingStage.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/net/PackageCache.h"
#include "engine/ui/Image.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/SceneController.h"

namespace orvo::testing {
namespace {

// Runs the landing scene from its first frame through the package downloads and checks the
// progress display, the scenes that come out of the packages, and the files left in the cache.
// landOrStop drives the whole path and waits on allFinished, which reads the static download
// records of LandingPageController. The server, release and cache folder of the stage decide what
// each download meets, so a test alters them before the landing opens, when the release is handed
// over. The fault suite breaks one package this way, then compares the cache with the packages
// that should have survived.
class LandingDownloads : public LandingStage {
protected:
    // isDownloadOk has to turn true for a failed download as well, because the fault tests also
    // wait here before they look at the message.
    static bool allFinished() {
        for (const BundleInfo* r : {&LandingPageController::maininfo, &LandingPageController::playinfo,
                                    &LandingPageController::attrinfo, &LandingPageController::selectinfo,
                                    &LandingPageController::kingdominfo})
            if (!r->isDownloadOk) return false;
        return true;
    }
    // From the landing's first frame to the main menu, or to where it stops.
    void landOrStop() {
        openLanding();
        pressStartWhenUsable();
        // A failed ASSERT leaves only this function, so the calling test goes on and its own
        // checks report as well.
        ASSERT_TRUE(stepUntil([] { return allFinished(); })) << "the downloads never ended";
        // The main scene starts loading one second after the downloads end, so two seconds (64
        // frames) leave time for the wait and for the load itself.
        step(2 * kFramesPerSecond);
    }
};

TEST_F(LandingDownloads, ProgressIsTheAverageOfTheFiveThenTheMainSceneLoadsOneSecondLater) {
    // The test relies on the slow path holding the body at its half until the gate opens, which
    // keeps the display still at one value. The stage pads each package to an even size so that
    // this half is exact.
    endpoint("kingdom").url = server.url("/slow/kingdom.opk");
    openLanding();
    pressStartWhenUsable();
    const Image& bar = at<Image>("hud/download/bar/fill");
    // Four done and one half way: (4 + 0.5) / 5.
    ASSERT_TRUE(stepUntil([&] { return text("hud/download/percent") == "90.000%"; })) << text("hud/download/percent");
    EXPECT_FLOAT_EQ(bar.fillAmount, 0.9f);
    EXPECT_FALSE(landing().isOKToLoad);
    EXPECT_EQ(text("hud/download/loadingText"), "");

    server.gate.open();
    ASSERT_TRUE(stepUntil([&] { return landing().isOKToLoad; }));
    EXPECT_EQ(text("hud/download/percent"), "100.000%");
    EXPECT_EQ(bar.fillAmount, 1.f);
    for (const auto* bundle : {&LandingPageController::mainBundle, &LandingPageController::playBundle,
                               &LandingPageController::attrBundle, &LandingPageController::selectBundle,
                               &LandingPageController::kingdomBundle})
        EXPECT_NE(*bundle, nullptr);

    // The loading word changes every half second; the main scene starts loading one second later.
    std::vector<std::string> words;
    // Stops after 31 of the 32 frames, so that the single step below completes the second. The
    // word changes at each half second, about frames 16 and 32, and just the first change falls
    // inside the loop.
    for (int frame = 1; frame < kFramesPerSecond; ++frame) {
        step();
        const std::string& word = text("hud/download/loadingText");
        if (!word.empty() && (words.empty() || words.back() != word)) words.push_back(word);
    }
    EXPECT_EQ(words, std::vector<std::string>{"loading."});
    EXPECT_FALSE(LoadingCircle::me->isStartThis);
    EXPECT_EQ(LandingPageController::asyncOperation, nullptr);
    step();
    EXPECT_EQ(text("hud/download/loadingText"), "loading..");
    ASSERT_NE(LandingPageController::asyncOperation, nullptr);
    EXPECT_EQ(text("hud/download/info"), "start loading-startAction");
    EXPECT_TRUE(LoadingCircle::me->isStartThis);

    ASSERT_TRUE(stepUntil([] { return activeName() == "main"; }));
    // The stage writes an object with this name into the scene it packs as main, so finding it
    // ties the active scene to the downloaded bytes.
    EXPECT_NE(SceneManager::activeScene()->find("from-main"), nullptr);
    // The handle is static and can still be read after the landing has given way to the main
    // scene.
    EXPECT_EQ(LandingPageController::asyncOperation->progress(), 1.f);
    EXPECT_EQ(SettingsStore::current().getString(IntroduceController::kSeenKey), "1");

    // Later scenes come out of the other packages.
    const auto toBattle = SceneController::changeToPlayScene();
    ASSERT_TRUE(stepUntil([&] { return toBattle->isDone(); }));
    EXPECT_FALSE(toBattle->failed()) << toBattle->error();
    EXPECT_NE(SceneManager::activeScene()->find("from-play"), nullptr);
}

TEST_F(LandingDownloads, TheSceneLoadShowsItsProgressInTheInfoText) {
    openLanding();
    pressStartWhenUsable();
    ASSERT_TRUE(stepUntil([&] { return landing().isOKToLoad; }));
    // Frames of 0.1 s, so the 0.1 s timer shows every stage of the load.
    std::vector<std::string> infos;
    // The limit of 30 frames ends the loop if the load never finishes.
    while (activeName() == "landing" && infos.size() < 30) {
        FrameLoop::step(0.1f);
        // The step may have brought up the main scene, which has no such text object, so the name
        // is checked again before the lookup.
        if (activeName() == "landing") infos.push_back(text("hud/download/info"));
    }
    ASSERT_GE(infos.size(), 3u);
    // Comparing just the last three leaves open how many frames the wait before the load takes.
    EXPECT_EQ(std::vector<std::string>(infos.end() - 3, infos.end()),
              (std::vector<std::string>{"0.00%", "30.00%", "90.00%"}));
    EXPECT_EQ(activeName(), "main");
}

TEST_F(LandingDownloads, PackagesInTheCacheAreNotFetchedAgain) {
    landOrStop();
    ASSERT_EQ(activeName(), "main");
    EXPECT_EQ(server.hits(), 5);
    EXPECT_EQ(cacheListing().size(), 5u);

    // The next start of the game.
    SceneManager::unloadAll();
    // Unloading the scene does not clear static members. A new process would begin without them,
    // while the cache folder would still be there.
    LandingPageController::resetStatics();
    // A fresh downloader over the same folder, so the packages have to come from disk and not from
    // anything the first one held.
    installDownloader();
    landOrStop();
    EXPECT_EQ(activeName(), "main");
    // The server and its counter live through both runs, so an unchanged 5 means that the second
    // run sent no request.
    EXPECT_EQ(server.hits(), 5);
    EXPECT_TRUE(LandingPageController::maininfo.uwr->servedFromCache());
}

// One way for a download to go wrong. The name becomes part of the test's name, so it must be
// unique and hold just letters, digits or underscores; package also selects which outcome the test
// expects.
struct Fault {
    const char* name;
    const char* package;
    // Breaks the package's endpoint (or its cached copy) before the landing opens.
    void (*apply)(PackageEndpoint& endpoint, test::PackageServer& server, const std::filesystem::path& cache);
};

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and bind picks a free port, which getsockname then reads back. The
    // socket is closed without ever listening, so a connection to that port is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

using Path = const std::filesystem::path&;
// The lambdas capture nothing, which lets them convert to the plain function pointer in Fault. In
// wrongChecksum the server still sends the whole package; flipping one bit of the expected value
// is enough to make the check fail.
const Fault kFaults[] = {
    {"notFound", "main", [](PackageEndpoint& e, test::PackageServer& s, Path) { e.url = s.url("/gone.opk"); }},
    {"refused", "main",
     [](PackageEndpoint& e, test::PackageServer&, Path) {
         e.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/main.opk";
     }},
    {"bodyCut", "main", [](PackageEndpoint& e, test::PackageServer& s, Path) { e.url = s.url("/cut/main.opk"); }},
    {"stalled", "main", [](PackageEndpoint& e, test::PackageServer& s, Path) { e.url = s.url("/stall/main.opk"); }},
    {"wrongChecksum", "main", [](PackageEndpoint& e, test::PackageServer&, Path) { e.crc ^= 1u; }},
    {"missingFile", "main", [](PackageEndpoint& e, test::PackageServer&, Path) { e.url = "file:///nonexistent/orvo/main.opk"; }},
    {"damagedCachedCopyAndNoServer", "main",
     [](PackageEndpoint& e, test::PackageServer& s, Path cache) {
         // Stores the bad bytes under the very hash the release names, so the cache has an entry
         // for this package that is no package. With the server path gone too, neither source can
         // give a good copy.
         std::string error;
         ASSERT_TRUE(PackageCache(cache).store(e.versionHash, "OPKG broken", error)) << error;
         e.url = s.url("/gone.opk");
     }},
    {"playPackageNotFound", "play", [](PackageEndpoint& e, test::PackageServer& s, Path) { e.url = s.url("/gone.opk"); }},
};

class LandingFaults : public LandingDownloads, public ::testing::WithParamInterface<Fault> {};

TEST_P(LandingFaults, TheLandingSaysTheDownloadFailedAndTheCacheIsAsItWas) {
    const Fault& fault = GetParam();
    // A short stall limit lets the stalled case end after 300 ms and not after the default ten
    // seconds.
    installDownloader(std::chrono::milliseconds(300));
    fault.apply(endpoint(fault.package), server, cacheFolder.path());
    test::LogCapture log;

    landOrStop();
    // Building a std::string compares the text; two const char pointers would compare addresses.
    // Without main there is no menu to load, so the landing stays up.
    if (fault.package == std::string("main")) {
        EXPECT_EQ(activeName(), "landing");
        EXPECT_EQ(text("hud/download/info"), LandingPageController::kDisconnectedText);
        EXPECT_FALSE(LoadingCircle::me->isStartThis);
        EXPECT_EQ(LandingPageController::mainBundle, nullptr);
    } else {
        // The main menu comes; the failure shows when the scene of the broken package is asked for.
        ASSERT_EQ(activeName(), "main");
        const auto toBattle = SceneController::changeToPlayScene();
        EXPECT_TRUE(toBattle->failed());
        // The text after the second colon differs with the fault, so the check stops at the part
        // that shows the download's own reason was appended.
        EXPECT_NE(toBattle->error().find("scene package 'play' is not loaded: scene package 'play' from "),
                  std::string::npos)
            << toBattle->error();
    }
    EXPECT_GE(log.count("scene package '" + std::string(fault.package) + "'"), 1);
    auto after = cacheListing();
    // Keeps each name that contains .opk, not just those that end in it, so a leftover such as
    // hash.opk.tmp would stay in the listing and fail the comparison.
    std::erase_if(after, [](const auto& file) { return file.first.find(".opk") == std::string::npos; });
    // The four good packages are cached; the broken one left nothing behind.
    std::map<std::string, std::string> expected;
    // Bytes are compared along with names. For the damaged cached copy this also requires that the
    // planted file is gone.
    for (const auto& e : release.packages)
        if (e.name != fault.package) expected[e.versionHash + ".opk"] = server.files[e.name];
    EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(Landing, LandingFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(LandingDownloads, AReleaseThatDoesNotParseEndsInTheSameMessage) {
    std::string error;
    ASSERT_FALSE(Release::parse("{\"format\": 1, \"packages\": [", "release.json", error));
    ReleaseConfig::installFailure(error);
    // Otherwise openLanding would install the good release over the failure just set.
    releaseReadable = false;
    landOrStop();
    EXPECT_EQ(activeName(), "landing");
    EXPECT_EQ(text("hud/download/info"), LandingPageController::kDisconnectedText);
    EXPECT_TRUE(cacheListing().empty());
    // landOrStop still needs all five records to end, although no request goes out.
    EXPECT_EQ(server.hits(), 0);
}

} // namespace
} // namespace orvo::testing
