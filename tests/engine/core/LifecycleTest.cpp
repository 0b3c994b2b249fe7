/*
 * These tests pin down when a scene calls the hooks of its components: awake on attaching or
 * activation, starts before updates within a frame, and destruction at the end of it. Probes
 * append their tag and hook name to one shared journal, and the tests compare that list exactly,
 * so order matters as much as presence. The fixture empties the journal and resets the clock
 * before each test, then advances its scene with frame(). Changes made in the middle of a frame
 * come from callbacks that the probes run inside their update or start hooks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

using namespace orvo;

namespace {

// Shared by all probes in all scenes. The fixture's scene is destroyed after the test body and may
// add destroy entries then, which is why SetUp clears the list before the next test.
std::vector<std::string> journal;

// Records each hook it receives as "<tag>.<hook>".
class Probe : public Component {
public:
    explicit Probe(std::string t = "p") : tag(std::move(t)) {}
    std::string tag;
    // Optional step for a test to run inside update. It usually captures locals of the test by
    // reference, so the scene must not be ticked once those are gone.
    std::function<void(Probe&)> onUpdate;

protected:
    void awake() override { journal.push_back(tag + ".awake"); }
    void start() override { journal.push_back(tag + ".start"); }
    void update() override {
        // Written before the callback runs, so whatever the callback causes comes later in the
        // journal, as in "s.update" followed by "n.awake".
        journal.push_back(tag + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void onDestroy() override { journal.push_back(tag + ".destroy"); }
};
// Same behaviour as Probe under another type, because execution order is registered per type and
// not per object.
class EarlyProbe : public Probe {
public:
    using Probe::Probe;
};
class LateProbe : public Probe {
public:
    using Probe::Probe;
};

// Registered during static initialization, before any test builds a scene. Probe names no order
// and runs between the other two: -100 goes first and 100 last.
const auto regProbe = defineComponent<Probe>("LifecycleProbe");
const auto regEarly = defineComponent<EarlyProbe>("LifecycleEarlyProbe").order(-100);
const auto regLate = defineComponent<LateProbe>("LifecycleLateProbe").order(100);

// Returns the component itself, so a test can set onUpdate right after attaching; awake may
// already have run by then.
template <class T> T& probe(GameObject& o, const std::string& tag) { return o.addComponent<T>(tag); }

// GoogleTest builds a new fixture for each test, so every test gets an empty scene, while the
// journal and the clock are shared and need the reset in SetUp.
class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Time::reset();
    }
    // The clock moves first so that the hooks called by tick() see the new frame. The length of
    // 0.016 seconds plays no part in what these tests expect.
    void frame() {
        Time::beginFrame(0.016f);
        scene.tick();
    }
    Scene scene{"test"};
};

} // namespace

// Awake is in the journal before any frame has run, since attaching to an active object calls it
// at once. Start comes with the first frame and is not repeated in the second.
TEST_F(Lifecycle, AwakeOnAttachStartBeforeFirstUpdateThenUpdateEveryFrame) {
    auto& o = scene.createObject("o");
    probe<Probe>(o, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake"}));
    frame();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.start", "a.update", "a.update"}));
}

TEST_F(Lifecycle, InactiveObjectsNeitherWakeStartNorUpdateUntilActivated) {
    auto& parent = scene.createObject("parent");
    parent.setActive(false);
    auto& child = parent.addChild("child");
    probe<Probe>(child, "c");
    frame();
    EXPECT_TRUE(journal.empty());
    parent.setActive(true);
    // Awake runs inside setActive(true), on a component two steps away from any frame: its object
    // was active itself, and only the parent held it back.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake"}));
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.start", "c.update"}));
    parent.setActive(false);
    frame();
    // The three entries from before are still all there is: a deactivated parent silences the
    // child without a further hook in the journal.
    EXPECT_EQ(journal.size(), 3u);
}

// Every switch of an ancestor reaches the components below it, in whichever order the flags are
// set, and so does an object added below an inactive one.
TEST_F(Lifecycle, ActiveInHierarchyFollowsEveryAncestor) {
    auto& top = scene.createObject("top");
    auto& mid = top.addChild("mid");
    auto& leaf = mid.addChild("leaf");
    auto& p = probe<Probe>(leaf, "leaf");
    GameObject* const chain[] = {&top, &mid, &leaf};
    const bool downwards[] = {true, false};
    // Goes through all 8 combinations twice, setting the flags from the top down and then from the
    // leaf up. The states are not reset in between, so a step can flip several flags at once:
    // going from 4 (100) to 3 (011) changes all three.
    for (bool topFirst : downwards)
        for (int flags = 7; flags >= 0; --flags) {
            SCOPED_TRACE(std::string(topFirst ? "top first, " : "leaf first, ") + "flags " + std::to_string(flags));
            for (int i = 0; i < 3; ++i) {
                const int at = topFirst ? i : 2 - i;
                // Bit 2 belongs to top, bit 1 to mid and bit 0 to leaf, so the shift is 2 - at.
                // With flags 5 (101), top and leaf are on but mid is off, and leaf must count as
                // inactive.
                chain[at]->setActive((flags >> (2 - at) & 1) != 0);
            }
            const bool topOn = flags & 4, midOn = flags & 2, leafOn = flags & 1;
            EXPECT_EQ(mid.activeInHierarchy(), topOn && midOn);
            EXPECT_EQ(leaf.activeInHierarchy(), topOn && midOn && leafOn);
            EXPECT_EQ(p.isActiveAndEnabled(), topOn && midOn && leafOn);
            // Drops the awake entry that setActive may just have caused, along with the previous
            // round's update.
            journal.clear();
            frame();
            const bool updated = std::find(journal.begin(), journal.end(), "leaf.update") != journal.end();
            EXPECT_EQ(updated, topOn && midOn && leafOn);
        }

    // The loop ended with every flag off, so the new branch is added below two inactive ancestors.
    // They are switched on from the inside out, and only the second switch makes the branch
    // active.
    mid.setActive(false);
    auto& late = mid.addChild("late").addChild("later");
    EXPECT_FALSE(late.activeInHierarchy());
    mid.setActive(true);
    top.setActive(true);
    EXPECT_TRUE(late.activeInHierarchy());
}

TEST_F(Lifecycle, DisabledComponentIsSkippedButStillWakes) {
    auto& o = scene.createObject("o");
    auto& p = probe<Probe>(o, "d");
    // The probe was enabled when attached and has woken already. Disabling it holds back start as
    // well as update, and both follow in the first frame after it is enabled again.
    p.setEnabled(false);
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"d.awake"}));
    p.setEnabled(true);
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"d.awake", "d.start", "d.update"}));
}

// The components are attached in an order that differs from their execution order, so neither
// attachment nor object order can produce the expected list by chance. mid1 and mid2 have equal
// order and fall back to scene order.
TEST_F(Lifecycle, ExecutionOrderDecidesStartAndUpdateThenSceneOrder) {
    auto& first = scene.createObject("first");
    auto& second = scene.createObject("second");
    probe<LateProbe>(first, "late");
    probe<Probe>(first, "mid1");
    probe<EarlyProbe>(second, "early");
    probe<Probe>(second, "mid2");
    // The awake calls followed the order of attaching and are not the subject here.
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"early.start", "mid1.start", "mid2.start", "late.start",
                                                 "early.update", "mid1.update", "mid2.update", "late.update"}));
}

TEST_F(Lifecycle, BuildingDefersAwakeAndWakesInExecutionOrder) {
    // Between these two calls attaching wakes nothing. finishBuilding() then wakes the components
    // sorted by execution order, so early precedes late although it was attached second.
    scene.beginBuilding();
    auto& o = scene.createObject("o");
    probe<LateProbe>(o, "late");
    probe<EarlyProbe>(o, "early");
    EXPECT_TRUE(journal.empty());
    scene.finishBuilding();
    EXPECT_EQ(journal, (std::vector<std::string>{"early.awake", "late.awake"}));
}

TEST_F(Lifecycle, ObjectCreatedDuringAFrameStartsOnTheNextOne) {
    auto& o = scene.createObject("spawner");
    bool spawned = false;
    probe<Probe>(o, "s").onUpdate = [&](Probe&) {
        // The callback runs in every frame, and without this guard the second frame would spawn
        // another object.
        if (spawned) return;
        spawned = true;
        // Adds an object while the scene is going through its updates. The new probe wakes at once
        // but has to wait for the next frame to start.
        probe<Probe>(scene.createObject("new"), "n");
    };
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"s.awake", "s.start", "s.update", "n.awake"}));
    journal.clear();
    frame();
    // Every start of a frame comes before its first update.
    EXPECT_EQ(journal, (std::vector<std::string>{"n.start", "s.update", "n.update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    // a is created first and updates before b, so b is already marked for destruction when its
    // turn comes.
    probe<Probe>(a, "a").onUpdate = [&](Probe&) { scene.destroy(b); };
    auto& child = b.addChild("child");
    probe<Probe>(b, "b");
    probe<Probe>(child, "bc");
    journal.clear();
    // The child's destroy hook comes before its parent's, so a component can still count on the
    // objects above it while it is being torn down.
    frame();
    // b still updates in the frame it was destroyed in; its subtree goes at the end.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.start", "b.start", "bc.start", "a.update", "b.update",
                                                 "bc.update", "bc.destroy", "b.destroy"}));
    EXPECT_EQ(scene.find("b"), nullptr);
    EXPECT_NE(scene.find("a"), nullptr);
}

TEST_F(Lifecycle, SceneDestructionCallsOnDestroyOnlyForWokenComponents) {
    {
        // The inner block ends this scene's life before the journal is checked; the fixture's
        // scene would be destroyed too late for that. The probe on the inactive object never woke,
        // so it gets no destroy hook either.
        Scene s("s");
        auto& awake = s.createObject("awake");
        probe<Probe>(awake, "w");
        auto& asleep = s.createObject("asleep");
        asleep.setActive(false);
        probe<Probe>(asleep, "z");
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"w.awake", "w.destroy"}));
}

TEST_F(Lifecycle, PathsFindNestedObjects) {
    auto& hud = scene.createObject("hud");
    auto& bar = hud.addChild("bar");
    bar.addChild("fill");
    EXPECT_EQ(scene.find("hud/bar/fill")->path(), "hud/bar/fill");
    EXPECT_EQ(scene.find("hud/missing"), nullptr);
    // The path is relative to the object searched from, so it does not start with "hud" itself.
    EXPECT_EQ(hud.find("bar"), &bar);
}

// The scene keeps its sorted list from frame to frame; each change below must reach it.
TEST_F(Lifecycle, ComponentsAddedToARunningSceneTakeTheirPlaceInExecutionOrder) {
    auto& o = scene.createObject("o");
    probe<Probe>(o, "a");
    // One full frame first, so that a sorted list exists and the additions below have to be worked
    // into it.
    frame();
    probe<EarlyProbe>(o, "early");
    // Attached to the child of a brand new object, so the list must pick up whole new branches and
    // not just additions to known objects. Probe a has started already and shows no second start
    // below.
    probe<LateProbe>(scene.createObject("p").addChild("q"), "late");
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"early.start", "late.start", "early.update", "a.update",
                                                 "late.update"}));
}

TEST_F(Lifecycle, EnablingAndActivatingDuringAFrameCountFromTheNextOne) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    auto& pa = probe<Probe>(a, "a");
    auto& pb = probe<Probe>(b, "b");
    // Gets the starts out of the way, so the steps below produce update entries only.
    frame();
    struct Step {
        std::function<void()> inFrame;
        std::vector<std::string> thatFrame, nextFrame;
    };
    // The steps build on each other and must stay in this order, since each one begins with the
    // state the last one left. Switching off takes effect before b's turn in the same frame, while
    // switching on waits for the next frame.
    const Step steps[] = {
        {[&] { pb.setEnabled(false); }, {"a.update"}, {"a.update"}},
        {[&] { pb.setEnabled(true); }, {"a.update"}, {"a.update", "b.update"}},
        {[&] { b.setActive(false); }, {"a.update"}, {"a.update"}},
        {[&] { b.setActive(true); }, {"a.update"}, {"a.update", "b.update"}},
        // Off and on again within the frame: b still updates in it.
        {[&] { pb.setEnabled(false); pb.setEnabled(true); }, {"a.update", "b.update"}, {"a.update", "b.update"}},
    };
    for (const Step& s : steps) {
        pa.onUpdate = [&](Probe&) { s.inFrame(); };
        journal.clear();
        frame();
        EXPECT_EQ(journal, s.thatFrame);
        // The step must run in one frame only, and the callback refers to the loop's current
        // entry. Clearing it lets the second frame show the lasting effect.
        pa.onUpdate = nullptr;
        journal.clear();
        frame();
        EXPECT_EQ(journal, s.nextFrame);
    }
}

namespace {
// A type without an update of its own is not called, and neither blocks nor reorders the others.
class StartOnly : public Component {
protected:
    void start() override { journal.push_back("s.start"); }
};
} // namespace

TEST_F(Lifecycle, ATypeWithoutAnUpdateStillStartsAndTheFramesAfterADestroyGoOn) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    a.addComponent<StartOnly>();
    bool destroyed = false;
    probe<Probe>(a, "a").onUpdate = [&](Probe&) {
        // std::exchange returns the old value and sets the flag, so b is destroyed in the first
        // frame alone. In later frames the reference to b no longer points to a live object.
        if (!std::exchange(destroyed, true)) scene.destroy(b);
    };
    probe<Probe>(b, "b");
    journal.clear();
    frame();
    frame();
    frame();
    // Frame one gives everything up to "b.destroy"; the other two frames add one "a.update" each.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.start", "a.start", "b.start", "a.update", "b.update",
                                                 "b.destroy", "a.update", "a.update"}));
}

namespace {
// Runs a step from its start hook.
class StartStep : public Component {
public:
    // Set after attaching, which is early enough because start waits for the next frame.
    std::function<void()> onStart;

protected:
    void start() override {
        if (onStart) onStart();
    }
};
} // namespace

// Frames in which nothing changes reuse the sorted list; a change from a start or an update hook
// in this frame still keeps what it turned off from updating in the same frame.
TEST_F(Lifecycle, WhatAHookTurnsOffIsNotUpdatedLaterInThatFrame) {
    auto& a = scene.createObject("a");
    auto& parent = scene.createObject("parent");
    // b sits below parent so that one of the cases can silence it through an ancestor, with its
    // own flag left on.
    auto& b = scene.createObject("b", &parent);
    auto& pa = probe<Probe>(a, "a");
    auto& pb = probe<Probe>(b, "b");
    // The first frame handles the starts and the second runs without any change, so the cases
    // begin from a list that is being reused.
    frame();
    frame();
    const struct {
        const char* name;
        std::function<void()> off, on;
    } cases[] = {
        {"component disabled", [&] { pb.setEnabled(false); }, [&] { pb.setEnabled(true); }},
        {"its object deactivated", [&] { b.setActive(false); }, [&] { b.setActive(true); }},
        {"an ancestor deactivated", [&] { parent.setActive(false); }, [&] { parent.setActive(true); }},
    };
    const std::vector<std::string> onlyA{"a.update"}, both{"a.update", "b.update"};
    for (const auto& c : cases) {
        pa.onUpdate = [&](Probe&) { c.off(); };
        journal.clear();
        frame();
        EXPECT_EQ(journal, onlyA) << c.name << ", from an update";
        pa.onUpdate = nullptr;
        // Switched on between frames, so b is back in the very next frame, and the second frame
        // shows that it stays.
        c.on();
        journal.clear();
        frame();
        frame();
        EXPECT_EQ(journal, (std::vector<std::string>{"a.update", "b.update", "a.update", "b.update"})) << c.name;

        // A new object for every case, because start runs once per component. It stands last in
        // the scene, yet all starts come before the first update, so it still turns b off in time.
        auto& starter = scene.createObject("starter").addComponent<StartStep>();
        starter.onStart = c.off;
        journal.clear();
        frame();
        EXPECT_EQ(journal, onlyA) << c.name << ", from a start";
        c.on();
        // Removal waits for the end of the next frame, but the starter has no update and its start
        // is done, so it adds nothing to that frame's entries.
        scene.destroy(starter.gameObject());
        journal.clear();
        frame();
        EXPECT_EQ(journal, both) << c.name;
    }
}
