// Package downloads against a real HTTP server on 127.0.0.1: the five packages with their progress,
// the cache, and every fault of a transfer. A fault gives a precise error and leaves the cache as it was.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/net/PackageCache.h"
#include "engine/net/PackageDownloader.h"
#include "engine/net/PackageSceneSource.h"
#include "engine/net/PackageTransport.h"
#include "engine/scene/SceneLoader.h"
#include "support/PackageServer.h"
#include "support/TestSupport.h"

using namespace orvo;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// A port on 127.0.0.1 that nothing listens on.
int closedPort() {
    // The socket is bound to learn a port and then closed without a listen, so a connection made
    // to that port afterwards is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces zero the whole address, so sin_port stays 0 and bind lets the system choose a
    // free port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // getsockname reads len as the room it may fill, so it must hold the size before the call. The
    // call then overwrites addr with the port that was chosen.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The port in addr is in network byte order, and callers put it into a URL as a decimal
    // number, hence ntohs.
    return ntohs(addr.sin_port);
}

// Builds a package holding one scene named sceneName, with the filler carried in a field of its
// JSON. An empty string comes back if the writer fails; the writer's message is dropped.
std::string packageOf(const std::string& sceneName) {
    std::string error;
    // Enough text that a package spans several network reads.
    std::string filler;
    // The text starts "0,7919,5831,": for i = 2 the product 15838 leaves 5831 after division by
    // 10007. The 4000 numbers all differ, and the largest product, about 31.7 million, fits an
    // int. The result is the same on every run, so checksums and sizes are too.
    for (int i = 0; i < 4000; ++i) filler += std::to_string(i * 7919 % 10007) + ",";
    const auto bytes = ScenePackage::write(
        {{sceneName, R"({"format": 1, "objects": [], "comment": ")" + filler + "\"}"}}, error);
    return bytes ? *bytes : std::string();
}

// Gives a 32-digit version hash whose last two digits are i in decimal: 3 ends in "03", 26 in
// "26". This works for 0 to 99. Tests use different numbers to get separate cache entries for the
// same bytes.
std::string hashFor(int i) {
    std::string hash = "0123456789abcdef0123456789abcd00";
    hash[30] = static_cast<char>('0' + i / 10);
    hash[31] = static_cast<char>('0' + i % 10);
    return hash;
}

// The position in this list is also the number given to hashFor in SetUp, and the first test
// relies on "kingdom" being at index 4.
const std::vector<std::string> kNames = {"main", "play", "attr", "select", "kingdom"};

// Gives each test a fresh cache folder and its own server, with an endpoint for each of the five
// packages whose checksum matches the served bytes. Tests then bend one endpoint or one server
// path, so that a single thing differs from a good download.
class PackageDownloads : public ::testing::Test {
protected:
    test::TempFolder cacheFolder{"orvo-cache"};
    test::PackageServer server;
    std::map<std::string, PackageEndpoint> endpoints;

