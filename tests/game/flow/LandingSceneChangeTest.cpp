// Scene changes out of the landing's packages: each change loads its package's scene, and one whose
// package is missing gives a failed handle that says why.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/LoadingCircle.h"
#include "game/flow/SceneController.h"
#include "support/ScenePackages.h"

namespace orvo {
namespace {

using Change = std::shared_ptr<AsyncOperation> (*)();

// Checks the scene changes of SceneController in two states, with no package loaded and with the
// built packages installed. Each row of kChanges joins a change function to the package it needs
// and the scene that must come up, and both tests run over every row. The spinner scene is loaded
// before the change is asked for, so there is a scene to leave and a LoadingCircle to watch.
struct ChangeCase {
    const char* name;
    Change change;
    const char* package;
    const char* scene;
};

// Package and scene names differ in three rows, such as attr and learning: the error text is
// checked against the package, the active scene against the scene.
const ChangeCase kChanges[] = {
    {"main", &SceneController::changeToMainScene, "main", "main"},
    {"play", &SceneController::changeToPlayScene, "play", "battle"},
    {"kingdom", &SceneController::changeToKingdomScene, "kingdom", "kingdom"},
    {"learn", &SceneController::changeToLearnSkillScene, "attr", "learning"},
    {"roleChoice", &SceneController::changeToRoleChoiceScene, "select", "herochoice"},
};

// A scene with a spinner, as every scene that changes scene holds one.
LoadingCircle& sceneWithSpinner() {
    Scene& scene = SceneManager::loadSceneFromText("probe", R"({"format": 1, "objects": [
        {"name": "spinner", "components": {"Image": {"fillMethod": "Radial360", "fillAmount": 0.5}}},
        {"name": "circle", "components": {"LoadingCircle": {"topLevelLoadingImgObj": "spinner",
                                                            "circleImg": "spinner:Image"}}}]})");
    // Runs a frame so that the spinner has started before a change asks for it.
    FrameLoop::step(1.f / 60.f);
    return *scene.find("circle")->getComponent<LoadingCircle>();
}

class SceneChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SceneChange, WithoutItsPackageFailsAtOnceAndSaysWhich) {
    LoadingCircle& spinner = sceneWithSpinner();
    const auto load = GetParam().change();
    ASSERT_NE(load, nullptr);
    EXPECT_TRUE(load->failed());
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->error(), std::string("scene package '") + GetParam().package + "' is not loaded");
    EXPECT_FALSE(spinner.isStartThis) << "nothing is loading, so nothing turns";
    // A frame later the old scene must still be up, which rules out a delayed change.
    FrameLoop::step(1.f / 60.f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "probe");
}

TEST_P(SceneChange, LoadsTheFirstSceneOfItsPackageWithTheSpinnerTurning) {
    test::installBuiltPackages();
    // Stops here if the build lacks the scene, so that this is not mistaken for a fault of the
    // change.
    ASSERT_TRUE(SceneManager::sceneText(GetParam().scene)) << "the build packs no " << GetParam().scene << " scene";

    LoadingCircle& spinner = sceneWithSpinner();
    const auto load = GetParam().change();
    ASSERT_FALSE(load->failed()) << load->error();
    // Read before the frames run, since the spinner belongs to the scene that the change replaces.
    EXPECT_TRUE(spinner.isStartThis);
    // The limit lets a load that never ends fall through to the isDone check and fail there.
    for (int frame = 0; frame < 10 && !load->isDone(); ++frame) FrameLoop::step(1.f / 60.f);
    // Checked again because a load that started well can still fail in a later frame.
    ASSERT_FALSE(load->failed()) << load->error();
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->progress(), 1.f);
    EXPECT_EQ(SceneManager::activeScene()->name(), GetParam().scene);
}

INSTANTIATE_TEST_SUITE_P(Landing, SceneChange, ::testing::ValuesIn(kChanges),
                         [](const auto& each) { return std::string(each.param.name); });

} // namespace
} // namespace orvo
