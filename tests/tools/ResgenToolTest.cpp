// The resource step as a program: a bad source stops the build with the file named, it never
// writes into a folder it did not make, and a second run leaves exactly the new resources.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "support/TestSupport.h"
#include "tools/ResourceTestSupport.h"

using namespace orvo::test;
namespace fs = std::filesystem;

namespace {

// Each test lays out a small source tree of art and sounds, runs the tool on it as a separate
// process and judges it by exit status, stderr and the output folder.
class ResgenTool : public ::testing::Test {
protected:
    TempFolder folder{"orvo-resgen"};
    // Initialised from folder, which must therefore stay declared above it.
    const fs::path root = folder.path();

    // What the tests have in common: a palette whose colours pictures use by name, and a sounds
    // folder that may stay empty, since each run passes one.
    void SetUp() override {
        write("art/palette.json", R"({"colours": {"ink": "#1d1528", "gold": "#f6b92f"}})");
        fs::create_directories(root / "sounds");
    }

    void write(const std::string& rel, const std::string& text) { folder.write(rel, text); }

    // Runs the tool into root/<out>; returns its exit status, with what it wrote to stderr in `err`.
    int run(const std::string& out, std::string& err) {
        // The log lies beside the output folder, not in it: a foreign file in there would make the
        // tool refuse to write.
        const fs::path log = root / "stderr.txt";
        const std::string cmd = std::string("'") + ORVO_RESGEN + "' --art '" + (root / "art").string() + "' --sounds '" +
                                (root / "sounds").string() + "' --out '" + (root / out).string() + "' >/dev/null 2>'" +
                                log.string() + "'";
        const int status = std::system(cmd.c_str());
        err = readWhole(log);
        // The exit code can be read only after a normal exit; -1 marks anything else and equals no
        // status the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

// A valid picture: {{gold}} is replaced by the palette's colour of that name from SetUp.
const char* kPicture =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="{{gold}}"/></svg>)";

// A good picture stands next to the broken one, so the message has to pick out the right file. The
// name golld is gold misspelt, which the palette does not hold.
TEST_F(ResgenTool, AnUnknownVariableStopsTheStepAndNamesTheFile) {
    write("art/pictures/good.svg", kPicture);
    write("art/pictures/broken.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect fill="{{golld}}"/></svg>)");
    std::string err;
    EXPECT_EQ(run("out", err), 1);
    EXPECT_NE(err.find("pictures/broken.svg"), std::string::npos) << err;
    EXPECT_NE(err.find("golld"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(root / "out/manifest.json")) << "a failed step must not look finished";
}

// The envelope gives s but neither d nor r, while the recipes accepted in the rerun test all give
// d, and the one with s gives r too. The message is searched for the sound's key, not for the
// file's name.
TEST_F(ResgenTool, ABadSoundRecipeStopsTheStepAndNamesTheSound) {
    write("sounds/effects/fx.json", R"({"sfx/held": {"layers": [{"wave": "sine", "freq": 440, "env": {"s": 0.5}}]}})");
    std::string err;
    EXPECT_EQ(run("out", err), 1);
    EXPECT_NE(err.find("sfx/held"), std::string::npos) << err;
}

// Tries three orders the tool must refuse: an empty list, a list with a negative entry, and a
// string where a list belongs.
TEST_F(ResgenTool, ABadOrderAxisStopsTheStepAndNamesTheFamily) {
    write("art/templates/t.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="{{c}}"/></svg>)");
    for (const char* order : {"[]", "[-1]", "\"0\""}) {
        // The order is pasted in as raw JSON, and the file is rewritten each round so that one bad
        // order is tested at a time.
        write("art/families/f.json", std::string(R"({"fam": {"template": "templates/t.svg", "names": ["x/a", "x/b"],
            "axes": [{"pick": "order", "order": )") + order + R"(, "options": [{"c": "#ffffff"}]}]}})");
        std::string err;
        // The rounds share one output folder, so status 1 alone could come from another refusal;
        // the family and the word order must be in the message as well.
        EXPECT_EQ(run("out", err), 1) << order << ": " << err;
        EXPECT_NE(err.find("fam"), std::string::npos) << order << ": " << err;
        EXPECT_NE(err.find("order"), std::string::npos) << order << ": " << err;
    }
}

// The output folder exists before the run and holds a file the tool did not write. The sources are
// good, so the refusal has to come from the folder.
TEST_F(ResgenTool, NeverWritesIntoAFolderItDidNotMake) {
    write("art/pictures/good.svg", kPicture);
    write("out/notes.txt", "someone else's");
    std::string err;
    EXPECT_EQ(run("out", err), 1);
    EXPECT_EQ(readWhole(root / "out/notes.txt"), "someone else's");
    EXPECT_FALSE(fs::exists(root / "out/good.svg"));
}

// The second run goes into the folder the first one made, which is allowed, unlike the foreign
// folder above. One picture is renamed in between and the sounds are left alone, so the first
// shows the clearing of old results and the second the repeatability.
TEST_F(ResgenTool, ARerunLeavesExactlyTheNewResourcesAndTheSameBytes) {
    write("art/pictures/first.svg", kPicture);
    write("sounds/effects/fx.json", R"({"sfx/ping": {"layers": [{"wave": "sine", "freq": 880, "env": {"d": 0.1}}]}})");
    // The music below names this instrument, beep, in its part, so the two must keep the same
    // name.
    write("sounds/instruments.json", R"({"beep": {"layers": [{"wave": "square", "env": {"d": 0.1, "s": 0.5, "r": 0.05}}]}})");
    write("sounds/music/loop.json", R"({"seed": 4, "bpm": 120, "key": "C", "mode": "major", "form": "AB", "sectionBars": 2,
        "chords": {"A": [1, 5], "B": [4, 1]}, "parts": [{"instrument": "beep", "role": "melody", "octave": 5}]})");
    std::string err;
    ASSERT_EQ(run("out", err), 0) << err;
    // Kept in memory because the second run produces the same path again.
    const std::string music = readWhole(root / "out/music/loop.wav");
    // Renaming takes the old source away as it adds the new one; writing a second file would leave
    // first.svg a valid source.
    fs::rename(root / "art/pictures/first.svg", root / "art/pictures/second.svg");
    ASSERT_EQ(run("out", err), 0) << err;
    EXPECT_FALSE(fs::exists(root / "out/first.svg"));
    EXPECT_TRUE(fs::exists(root / "out/second.svg"));
    const std::string manifest = readWhole(root / "out/manifest.json");
    // The quotes belong to the search: they match the bare name first but not a file name such as
    // first.svg.
    EXPECT_EQ(manifest.find("\"first\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\"second\""), std::string::npos) << manifest;
    EXPECT_EQ(readWhole(root / "out/music/loop.wav"), music) << "the same sources must give the same sound";
    // Two empty results would also compare equal, so this makes sure that there was a sound to
    // compare.
    EXPECT_FALSE(music.empty());
}

} // namespace
