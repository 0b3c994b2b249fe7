// An exception that escapes a component stops at the engine's hook boundary: the component is
// disabled and named once in the log, and everything around it carries on.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/ui/Button.h"

using namespace orvo;

namespace {

// Throws from the one hook or call it is told to.
class Faulty : public Component {
public:
    // The default argument lets the registry make the component without a hook name; scene data
    // then fills failIn through describe().
    explicit Faulty(std::string hook = {}) : failIn(std::move(hook)) {}
    std::string failIn;
    int updates = 0;
    int calls = 0;

    void describe(Fields& f) override { f.field("failIn", failIn); }
    void call() {
        // Fails before the count goes up, so calls stays 0 for a component that throws here.
        failIf("call");
        ++calls;
    }

protected:
    void awake() override { failIf("awake"); }
    void start() override { failIf("start"); }
    void update() override {
        // Counted before the throw, so an update that fails still shows as 1 and a second attempt
        // would show as 2.
        ++updates;
        failIf("update");
    }
    void onDestroy() override {
        if (failIn == "onDestroy") throw 7;  // not even a std::exception
    }

private:
    // The message joins "broken " and the hook's name, for example "broken update", and the tests
    // look for that text in the log line.
    void failIf(const char* hook) const {
        if (failIn == hook) throw std::runtime_error(std::string("broken ") + hook);
    }
};

class Counter : public Component {
public:
    int updates = 0;
    int calls = 0;
    int destroyed = 0;
    void bump() { ++calls; }

protected:
    void update() override { ++updates; }
    void onDestroy() override { ++destroyed; }
};

// Cannot even be made.
class Unmakeable : public Component {
public:
    // The throw comes from the constructor, so there is never an object the engine could disable.
    // The failure has to be handled by whoever asked for the component.
    Unmakeable() { throw std::runtime_error("no parts left"); }
};

// These constants are initialised before the tests run, so scene text can use the registered
// names. The method() entries are what a button's onClick list refers to.
const auto regUnmakeable = defineComponent<Unmakeable>("HookBoundaryUnmakeable");
const auto regFaulty = defineComponent<Faulty>("HookBoundaryFaulty").method("call", &Faulty::call);
const auto regCounter = defineComponent<Counter>("HookBoundaryCounter").method("bump", &Counter::bump);

class HookBoundary : public ::testing::Test {
protected:
    void SetUp() override {
        Time::reset();
        // Collects error lines only, so other log output does not upset the count of one that the
        // tests rely on.
        previous_ = Debug::setSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
    }
    void TearDown() override {
        // Scenes are unloaded while the collecting sink is still in place. The sink captures this
        // fixture, so it has to be replaced before the fixture goes.
        SceneManager::unloadAll();
        Debug::setSink(previous_);
    }
    static void frames(Scene& scene, int n) {
        for (int i = 0; i < n; ++i) {
            Time::beginFrame(0.016f);
            scene.tick();
        }
    }
    // The one error line, which must name where the fault was.
    void expectOneLineNaming(const std::vector<std::string>& parts) const {
        // The assertion leaves only this helper, but that is enough to keep errors[0] from being
        // read when nothing was logged.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.back());
        for (const std::string& p : parts) EXPECT_NE(errors[0].find(p), std::string::npos) << p << " in " << errors[0];
    }

