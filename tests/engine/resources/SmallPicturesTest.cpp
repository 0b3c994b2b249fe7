// Small build-time rasters: their size, where the build puts them, and a file that is not the
// picture's own refused by name and byte; and the build step itself, which makes one for every
// SVG, keeps those made from the same bytes, removes those of pictures gone, stops naming a
// picture it cannot read and never writes into a folder it did not make.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/resources/Picture.h"
#include "engine/resources/PictureDiskCache.h"
#include "engine/resources/SmallPictures.h"
#include "support/TestSupport.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {

// One green rectangle over the whole picture. Every pixel has the same colour, so a test can check
// the first one and need not care how the picture was scaled.
std::string svg(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"><rect width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"#30a050\"/></svg>";
}

TEST(SmallPictureSize, TheLongerSideIsSixtyFourAndAPictureIsNeverGrown) {
    // 1920x1080 shrinks by 30 to 64x36. For 800x8 the short side would be 0.64 of a pixel and
    // becomes 1, because a side may not reach 0. A picture whose sides are both within 64 keeps
    // its size.
    const struct {
        int w, h, smallW, smallH;
    } cases[] = {{1920, 1080, 64, 36}, {1080, 1920, 36, 64}, {800, 8, 64, 1}, {64, 64, 64, 64}, {30, 10, 30, 10}, {1, 1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_EQ(SmallPictures::sizeFor(c.w, c.h), std::make_pair(c.smallW, c.smallH));
    }
}

TEST(SmallPictureFolder, LiesBesideTheResourceFolderHoweverItIsWritten) {
    // The trailing slash and the "." are the hard cases: the parent of "resources/" in
    // std::filesystem is "resources" itself, so taking the parent without tidying the path first
    // would put the folder inside the resources.
    for (const char* root : {"/opt/orvo/share/resources", "/opt/orvo/share/resources/", "/opt/orvo/share/./resources"})
        EXPECT_EQ(SmallPictures::besideResources(root), fs::path("/opt/orvo/share/small-pictures")) << root;
}

// The picture is 200x100, so its small form is 64x32. A small file is named after the picture
// alone, without size or contents, so a stale or misshapen one sits under the right name and only
// its header gives it away.
class SmallPictureFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("res/probe.svg", svg(200, 100));
        SmallPictures::useFolder(folder / "small");
        fs::create_directories(folder / "small");
    }
    void TearDown() override { SmallPictures::useFolder({}); }
    // Writes a well-formed file at the picture's place with whatever size and hash the case wants.
    // The colour is arbitrary, as these tests do not look at the pixels.
    void writeSmall(int w, int h, std::uint64_t hash) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0x11223344);
        std::string problem;
        EXPECT_TRUE(PictureDiskCache::writeFile(SmallPictures::fileFor("probe"), hash, *s, problem)) << problem;
        SDL_FreeSurface(s);
    }
    test::TempFolder folder{"orvo-small"};
    // Built before SetUp writes the SVG, so the file is there only once a test asks for the
    // contents hash. It must stay below `folder`, whose path it uses.
    Picture picture{"probe", folder / "res/probe.svg"};
};

TEST_F(SmallPictureFile, IsReadWhenItIsThePicturesOwnAndRefusedByNameAndByteOtherwise) {
    const std::string file = SmallPictures::fileFor("probe").string();
    // The cases run in order and share one file: "none" removes what the case before wrote, and
    // the others write it afresh. A width of 63 is accepted, so one pixel less on the longer side
    // is allowed, while 32x32 is refused for a 64x32 picture.
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string says;  // empty: read
    } cases[] = {
        {"the picture's own", [&] { writeSmall(64, 32, picture.contentHash()); }, ""},
        {"a pixel short on its longer side", [&] { writeSmall(63, 32, picture.contentHash()); }, ""},
        {"none", [&] { fs::remove(file); }, ""},
        {"of an older picture", [&] { writeSmall(64, 32, picture.contentHash() ^ 1); },
         "picture cache file " + file + " at byte 16: made from other contents"},
        {"of another shape", [&] { writeSmall(32, 32, picture.contentHash()); },
         "small picture file " + file + " at byte 8: holds 32x32 pixels, not the 64x32 of 'probe'"},
        {"cut short", [&] {
             writeSmall(64, 32, picture.contentHash());
             // 64 x 32 x 4 is 8192 bytes of pixels, so dropping the last byte leaves the 8191 in
             // the message.
             std::string bytes = test::readBytes(file);
             test::writeBytes(file, bytes.substr(0, bytes.size() - 1));
         },
         "picture cache file " + file + " at byte 32: holds 8191 bytes of pixels, not the 8192 of 64x32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        std::string problem;
        SDL_Surface* s = SmallPictures::read(picture, problem);
        const bool exists = fs::exists(file);
        // A picture comes back only when no refusal is expected and there is a file. With no file
        // the result is null but `problem` stays empty, so a missing small picture is not an
        // error.
        EXPECT_EQ(s != nullptr, c.says.empty() && exists);
        // Only the start of the problem is compared. For an empty `says` that proves nothing, so
        // the check below asks for no problem at all.
        EXPECT_EQ(problem.substr(0, c.says.size()), c.says);
        if (c.says.empty()) {
            EXPECT_EQ(problem, "");
        }
        // SDL_FreeSurface accepts null, which most of the cases give.
        SDL_FreeSurface(s);
    }
}