    void SetUp() override {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            const std::string& name = kNames[i];
            server.files[name] = packageOf(name + "-scene");
            // The checksum is taken from the same string the server hands out, so a test that
            // later changes server.files for a name must also renew that endpoint's crc.
            endpoints[name] = {name, server.url("/" + name + ".opk"), hashFor(static_cast<int>(i)),
                               crc32Of(server.files[name])};
        }
    }
    // The installed downloader is shared by the whole process, while the server and the folder
    // belong to one test. It is taken out here, before those members are destroyed, so that the
    // next test starts with none.
    void TearDown() override { PackageDownloader::install(nullptr); }

    // The default stall time of 10 s is long, so that tests which are not about stalls do not end
    // in one on a busy machine.
    std::unique_ptr<PackageDownloader> downloader(std::chrono::milliseconds stall = 10s) {
        return std::make_unique<PackageDownloader>(PackageDownloader::Settings{cacheFolder.path(), stall, 5});
    }

    // The rules for slow transfers in small settings: at least 1 KB a second over 0.3 s, and `limit`.
    std::unique_ptr<PackageDownloader> strictDownloader(std::chrono::milliseconds limit = 10s) {
        PackageDownloader::Settings settings{cacheFolder.path()};
        // The stall time is far above the 0.3 s window, so a silent transfer breaks the rate rule
        // first. At 1024 bytes a second a window must bring about 307 bytes.
        settings.stallTimeout = 10s;
        settings.minBytesPerSecond = 1024;
        settings.rateWindow = 300ms;
        settings.timeLimit = limit;
        return std::make_unique<PackageDownloader>(settings);
    }

    // Returns a copy of a known endpoint that points at another server path. The name, version
    // hash and checksum stay, so the bytes must still be that package's and the cache entry is the
    // same one.
    PackageEndpoint at(const std::string& name, const std::string& path) {
        PackageEndpoint e = endpoints.at(name);
        e.url = server.url(path);
        return e;
    }

    // Every file of the cache folder with its bytes.
    std::map<std::string, std::string> cacheListing() const {
        std::map<std::string, std::string> out;
        // With an error code in place of exceptions, a folder that does not exist or cannot be
        // read gives an empty listing. The map sorts by file name, so two listings compare equal
        // whatever order the folder is read in.
        std::error_code ec;
        for (fs::directory_iterator it(cacheFolder.path(), ec), end; !ec && it != end; it.increment(ec))
            out[it->path().filename().string()] = test::readBytes(it->path());
        return out;
    }

    // Places bytes directly under the endpoint's version hash, past any download. The tests also
    // use it to plant damaged copies, so they count on store accepting bytes that do not match the
    // checksum.
    void putInCache(const std::string& name, const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(PackageCache(cacheFolder.path()).store(endpoints.at(name).versionHash, bytes, error)) << error;
    }

    // Drives the downloader by hand until the request ends, for tests that do not go through the
    // frame loop. The deadline turns a request that hangs into a failed check instead of a test
    // that runs forever.
    static void pollUntilDone(PackageDownloader& d, const std::shared_ptr<PackageRequest>& request) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!request->isDone() && std::chrono::steady_clock::now() < deadline) {
            d.poll();
            std::this_thread::sleep_for(1ms);
        }
        // A failed ASSERT leaves this helper and not the calling test, so the caller's own checks
        // still run after it.
        ASSERT_TRUE(request->isDone()) << "no end within 20 s";
    }

    // Runs a request to its end and checks that it failed with `expected` in its error.
    void expectFault(PackageDownloader& d, const PackageEndpoint& endpoint, const std::string& expected) {
        // The listing holds names and bytes, so the comparison at the end notices an added,
        // removed or altered file, including a partial one left behind.
        const auto before = cacheListing();
        const auto request = d.fetch(endpoint);
        pollUntilDone(d, request);
        EXPECT_TRUE(request->failed());
        EXPECT_EQ(request->package(), nullptr);
        EXPECT_EQ(request->progress(), 1.f) << "a finished request reports 1";
        // The message must name both the package and the address it was asked from. `expected` is
        // looked for separately, because wording may stand between this prefix and the actual
        // cause.
        EXPECT_NE(request->error().find("scene package '" + endpoint.name + "' from " + endpoint.url + ": "),
                  std::string::npos)
            << request->error();
        EXPECT_NE(request->error().find(expected), std::string::npos) << request->error();
        EXPECT_EQ(cacheListing(), before);
    }
};

