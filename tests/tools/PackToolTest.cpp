// The package step as a program: scenes go into their packages and come back byte for byte, the
// release it writes names them with a content-derived version, and a bad scene stops the step.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/net/PackageDownloader.h"
#include "engine/net/Release.h"
#include "engine/net/ScenePackage.h"
#include "support/TestSupport.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// Each test gets its own temporary root. Scenes are written under root/scenes and each run packs
// them into a named folder beside it, so the results of several runs can be compared.
class PackTool : public ::testing::Test {
protected:
    test::TempFolder root{"orvo-pack"};

    // Runs the tool on root/scenes into root/<out>; returns its exit status, its stderr in `err`.
    int run(const std::string& out, std::string& err, const std::string& extra = "") {
        // The runs of a test share this log; the shell empties it at each start, so err holds the
        // latest run's messages and no older ones.
        const fs::path log = root / "stderr.txt";
        // Paths are quoted because an output name may hold spaces, such as "bad-scene not JSON".
        // The extra text is left unquoted so that the shell splits it into separate options.
        const std::string cmd = std::string("'") + ORVO_PACK + "' --scenes '" + (root / "scenes").string() +
                                "' --out '" + (root / out).string() + "' " + extra + " >/dev/null 2>'" +
                                log.string() + "'";
        const int status = std::system(cmd.c_str());
        err = test::readBytes(log);
        // std::system returns a wait status, not the exit code, so the code has to be taken out of
        // it. -1 stands for anything but a normal exit and matches neither the 0 nor the 1 that
        // the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    Release release(const std::string& out) {
        std::string error;
        auto r = Release::load(root / out / "release.json", error);
        EXPECT_TRUE(r) << error;
        // EXPECT_TRUE records a failed load but does not end the test, so an empty release is
        // returned rather than dereferencing an empty optional.
        return r ? *r : Release{};
    }

    // The command gets its standard output redirected here, so it must not redirect it itself;
    // redirected input, as in the md5sum call below, is fine.
    std::string shellOutput(const std::string& cmd) {
        const fs::path file = root / "shell.txt";
        EXPECT_EQ(std::system((cmd + " >'" + file.string() + "'").c_str()), 0);
        return test::readBytes(file);
    }
};

// The two scenes differ in their object's name, so a scene that landed in the wrong package shows
// up as different text.
const char* kBattle = R"({"format": 1, "objects": [{"name": "field"}]})";
const char* kKingdom = R"({"format": 1, "objects": [{"name": "town"}]})";

// Only two scenes are written, yet five packages must come out: battle goes into play, kingdom
// into the package of the same name, and main stays empty.
TEST_F(PackTool, PacksTheScenesThereAreAndTheReleaseFetchesThemOffline) {
    root.write("scenes/battle.json", kBattle);
    root.write("scenes/kingdom.json", kKingdom);
    std::string err;
    ASSERT_EQ(run("out", err), 0) << err;
    const Release r = release("out");

    std::vector<std::string> names;
    for (const auto& p : r.packages) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"main", "play", "attr", "select", "kingdom"}));
    for (const auto& p : r.packages) {
        const std::string bytes = test::readBytes(root / "out" / (p.name + ".opk"));
        // Both values are worked out again from the file on disk. md5sum prints 32 hex digits and
        // then a file mark, hence the substr below.
        EXPECT_EQ(p.crc, crc32Of(bytes)) << p.name;
        // The version hash is the MD5 digest of the package file.
        EXPECT_EQ(shellOutput("md5sum < '" + (root / "out" / (p.name + ".opk")).string() + "'").substr(0, 32),
                  p.versionHash)
            << p.name;
    }
    // Without extra options there is no store id, no test mode and no main sponsor page.
    EXPECT_TRUE(r.ads.googlePlayStoreId.empty());
    EXPECT_FALSE(r.ads.testMode);
    EXPECT_TRUE(r.sponsorPages.mainPage.empty());

    // The default release points at the packages beside it, so the download works offline.
    test::TempFolder cache("orvo-pack-cache");
    // The cache folder is declared first, so it is removed only after the downloader is gone.
    PackageDownloader downloader({cache.path(), std::chrono::seconds(5), 5});
    std::vector<std::shared_ptr<PackageRequest>> requests;
    // Requests keep the order of the packages checked above, so index 0 is main, 1 is play and 4
    // is kingdom.
    for (const auto& p : r.packages) requests.push_back(downloader.fetch(p));
    // At most 5000 rounds with a pause of 1 ms each, so a fetch that never ends costs some seconds
    // instead of hanging the test.
    for (int i = 0; i < 5000 && downloader.pending() > 0; ++i) {
        downloader.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // ASSERT ends the test on a failed request, before the packages below are dereferenced.
    for (const auto& request : requests) ASSERT_FALSE(request->failed()) << request->error();
    EXPECT_EQ(requests[1]->package()->scenePaths(), std::vector<std::string>{"battle"});
    EXPECT_EQ(*requests[1]->package()->sceneText("battle"), kBattle);
    EXPECT_EQ(*requests[4]->package()->sceneText("kingdom"), kKingdom);
    EXPECT_TRUE(requests[0]->package()->scenePaths().empty()) << "no main menu scene yet";
}