// The step is a program built beside the native tests; the browser build has none.
#ifdef ORVO_SMALLPICS
class SmallPicturesTool : public ::testing::Test {
protected:
    test::TempFolder folder{"orvo-smallpics"};

    // Runs the build step as its own process and returns its exit code, with normal and error
    // output together in `out`. The log is overwritten by each run, so `out` never holds lines of
    // an earlier one.
    int run(std::string& out, const std::string& into = "small") {
        const fs::path log = folder / "log.txt";
        // The single quotes keep spaces in the paths from splitting them, so no path may contain a
        // single quote itself.
        const std::string cmd = std::string("'") + ORVO_SMALLPICS + "' --resources '" + (folder / "res").string() +
                                "' --out '" + (folder / into).string() + "' >'" + log.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        out = test::readBytes(log);
        // system() gives a wait status, and the exit code can be taken from it only after a normal
        // exit. A step ended by a signal gives -1, which matches neither the 0 nor the 1 the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SmallPicturesTool, MakesEveryPictureOnceKeepsWhatIsMadeAndRemovesWhatIsGone) {
    folder.write("res/a.svg", svg(300, 150));
    folder.write("res/deep/b.svg", svg(20, 40));
    std::string out;
    ASSERT_EQ(run(out), 0) << out;
    EXPECT_NE(out.find("2 pictures, 2 made, 0 removed"), std::string::npos) << out;
    // The files are read back through SmallPictures, which shows that the step and the engine
    // agree on names, sizes and hashes.
    SmallPictures::useFolder(folder / "small");
    for (const auto& [name, w, h] : {std::tuple{"a", 64, 32}, {"deep/b", 20, 40}}) {
        Picture p(name, folder / "res" / (std::string(name) + ".svg"));
        std::string problem;
        SDL_Surface* s = SmallPictures::read(p, problem);
        ASSERT_NE(s, nullptr) << name << ": " << problem;
        EXPECT_EQ(s->w, w);
        EXPECT_EQ(s->h, h);
        // In RGBA32 the bytes lie in memory as red, green, blue, alpha, so byte 1 is the green of
        // the fill #30a050.
        EXPECT_EQ(static_cast<const Uint8*>(s->pixels)[1], 0xa0) << "the picture's own green";
        SDL_FreeSurface(s);
    }
    SmallPictures::useFolder({});

    // One picture goes and the other changes under the same name, so the step must make one and
    // remove one. The run after that finds the same bytes and makes nothing.
    fs::remove(folder / "res/deep/b.svg");
    folder.write("res/a.svg", svg(300, 100));
    ASSERT_EQ(run(out), 0) << out;
    EXPECT_NE(out.find("1 pictures, 1 made, 1 removed"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(folder / "small/deep/b.rgba"));
    ASSERT_EQ(run(out), 0) << out;
    EXPECT_NE(out.find("1 pictures, 0 made, 0 removed"), std::string::npos) << out;
}

TEST_F(SmallPicturesTool, APictureItCannotReadStopsTheStepByName) {
    folder.write("res/good.svg", svg(10, 10));
    folder.write("res/bad.svg", "<html>not a picture</html>");
    std::string out;
    // The good picture beside it does not rescue the step: one unreadable SVG makes the whole run
    // fail.
    EXPECT_EQ(run(out), 1);
    EXPECT_NE(out.find("picture 'bad' cannot be read from " + (folder / "res/bad.svg").string()), std::string::npos)
        << out;
}

TEST_F(SmallPicturesTool, NeverWritesIntoAFolderItDidNotMake) {
    // The picture is a valid one, so the failure below can come only from the output folder.
    folder.write("res/a.svg", svg(10, 10));
    folder.write("theirs/keep.txt", "someone else's");
    std::string out;
    EXPECT_EQ(run(out, "theirs"), 1);
    EXPECT_NE(out.find("was not made by orvo-smallpics"), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(folder / "theirs/keep.txt"));
}
#endif

} // namespace
