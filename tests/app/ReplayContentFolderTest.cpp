// The folders a recording names for --replay: a path the file system would read as another is
// refused with the recording's line, and a content folder without the scene is named when the scene
// is looked for.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/InputRecording.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/scene/SceneLoader.h"
#include "support/TestSupport.h"

using namespace orvo;

namespace {

std::string recordingWith(const std::string& line) {
    return "orvo-recording 1\nseed 1\nscene duel\n" + line + "\nend 0\n";
}

TEST(ReplayFolders, APathWithANulIsRefusedNamingItsLine) {
    // System calls end a path at its first NUL, so release.json%00.txt would open release.json.
    const std::pair<const char*, const char*> cases[] = {{"content", "content /tmp%00/../etc"},
                                                         {"resources", "resources res%00ources"},
                                                         {"release", "release release.json%00.txt"}};
    for (const auto& [what, line] : cases) {
        std::string error;
        EXPECT_FALSE(parseInputRecording(recordingWith(line), "run.orvorec", error)) << line;
        EXPECT_EQ(error, std::string("run.orvorec: line 4: '") + what + "' names a path with a NUL character (%00) in it");
    }
    std::string error;
    // Climbing with .. is no reason to refuse: the path comes back as written, not normalized.
    const auto upward = parseInputRecording(recordingWith("content ../../../../etc"), "run.orvorec", error);
    ASSERT_TRUE(upward) << error;
    EXPECT_EQ(upward->contentDir, "../../../../etc");
}

struct FolderCase {
    const char* name;
    std::string folder;  // "<tmp>" is the test's own folder
    std::string said;    // what the error says after "no scene source holds this scene: "
};

class MissingSceneFolder : public ::testing::TestWithParam<FolderCase> {
protected:
    test::TempFolder tmp{"orvo-content"};
    void TearDown() override { SceneManager::removeSource("content"); }
};

TEST_P(MissingSceneFolder, IsNamedWhenTheSceneIsLookedFor) {
    tmp.write("notes.txt", "no scenes here");
    // The temporary folder's path is known only once the test runs, after the parameters were
    // made, so both the folder and the message are filled in here.
    auto expand = [this](std::string text) {
        for (std::size_t at; (at = text.find("<tmp>")) != std::string::npos;) text.replace(at, 5, tmp.path().string());
        return text;
    };
    SceneManager::addSource("content", folderSceneSource(expand(GetParam().folder)));
    try {
        SceneManager::loadScene("duel");
        // Without this, a load that throws nothing would pass.
        ADD_FAILURE() << "the scene loaded";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(std::string(e.what()), "scene 'duel': no scene source holds this scene: " + expand(GetParam().said));
    }
}

// Shortened as text, the Missing path would lose its "gone" step; resolved step by step it fails
// there, so it counts as no folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, MissingSceneFolder,
    ::testing::Values(
        FolderCase{"WithoutTheScene", "<tmp>", "scene folder '<tmp>' has no duel.json"},
        FolderCase{"UpwardToAnotherFolder", "<tmp>/../../../../etc", "scene folder '<tmp>/../../../../etc' has no duel.json"},
        FolderCase{"Missing", "<tmp>/gone/../../../../etc", "scene folder '<tmp>/gone/../../../../etc' is not a folder"},
        FolderCase{"AFile", "<tmp>/notes.txt", "scene folder '<tmp>/notes.txt' is not a folder"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