// The frame loop alone moves the transfers on here: the test installs the downloader and steps
// frames without calling poll. A second downloader on the same folder then has to answer from
// disk.
TEST_F(PackageDownloads, FiveAtOnceThroughTheFrameLoopThenServedFromTheCache) {
    PackageDownloader::install(downloader());
    std::vector<std::shared_ptr<PackageRequest>> requests;
    for (const std::string& name : kNames) requests.push_back(PackageDownloader::installed()->fetch(endpoints[name]));
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    auto allDone = [&] { return std::all_of(requests.begin(), requests.end(), [](auto& r) { return r->isDone(); }); };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        for (const auto& r : requests) {
            // Progress is -1 while the length is unknown and otherwise lies between 0 and 1. It is
            // read before the step, so the state before the first frame is checked too.
            EXPECT_TRUE(r->progress() == -1.f || (r->progress() >= 0.f && r->progress() <= 1.f)) << r->progress();
        }
        FrameLoop::step(1.f / 60.f);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(allDone());
    // One hit per package: nothing was fetched twice or retried.
    EXPECT_EQ(server.hits(), 5);
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const auto& r = requests[i];
        ASSERT_FALSE(r->failed()) << r->error();
        EXPECT_FALSE(r->servedFromCache());
        EXPECT_EQ(r->progress(), 1.f);
        EXPECT_EQ(r->package()->scenePaths(), std::vector<std::string>{kNames[i] + "-scene"});
        // The copy is stored as the version hash plus ".opk", byte for byte as served.
        EXPECT_EQ(test::readBytes(cacheFolder / (endpoints[kNames[i]].versionHash + ".opk")), server.files[kNames[i]]);
    }
    EXPECT_EQ(cacheListing().size(), 5u) << "no temporary file is left behind";

    // A later scene is loaded out of its package.
    SceneManager::addSource("package:kingdom", packageSceneSource(requests[4]->package()));
    ASSERT_TRUE(SceneManager::sceneText("kingdom-scene"));
    SceneManager::loadScene("kingdom-scene");
    SceneManager::removeSource("package:kingdom");

    // The next start fetches nothing.
    PackageDownloader::install(downloader());
    for (const std::string& name : kNames) {
        const auto again = PackageDownloader::installed()->fetch(endpoints[name]);
        // A cached package is complete when fetch returns; no poll or frame step comes between the
        // two lines.
        ASSERT_TRUE(again->isDone());
        EXPECT_FALSE(again->failed()) << again->error();
        EXPECT_TRUE(again->servedFromCache());
        EXPECT_EQ(again->progress(), 1.f);
    }
    // The count is still the 5 from the first round, so the second round sent no request to the
    // server.
    EXPECT_EQ(server.hits(), 5);
}

