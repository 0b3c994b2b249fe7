// The real menu scenes out of the build's packages, stepped headless with a fixed delta and
// pressed through the event system as a finger would.
#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "game/flow/SceneController.h"
#include "game/persistence/DataController.h"
#include "support/ActiveSceneLookup.h"
#include "support/ScenePackages.h"

namespace orvo::testing {

class MenuScenes : public ::testing::Test, protected test::ActiveSceneLookup {
protected:
    static constexpr float kDelta = 1.f / 32.f;
    static constexpr int kLoadFrames = 60;

    void SetUp() override {
        Input::setScreenSize({1920.f, 1080.f});
        test::installBuiltPackages();
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) FrameLoop::step(kDelta);
    }

    // Steps until the named scene is the active one; tells whether it came within the budget.
    bool reaches(const std::string& sceneName, int maxFrames = kLoadFrames) {
        for (int i = 0; i < maxFrames && activeName() != sceneName; ++i) step();
        return activeName() == sceneName;
    }
    // Opens a scene as the game does, and runs its first frames.
    void open(std::shared_ptr<AsyncOperation> (*change)(), const std::string& sceneName) {
        change();
        ASSERT_TRUE(reaches(sceneName)) << "still in '" << activeName() << "'";
        step();
    }
    // A new player who has been through the hero choice once.
    static void knownPlayer() {
        DataController::initAllData();
        DataController::setHeroRole(4);
        DataController::setSaveNowHeroJob(HeroJob::Fighter);
        DataController::setPlayerName("Mira");
    }


    // A finger down and up on the middle of the object, on two frames.
    void tap(const std::string& path) {
        UiNode node;
        if (!UiLayout::locate(object(path), node)) throw std::runtime_error(path + " is not on a canvas");
        const Vec2 at = Letterbox::fit(Input::screenSize()).toScreen(node.toCanvas.apply(node.rect.center()));
        Input::queuePointer({PointerEvent::Kind::Down, at, 0});
        step();
        Input::queuePointer({PointerEvent::Kind::Up, at, 0});
        step();
    }
    void type(const std::string& text) {
        Input::queueText(text);
        step();
    }
    void backKey() {
        Input::queueKey(Key::Back, true);
        step();
        Input::queueKey(Key::Back, false);
        step();
    }
};

} // namespace orvo::testing