    std::vector<std::string> errors;

private:
    Debug::Sink previous_;
};

TEST_F(HookBoundary, AComponentThatThrowsFromAHookIsDisabledAndLoggedOnceWhileItsNeighboursGoOn) {
    for (const char* hook : {"awake", "start", "update"}) {
        SCOPED_TRACE(hook);
        errors.clear();
        Scene scene("arena");
        // The object gets a parent so that the log line has to give the whole path, 'pack/holder',
        // and not just a name.
        GameObject& holder = scene.createObject("pack").addChild("holder");
        auto& before = holder.addComponent<Counter>();
        // Added between two counters, so the test sees both that the component before it is
        // unaffected and that the one after it still gets its turn.
        auto& faulty = holder.addComponent<Faulty>(hook);
        auto& after = holder.addComponent<Counter>();
        auto& elsewhere = scene.createObject("other").addComponent<Counter>();

        frames(scene, 3);
        EXPECT_FALSE(faulty.enabled());
        EXPECT_TRUE(faulty.hookFailed());
        // For "update" the first of the three frames counts 1 and throws, and the other two skip
        // the component. After a failure in awake or start, update() is not reached at all.
        EXPECT_EQ(faulty.updates, std::string(hook) == "update" ? 1 : 0);
        EXPECT_EQ(before.updates, 3);
        EXPECT_EQ(after.updates, 3);
        EXPECT_EQ(elsewhere.updates, 3);
        expectOneLineNaming({"scene 'arena'", "object 'pack/holder'", "HookBoundaryFaulty", hook,
                             std::string("broken ") + hook, "disabled"});

        // Switching it back on does not bring a broken component back to life.
        faulty.setEnabled(true);
        // One more frame must add neither an update nor a second error line, although the
        // component was just switched on again.
        frames(scene, 1);
        EXPECT_EQ(faulty.updates, std::string(hook) == "update" ? 1 : 0);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(HookBoundary, AThrowingOnDestroyDoesNotStopTheRestOfTheSceneGoing) {
    Counter* neighbour = nullptr;
    {
        Scene scene("arena");
        scene.createObject("faulty").addComponent<Faulty>("onDestroy");
        neighbour = &scene.createObject("neighbour").addComponent<Counter>();
        frames(scene, 1);
        // The destroy() and the frame after it are where onDestroy throws. The object must still
        // leave the scene, and the neighbour gets its second update.
        scene.destroy(*scene.find("faulty"));
        frames(scene, 1);
        EXPECT_EQ(scene.find("faulty"), nullptr);
        EXPECT_EQ(neighbour->updates, 2);
        // The hook throws the int 7, which has no what() text, so the line reports an unknown type
        // instead of a message.
        expectOneLineNaming({"object 'faulty'", "onDestroy", "unknown type"});
    }
}

// A button whose click calls a broken component first, then a sound one.
const char* kButtonScene = R"({
  "format": 1,
  "objects": [
    {"name": "faulty", "components": {"HookBoundaryFaulty": {"failIn": "call"}}},
    {"name": "counter", "components": {"HookBoundaryCounter": {}}},
    {"name": "hud", "components": {"Canvas": {}}, "children": [
      {"name": "go", "components": {"RectTransform": {}, "Image": {},
        "Button": {"onClick": [{"target": "faulty", "method": "call"}, {"target": "counter", "method": "bump"}]}}}
    ]}
  ]
})";

TEST_F(HookBoundary, AnEventCallBoundInSceneDataThatThrowsDisablesItsTargetNotTheControl) {
    Scene& scene = SceneManager::loadSceneFromText("panel", kButtonScene);
    auto& button = *scene.find("hud/go")->getComponent<Button>();
    auto& faulty = *scene.find("faulty")->getComponent<Faulty>();
    auto& counter = *scene.find("counter")->getComponent<Counter>();
    // The first click makes the faulty target throw and disables it. The second must pass over it
    // without another error line, while the counter, bound after it, is called both times.
    button.click();
    button.click();
    EXPECT_EQ(counter.calls, 2);
    EXPECT_EQ(faulty.calls, 0);
    EXPECT_FALSE(faulty.enabled());
    EXPECT_TRUE(button.enabled());
    expectOneLineNaming({"scene 'panel'", "object 'faulty'", "HookBoundaryFaulty", "call", "broken call"});

    // The scene was loaded through SceneManager, so stepping the frame loop updates it without a
    // tick() from the test. The disabled component gets no update.
    FrameLoop::step(0.016f);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(faulty.updates, 0);
}

TEST_F(HookBoundary, AListenerAddedInCodeThatThrowsIsDroppedAndTheOthersStillRun) {
    Event event;
    int heard = 0;
    // Added first on purpose: the listener behind it must be reached in the same invoke() that
    // throws. If this one were kept, the second invoke() would log a second line.
    event.addListener([] { throw std::runtime_error("listener broke"); });
    event.addListener([&] { ++heard; });
    event.invoke();
    event.invoke();
    EXPECT_EQ(heard, 2);
    expectOneLineNaming({"added in code", "listener broke"});
}

TEST_F(HookBoundary, AComponentThatCannotBeMadeFailsItsSceneLoadAndTheCurrentSceneRunsOn) {
    Scene& current = SceneManager::setActiveScene(std::make_unique<Scene>("arena"));
    auto& counter = current.createObject("counter").addComponent<Counter>();
    SceneManager::addSource("test", [](const std::string& name) -> std::optional<std::string> {
        // Returning nullopt says that this source does not have the scene, so only the name
        // "broken" is answered here.
        if (name != "broken") return std::nullopt;
        return R"({"format": 1, "objects": [{"name": "x", "components": {"HookBoundaryUnmakeable": {}}}]})";
    });
    auto op = SceneManager::loadSceneAsync("broken");
    // Four frames are enough for the load to run and fail. The current scene gets its update in
    // each of them, which gives the count of 4 below.
    for (int i = 0; i < 4; ++i) FrameLoop::step(0.016f);
    SceneManager::removeSource("test");
    // A failed load also counts as done, so error() is what tells the two outcomes apart. It has
    // to name the scene and carry the constructor's message.
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(op->error().find("broken"), std::string::npos) << op->error();
    EXPECT_NE(op->error().find("no parts left"), std::string::npos) << op->error();
    EXPECT_EQ(SceneManager::activeScene(), &current);
    EXPECT_EQ(counter.updates, 4);
}

TEST_F(HookBoundary, AnEngineSystemThatThrowsIsLoggedOnceAndTheFrameGoesOn) {
    Scene& scene = SceneManager::setActiveScene(std::make_unique<Scene>("arena"));
    auto& counter = scene.createObject("counter").addComponent<Counter>();
    int soundFrames = 0;
    // One system runs before the scene and one after it, so the counts show that the throw holds
    // up neither the scene nor what follows it in the frame.
    FrameLoop::addSystemBeforeScene("test.broken", [] { throw std::runtime_error("system broke"); });
    FrameLoop::addSystemAfterScene("test.sound", [&] { ++soundFrames; });
    for (int i = 0; i < 3; ++i) FrameLoop::step(0.016f);
    FrameLoop::removeSystem("test.broken");
    // The lambda refers to the local soundFrames, so the system must be gone before this test
    // returns.
    FrameLoop::removeSystem("test.sound");
    EXPECT_EQ(counter.updates, 3);
    EXPECT_EQ(soundFrames, 3);
    expectOneLineNaming({"test.broken", "system broke"});
}

} // namespace