TEST_F(PackageDownloads, ProgressClimbsWithTheBodyAndIsUnknownWithoutALength) {
    auto d = downloader();
    const auto known = d->fetch(at("main", "/slow/main.opk"));
    const auto unknown = d->fetch(at("play", "/chunked/play.opk"));
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // The wait ends as soon as some but not all of the body has been counted. The server's gate is
    // still shut, so the transfer stays part way and the values below can be read without a race
    // to the end.
    while (!(known->progress() > 0.f && known->progress() < 1.f) && std::chrono::steady_clock::now() < deadline) {
        d->poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_GT(known->progress(), 0.4f);
    EXPECT_LT(known->progress(), 0.6f);
    EXPECT_FALSE(known->isDone());
    // Without a length there is nothing to divide by, so the request reports -1 while it runs and
    // changes to 1 at its end.
    EXPECT_EQ(unknown->progress(), -1.f);
    EXPECT_FALSE(unknown->isDone());
    // The gate must open before the waits below, since both bodies are held back until then.
    server.gate.open();
    pollUntilDone(*d, known);
    pollUntilDone(*d, unknown);
    EXPECT_FALSE(known->failed()) << known->error();
    EXPECT_FALSE(unknown->failed()) << unknown->error();
    EXPECT_EQ(unknown->progress(), 1.f);
}

TEST_F(PackageDownloads, NoMoreThanFiveTransfersRunAtOnce) {
    auto d = downloader();
    std::vector<std::shared_ptr<PackageRequest>> requests;
    for (int i = 0; i < 7; ++i) {
        PackageEndpoint e = at("main", "/slow/main.opk");
        // Seven version hashes, ending in "20" to "26", make these seven separate downloads of the
        // same file. None matches an endpoint from SetUp, whose hashes end in "00" to "04".
        e.versionHash = hashFor(20 + i);
        requests.push_back(d->fetch(e));
    }
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Waits until the server itself sees five requests at once; the gate is shut, so none of them
    // can finish and make room.
    while (server.inFlight() < 5 && std::chrono::steady_clock::now() < deadline) {
        d->poll();
        std::this_thread::sleep_for(1ms);
    }
    // Fifty more polls give a sixth transfer time to start if the limit did not hold. Without them
    // the count of 5 could simply have been read too early.
    for (int i = 0; i < 50; ++i) {
        d->poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(server.inFlight(), 5);
    EXPECT_EQ(server.hits(), 5);
    // pending counts the requests that wait as well as those that run: 5 on the server and 2
    // queued.
    EXPECT_EQ(d->pending(), 7u);
    server.gate.open();
    for (const auto& r : requests) {
        pollUntilDone(*d, r);
        EXPECT_FALSE(r->failed()) << r->error();
    }
    // The two that waited are started by later polls as places become free, which brings the hits
    // from 5 to 7.
    EXPECT_EQ(server.hits(), 7);
    EXPECT_EQ(d->pending(), 0u);
}

// The faults run one after another against the same cache, so each also shows that the downloader
// is still usable after the previous one.
TEST_F(PackageDownloads, EachFaultOfATransferIsAnErrorAndLeavesTheCacheAsItWas) {
    putInCache("select", server.files["select"]);  // a cache that already holds something
    auto d = downloader();

    expectFault(*d, at("main", "/missing.opk"), "HTTP status 404");

    PackageEndpoint refused = endpoints["main"];
    refused.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/main.opk";
    expectFault(*d, refused, "Couldn't connect to server");

    expectFault(*d, at("play", "/cut/play.opk"), "partial");

    // Only the stall gets the short time-out, so a slow machine cannot turn the other faults into one.
    auto impatient = downloader(300ms);
    expectFault(*impatient, at("attr", "/stall/attr.opk"), "received nothing for 0.3 s");

    PackageEndpoint wrongCrc = endpoints["kingdom"];
    // Flipping the lowest bit makes the expected checksum differ while the transfer itself
    // succeeds, so the failure comes from the comparison and not from the network.
    wrongCrc.crc ^= 1u;
    expectFault(*d, wrongCrc, "does not match the release's");

    // Bytes that match their checksum but are no package.
    server.files["junk"] = "not a package at all";
    PackageEndpoint junk = at("kingdom", "/junk.opk");
    // With the right checksum the junk passes that test and reaches the reading of the package,
    // which is the step meant to refuse it.
    junk.crc = crc32Of(server.files["junk"]);
    expectFault(*d, junk, "no OPKG mark");

    PackageEndpoint missingFile = endpoints["main"];
    // The folder "nowhere" is not created, so opening the file fails and the cache listing stays
    // unchanged.
    missingFile.url = "file://" + (cacheFolder / "nowhere" / "main.opk").string();
    expectFault(*d, missingFile, "main.opk: cannot be opened");

    PackageEndpoint ftp = endpoints["main"];
    ftp.url = "ftp://127.0.0.1/main.opk";
    expectFault(*d, ftp, "not an http://, https:// or file:// address");

    // The one entry is the "select" copy placed at the start.
    EXPECT_EQ(cacheListing().size(), 1u);
}

// One transfer played by the test server, with the limit it runs under and the outcome. A null
// errorPart selects the success branch of the test.
struct SlowCase {
    const char* name;
    std::string path;  // on the test server; "<step>" is a 60th of the package
    std::chrono::milliseconds timeLimit;
    const char* errorPart;  // nullptr: the package arrives
};

// PackageDownloads already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class SlowTransfers : public PackageDownloads, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowTransfers, EndWhenTheyBreakARuleAndArriveWhenTheyKeepThem) {
    const SlowCase& c = GetParam();
    // Above 6000 bytes a 60th is at least 100 bytes. Sent every 10 ms, that is about 10000 bytes a
    // second, well over the required 1024.
    ASSERT_GT(server.files["main"].size(), 6000u) << "the steady case must outlast the rate window";
    std::string path = c.path;
    // The step depends on the package's size, which is known only at run time, so the table holds
    // a placeholder. Paths without it are used unchanged.
    if (const auto at = path.find("<step>"); at != std::string::npos)
        path.replace(at, 6, std::to_string(server.files["main"].size() / 60));
    auto d = strictDownloader(c.timeLimit);
    if (c.errorPart) return expectFault(*d, at("main", path), c.errorPart);
    const auto request = d->fetch(at("main", path));
    pollUntilDone(*d, request);
    ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(request->package()->scenePaths(), std::vector<std::string>{"main-scene"});
}

// A drip of 50 bytes a second brings about 15 bytes per window where about 307 are needed. The
// endless steady case has a limit of 700 ms, more than two windows, so the rate rule has had its
// chance before the time limit ends it. The names returned at the end become part of the test
// names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rules, SlowTransfers,
    ::testing::Values(
        // A byte every 20 ms is 50 bytes a second: a drip that would end, and one that never would.
        SlowCase{"Drip", "/drip/1/20/main.opk", 10s, "bytes in the last 0.3 s, less than 1024 bytes a second"},
        SlowCase{"EndlessDrip", "/drip/1/20/endless/main.opk", 10s, "less than 1024 bytes a second"},
        SlowCase{"HeadersThenNothing", "/stall/main.opk", 10s, "received 0 bytes in the last 0.3 s"},
        // Fast enough for the rate, but it never ends.
        SlowCase{"SteadyButEndless", "/drip/<step>/10/endless/main.opk", 700ms, "not finished within 0.7 s ("},
        // The whole package over 0.6 s, twice the window, well above the least rate.
        SlowCase{"SteadyToTheEnd", "/drip/<step>/10/main.opk", 10s, nullptr}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PackageDownloads, AScenePackageThatDidNotComeIsNamedWhenItsSceneIsLookedFor) {
    PackageDownloader::install(strictDownloader());
    // This reference is good only until the downloader is taken out near the end of the test;
    // nothing uses it after that.
    PackageDownloader& d = *PackageDownloader::installed();
    const PackageEndpoint hung = at("main", "/stall/main.opk");
    const PackageEndpoint waiting = at("play", "/slow/play.opk");
    // Three states are set up side by side: one transfer that fails by the rate rule, one held
    // part way by the gate, and one that arrives. The scene error has to tell them apart.
    const auto failed = d.fetch(hung);
    const auto running = d.fetch(waiting);
    const auto arrived = d.fetch(endpoints["kingdom"]);
    pollUntilDone(d, failed);
    pollUntilDone(d, arrived);
    ASSERT_FALSE(arrived->failed()) << arrived->error();
    ASSERT_FALSE(running->isDone());

    // If no exception comes, the text returned matches none of the expected messages, so the
    // checks below fail with a readable value.
    auto missingSceneError = [] {
        try {
            SceneManager::loadScene("main-scene");
        } catch (const SceneLoadError& e) {
            return std::string(e.what());
        }
        return std::string("the scene loaded");
    };
    const std::string error = missingSceneError();
    EXPECT_NE(error.find("scene 'main-scene': no scene source holds this scene: scene package 'main' from " +
                         hung.url + ": received 0 bytes in the last 0.3 s"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("; scene package 'play' from " + waiting.url + ": not finished after "), std::string::npos)
        << error;
    // The package that arrived is left out of the message, although its scenes were not added as a
    // source: it explains nothing about a missing scene.
    EXPECT_EQ(error.find("'kingdom'"), std::string::npos) << error;

    // Without a downloader nobody is left to say more.
    PackageDownloader::install(nullptr);
    // The comparison is exact, so any leftover text about the earlier requests would fail it.
    EXPECT_EQ(missingSceneError(), "scene 'main-scene': no scene source holds this scene");
}

TEST_F(PackageDownloads, RedirectsAreFollowedOnTheWebButNeverToAFileOfThisMachine) {
    auto d = downloader();
    const auto moved = d->fetch(at("main", "/moved/main.opk"));
    pollUntilDone(*d, moved);
    ASSERT_FALSE(moved->failed()) << moved->error();
    EXPECT_EQ(moved->package()->scenePaths(), std::vector<std::string>{"main-scene"});

    // A package that checks out, lying where a redirect to file:// would find it.
    test::TempFolder beside("orvo-redirected");
    // The file holds the very bytes the endpoint's checksum was made from. If the redirect were
    // followed the download would succeed, so the failure can come only from the refused scheme.
    server.redirectTarget = "file://" + beside.write("main.opk", server.files["main"]).string();
    PackageEndpoint redirected = at("main", "/to-file/main.opk");
    // The first download has already cached "main" under its own hash. Without a new one, this
    // fetch would be answered from the cache and no redirect would happen.
    redirected.versionHash = hashFor(40);
    expectFault(*d, redirected, "Protocol \"file\" not supported or disabled");
}

TEST(RedirectSchemes, OnceOnHttpsATransferStaysThere) {
    // An http address may be redirected to http or https; the other addresses listed may go to
    // https alone. The mixed-case rows show that the scheme is compared without regard to case,
    // and "httpx" that a mere prefix of "http" is not enough.
    const std::pair<const char*, const char*> cases[] = {
        {"https://cdn.example.org/main.opk", "https"},
        {"HTTPS://cdn.example.org/main.opk", "https"},
        {"http://127.0.0.1:8080/main.opk", "http,https"},
        {"Http://localhost/main.opk", "http,https"},
        {"file:///opt/orvo/main.opk", "https"},
        {"httpx://odd", "https"},
    };
    for (const auto& [url, schemes] : cases) EXPECT_EQ(redirectSchemesFor(url), schemes) << url;
}

TEST_F(PackageDownloads, FilePackagesAreReadInPlaceAndNotCopied) {
    test::TempFolder beside("orvo-packages");
    const fs::path file = beside.write("main pkg/main.opk", server.files["main"]);
    PackageEndpoint local = endpoints["main"];
    // The folder on disk has a space in its name and the address has %20, so the path must be
    // unescaped before the file is opened.
    local.url = "file://" + beside.path().string() + "/main%20pkg/main.opk";
    auto d = downloader();
    const auto request = d->fetch(local);
    pollUntilDone(*d, request);
    ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(request->package()->scenePaths(), std::vector<std::string>{"main-scene"});
    EXPECT_TRUE(cacheListing().empty());
    EXPECT_EQ(server.hits(), 0);
}

TEST_F(PackageDownloads, ADamagedCachedCopyIsNeverServedAndIsFetchedAgain) {
    std::string damaged = server.files["play"];
    // The exclusive or with 0x55 flips four bits, so the byte is certain to change while the
    // length stays the same. A check of the size alone would miss this damage.
    damaged[damaged.size() / 2] ^= 0x55;
    putInCache("play", damaged);
    auto d = downloader();
    const auto request = d->fetch(endpoints["play"]);
    pollUntilDone(*d, request);
    ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_FALSE(request->servedFromCache());
    EXPECT_EQ(server.hits(), 1);
    // The new download replaces the damaged copy under the same name.
    EXPECT_EQ(test::readBytes(cacheFolder / (endpoints["play"].versionHash + ".opk")), server.files["play"]);
}

TEST_F(PackageDownloads, ADamagedCachedCopyWithTheServerDownIsAnErrorAndIsGone) {
    putInCache("play", "half a package");
    auto d = downloader();
    // The server has no "/gone.opk", so the repeat fetch ends in a 404. The version hash is still
    // that of "play", which leads to the damaged copy first.
    const auto request = d->fetch(at("play", "/gone.opk"));
    pollUntilDone(*d, request);
    EXPECT_TRUE(request->failed());
    EXPECT_NE(request->error().find("HTTP status 404"), std::string::npos) << request->error();
    EXPECT_TRUE(cacheListing().empty()) << "nothing broken stays for the next start";
}

TEST_F(PackageDownloads, ACrashBeforeTheRenameLeavesNothingThatIsServed) {
    // What a crash mid-write leaves: a temporary file beside where the copy would go.
    const std::string hash = endpoints["main"].versionHash;
    const fs::path fresh = cacheFolder / (hash + ".opk.part-1-0");
    // Written just now, so its age marks it as possibly still in use.
    test::writeBytes(fresh, server.files["main"].substr(0, 100));
    // One a crash left long ago is swept when the downloader starts; a fresh one may be another
    // running game's and is kept.
    const fs::path old = cacheFolder / (hash + ".opk.part-2-0");
    test::writeBytes(old, "old");
    // The time is set after the write, since writing would set it back to now. Both files must
    // exist before the downloader is made, because the sweep happens then.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
    auto d = downloader();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(fresh));
    const auto request = d->fetch(endpoints["main"]);
    pollUntilDone(*d, request);
    ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_FALSE(request->servedFromCache());
    EXPECT_EQ(server.hits(), 1);
}

TEST_F(PackageDownloads, ADownloaderThatGoesAwayEndsItsRequestsAndCachesNothing) {
    auto d = downloader();
    const auto running = d->fetch(at("main", "/slow/main.opk"));
    // Waits up to about 100 ms for the transfer to reach the server, so that the downloader
    // normally goes away in the middle of a running one.
    for (int i = 0; i < 50 && server.inFlight() == 0; ++i) {
        d->poll();
        std::this_thread::sleep_for(2ms);
    }
    // Destroying the downloader ends the request before reset returns. The request itself lives on
    // through the shared pointer, so its error can still be read.
    d.reset();
    ASSERT_TRUE(running->isDone());
    EXPECT_TRUE(running->failed());
    EXPECT_NE(running->error().find("cancelled"), std::string::npos) << running->error();
    EXPECT_TRUE(cacheListing().empty());
}

} // namespace