// The first two runs pack the same scenes into different folders, so equal values show that
// neither the run nor the output folder's name affects a package. The third run shows that a
// change reaches the package holding the scene and leaves the other version hashes alone.
TEST_F(PackTool, AChangedSceneIsANewVersionAndAnUnchangedOneIsNot) {
    root.write("scenes/battle.json", kBattle);
    root.write("scenes/kingdom.json", kKingdom);
    std::string err;
    ASSERT_EQ(run("first", err), 0) << err;
    ASSERT_EQ(run("second", err), 0) << err;
    // The object's name grows from field to field2. The battle scene lies in play, so that is the
    // one package whose hash and checksum must change.
    root.write("scenes/battle.json", R"({"format": 1, "objects": [{"name": "field2"}]})");
    ASSERT_EQ(run("third", err), 0) << err;
    const Release first = release("first"), second = release("second"), third = release("third");
    ASSERT_EQ(first.packages.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first.packages[i].versionHash, second.packages[i].versionHash);
        EXPECT_EQ(first.packages[i].crc, second.packages[i].crc);
        if (first.packages[i].name == "play") {
            EXPECT_NE(first.packages[i].versionHash, third.packages[i].versionHash);
            EXPECT_NE(first.packages[i].crc, third.packages[i].crc);
        } else {
            EXPECT_EQ(first.packages[i].versionHash, third.packages[i].versionHash) << first.packages[i].name;
        }
    }
}

// No kingdom scene is written here, and the step must still succeed: a scene that is absent is no
// error.
TEST_F(PackTool, AWebReleaseCarriesItsAddressesAdsAndSponsorPages) {
    root.write("scenes/battle.json", kBattle);
    std::string err;
    ASSERT_EQ(run("web", err,
                  "--base-url http://127.0.0.1:8000/orvo --google-play-id 4711 --ads-test "
                  "--sponsor blog=https://blog.example.org/"),
              0)
        << err;
    const Release r = release("web");
    // The base address is passed without a closing slash, so the tool has to put one before
    // play.opk.
    EXPECT_EQ(r.package("play")->url, "http://127.0.0.1:8000/orvo/play.opk");
    EXPECT_EQ(r.ads.googlePlayStoreId, "4711");
    EXPECT_TRUE(r.ads.testMode);
    EXPECT_EQ(r.sponsorPages.blog, "https://blog.example.org/");
}

TEST_F(PackTool, BadInputStopsTheStepNamingTheFaultAndWritesNoRelease) {
    // battle is the text of the scene, extra holds further options, and expected is a part of the
    // message on stderr. The name also becomes part of the output folder's name.
    struct Case {
        const char* name;
        std::string battle;
        std::string extra;
        std::string expected;
    };
    // The first case breaks the scene; the others pair a good scene with one bad option. A sponsor
    // page over plain http is refused, though the web release above uses plain http for its
    // packages.
    const std::vector<Case> cases = {
        {"scene not JSON", R"({"format": 1, "objects": [)", "", "battle.json: "},
        {"plain-http sponsor page", kBattle, "--sponsor mainPage=http://example.org", "sponsorPages.mainPage"},
        {"unknown sponsor page", kBattle, "--sponsor shop=https://example.org", "'shop' is not a sponsor page"},
        {"address of another kind", kBattle, "--base-url ftp://example.org/", "is not an http://"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Overwrites the scene of the round before, so the broken text of the first case does not
        // carry over into the option cases.
        root.write("scenes/battle.json", c.battle);
        std::string err;
        // Exactly 1 is expected, which tells a refusal from a program the shell cannot find (127).
        // Each case has its own output folder, so a release found there would come from this run.
        EXPECT_EQ(run(std::string("bad-") + c.name, err, c.extra), 1);
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(root / (std::string("bad-") + c.name) / "release.json"));
    }
}

} // namespace
