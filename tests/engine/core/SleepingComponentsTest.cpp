// Components that sleep leave the frame's updates and come back at their place when woken: the
// updates that do work run in the same order, in the same frames, as if nobody slept.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"

using namespace orvo;

namespace {

// Each update is journaled as "<tag>" when it had work to do and as "<tag>?" when it had none.
std::vector<std::string> journal;

// Does one unit of work a frame; with none left it sleeps (unless told not to) until given more.
class Worker : public Component {
public:
    // EarlyWorker and LateWorker inherit this constructor with its defaults. Passing false for
    // sleeps gives the worker that updates in every frame, used as the yardstick in PlannedRun.
    explicit Worker(std::string t = "w", bool sleeps = true) : tag(std::move(t)), sleeps_(sleeps) {}
    std::string tag;
    int work = 0;
    std::function<void()> onUpdate;
    std::function<void()> onDestroyed;

    // The work is added before the wake. With 0 units it is a bare wake, which one test below
    // relies on.
    void give(int units) {
        work += units;
        wake();
    }
    // Lets a test or another worker put this one to sleep from outside, whatever work it has left.
    void sleepNow() { sleep(); }

protected:
    // The journal line is written before anything changes, so it tells what the worker had on
    // entry. The callback runs before the count drops, and sleep is decided last, from what is
    // left. A worker with 3 units writes its plain tag three times and falls asleep in the third
    // update, without an idle line. One that starts with 0 writes a single idle line.
    void update() override {
        journal.push_back(work > 0 ? tag : tag + "?");
        if (onUpdate) onUpdate();
        if (work > 0) --work;
        if (work == 0 && sleeps_) sleep();
    }
    void onDestroy() override {
        if (onDestroyed) onDestroyed();
    }

private:
    bool sleeps_;
};
class EarlyWorker : public Worker {
public:
    using Worker::Worker;
};
class LateWorker : public Worker {
public:
    using Worker::Worker;
};

const auto regWorker = defineComponent<Worker>("SleepTestWorker");
// The tests expect the order -10 to run before the plain Worker, which sets none, and 10 to run
// after it.
const auto regEarly = defineComponent<EarlyWorker>("SleepTestEarlyWorker").order(-10);
const auto regLate = defineComponent<LateWorker>("SleepTestLateWorker").order(10);

class SleepingComponents : public ::testing::Test {
protected:
    // The journal, Time and Input outlive a single test, so each test starts by clearing them.
    void SetUp() override {
        journal.clear();
        Time::reset();
        Input::reset();
    }
    // The journal of one frame.
    std::vector<std::string> frame() {
        // Clearing first leaves only this frame's updates in the copy returned. Time and input are
        // advanced before the tick so that the updates see the new frame.
        journal.clear();
        Time::beginFrame(0.016f);
        Input::beginFrame();
        scene.tick();
        return journal;
    }
    Worker& worker(const std::string& tag, int work = 0) {
        Worker& w = scene.createObject(tag).addComponent<Worker>(tag);
        // Set directly and not through give, so that no wake is involved. A new worker runs in its
        // first frame anyway.
        w.work = work;
        return w;
    }

    Scene scene{"sleep"};
};

using Journal = std::vector<std::string>;

TEST_F(SleepingComponents, AnIdleComponentLeavesTheUpdatesUntilWokenAndComesBackAtItsPlace) {
    // The late worker is created first and the early one last, so the expected order can only come
    // from the registered order. Workers a and b share one order and follow their creation.
    Worker& late = scene.createObject("late").addComponent<LateWorker>("late");
    Worker& a = worker("a");
    Worker& b = worker("b", 3);
    Worker& early = scene.createObject("early").addComponent<EarlyWorker>("early");
    late.work = 1;

    EXPECT_EQ(frame(), (Journal{"early?", "a?", "b", "late"}));
    // The first count includes sleepers and the second does not: four have an update, but after
    // this frame only b, with 1 of its 3 units left, is awake.
    EXPECT_EQ(scene.componentsWithUpdate(), 4u);
    EXPECT_EQ(frame(), (Journal{"b"}));
    EXPECT_EQ(scene.componentsAwake(), 1u);

    // The wakes come in the order late, a, early, and the frame must still run them at their
    // places. In the same frame b spends its last unit, so the next one is empty.
    late.give(1);
    a.give(1);
    early.give(1);
    EXPECT_EQ(frame(), (Journal{"early", "a", "b", "late"}));
    EXPECT_EQ(frame(), Journal{});
    EXPECT_TRUE(a.asleep() && b.asleep() && early.asleep() && late.asleep());
}

// Woken by a component that runs before its place it runs in that frame; after it, from the next.
TEST_F(SleepingComponents, AWakeInAFrameCountsFromThePlaceNotYetPassed) {
    struct Case {
        const char* name;
        bool wakerFirst;
        Journal wakeFrame, nextFrame;
    };
    const Case cases[] = {
        {"waker before", true, {"waker", "sleeper"}, {"waker"}},
        {"waker after", false, {"waker"}, {"sleeper", "waker"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local{"local"};
        Worker* sleeper = nullptr;
        Worker* waker = nullptr;
        auto add = [&](const char* tag) { return &local.createObject(tag).addComponent<Worker>(tag); };
        if (c.wakerFirst) {
            waker = add("waker");
            sleeper = add("sleeper");
        } else {
            sleeper = add("sleeper");
            waker = add("waker");
        }
        auto tick = [&] {
            journal.clear();
            Time::beginFrame(0.016f);
            local.tick();
            return journal;
        };
        // Neither has work yet, so each writes an idle line and falls asleep. From here on only
        // wakes bring them back.
        tick();  // both fall asleep
        waker->onUpdate = [&] {
            sleeper->give(1);
            waker->onUpdate = nullptr;
        };
        // With 2 units the waker runs in both frames checked. In the first it hands 1 unit to the
        // sleeper, which uses it at once if its place is still ahead, or in the second frame if it
        // has passed.
        waker->give(2);  // still awake when the sleeper's place comes round again
        EXPECT_EQ(tick(), c.wakeFrame);
        EXPECT_EQ(tick(), c.nextFrame);
    }
}

TEST_F(SleepingComponents, AComponentAsleepAndAwakeInTheSameFrameStaysOnTheList) {
    Worker& sleeper = worker("sleeper", 1);
    Worker& waker = worker("waker", 5);
    // The sleeper falls asleep at its turn; the waker, later in the frame, gives it work again.
    waker.onUpdate = [&] {
        // The sleeper has used its unit by now, so it is given one in each frame. If the sleep
        // asked for earlier in the frame won over this wake, the second frame would show the waker
        // alone.
        if (sleeper.work == 0) sleeper.give(1);
    };
    EXPECT_EQ(frame(), (Journal{"sleeper", "waker"}));
    EXPECT_EQ(frame(), (Journal{"sleeper", "waker"}));
}

TEST_F(SleepingComponents, PutToSleepByTheFrameBeforeItsTurnItIsSkippedInThatFrame) {
    Worker& first = worker("first", 5);
    Worker& second = worker("second", 5);
    first.onUpdate = [&] { second.sleepNow(); };
    EXPECT_EQ(frame(), (Journal{"first"}));
    first.onUpdate = nullptr;
    // Adds nothing and only wakes. The skipped worker never ran, so it still has its 5 units and
    // writes a plain tag, not an idle one.
    second.give(0);
    EXPECT_EQ(frame(), (Journal{"first", "second"}));
}

// Whatever happens while it sleeps, a wake is never lost and a live component comes back.
TEST_F(SleepingComponents, ASleeperWokenOrRevivedWhileOffRunsWhenLiveAgain) {
    struct Case {
        const char* name;
        // The three steps run in this order with a frame after each, and nothing may update until
        // the last. A worker given work while off comes back with "w". One given none still gets a
        // single update on its return, seen as "w?", and then sleeps again.
        std::function<void(Worker&)> off, whileOff, on;
        Journal backOn;
    };
    const Case cases[] = {
        {"woken while disabled", [](Worker& w) { w.setEnabled(false); }, [](Worker& w) { w.give(1); },
         [](Worker& w) { w.setEnabled(true); }, {"w"}},
        {"woken while its object is inactive", [](Worker& w) { w.gameObject().setActive(false); },
         [](Worker& w) { w.give(1); }, [](Worker& w) { w.gameObject().setActive(true); }, {"w"}},
        {"woken while its parent is inactive", [](Worker& w) { w.gameObject().parent()->setActive(false); },
         [](Worker& w) { w.give(1); }, [](Worker& w) { w.gameObject().parent()->setActive(true); }, {"w"}},
        {"enabled again", [](Worker& w) { w.setEnabled(false); }, [](Worker&) {},
         [](Worker& w) { w.setEnabled(true); }, {"w?"}},
        {"activated again", [](Worker& w) { w.gameObject().parent()->setActive(false); }, [](Worker&) {},
         [](Worker& w) { w.gameObject().parent()->setActive(true); }, {"w?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& parent = scene.createObject("parent");
        Worker& w = parent.addChild("child").addComponent<Worker>("w");
        // The first frame uses up the initial update, so the worker is asleep before it is
        // switched off.
        frame();
        ASSERT_TRUE(w.asleep());
        c.off(w);
        frame();
        c.whileOff(w);
        EXPECT_EQ(frame(), Journal{});
        c.on(w);
        EXPECT_EQ(frame(), c.backOn);
        EXPECT_EQ(frame(), Journal{});
        // Removal waits for the frame that follows, which leaves the scene without this case's
        // worker before the next one adds its own.
        scene.destroy(parent);
        frame();
    }
}

TEST_F(SleepingComponents, ADestroyedSleeperIsToldAndNeverUpdatedAndAWakeInItsDestroyIsSafe) {
    Worker& doomed = worker("doomed");
    Worker& other = worker("other");
    Worker& survivor = worker("survivor");
    frame();
    bool destroyed = false;
    doomed.onDestroyed = [&] {
        destroyed = true;
        other.give(1);  // dies in the same frame
        survivor.give(1);
    };
    // The two doomed workers wake each other while both are being destroyed, so whichever goes
    // first, a wake reaches a worker that is on its way out.
    other.onDestroyed = [&] { doomed.give(1); };
    scene.destroy(doomed.gameObject());
    scene.destroy(other.gameObject());
    // The survivor is woken by the removal, which comes after this frame's updates, so it runs in
    // the next one. The other two never run again and leave the count of components with an
    // update.
    EXPECT_EQ(frame(), Journal{});
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(frame(), (Journal{"survivor"}));
    EXPECT_EQ(scene.componentsWithUpdate(), 1u);
}

TEST_F(SleepingComponents, AComponentAsleepBeforeItsSceneRunsStartsAndWaitsForItsWake) {
    scene.beginBuilding();
    Worker& built = worker("built");
    // Put to sleep before its first frame, so even the update a new worker normally gets is held
    // back. The other worker's 2 units fill two frames and show that the scene runs meanwhile.
    built.sleepNow();
    worker("busy", 2);
    scene.finishBuilding();
    EXPECT_EQ(frame(), (Journal{"busy"}));
    EXPECT_EQ(frame(), (Journal{"busy"}));
    built.give(1);
    EXPECT_EQ(frame(), (Journal{"built"}));
}

TEST_F(SleepingComponents, AttachingToItsObjectWakesASleeper) {
    Worker& w = worker("w");
    frame();
    ASSERT_TRUE(w.asleep());
    // Any new neighbour will do, here a bare Component. The woken worker has no work, hence the
    // idle line.
    w.gameObject().addComponent<Component>();
    EXPECT_EQ(frame(), (Journal{"w?"}));
}

// A seeded random plan played twice, by workers that sleep and by workers that never do: the
// updates with work must be the same, in the same order, frame by frame.
class PlannedRun {
public:
    // Both runs get the same seed, and their plans stay equal only while they draw the same
    // numbers at the same points. A draw made in one run alone would shift everything after it.
    PlannedRun(bool sleeps, unsigned seed) : sleeps_(sleeps), draws_(seed) {}

    std::vector<Journal> play(int frames) {
        for (int i = 0; i < kWorkers; ++i) add(i);
        std::vector<Journal> out;
        for (int f = 0; f < frames; ++f) {
            between();
            journal.clear();
            Time::beginFrame(0.016f);
            scene_.tick();
            Journal worked;
            for (const std::string& line : journal)
                if (line.back() != '?') worked.push_back(line);
            out.push_back(worked);
        }
        return out;
    }

private:
    static constexpr int kWorkers = 12;

    int draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(draws_); }

    void add(int i) {
        // Objects 0 and 1 are the parents and are stored before object 2 first needs one. Objects
        // 2 and 8 go below the first, 5 and 11 below the second, so hiding a parent switches off
        // three workers at once.
        GameObject& o = scene_.createObject("o" + std::to_string(i), i % 3 == 2 ? parents_[i % 2] : nullptr);
        if (i == 0 || i == 1) parents_.push_back(&o);
        const std::string tag = "w" + std::to_string(i);
        Worker* w = nullptr;
        switch (i % 4) {
        case 0: w = &o.addComponent<EarlyWorker>(tag, sleeps_); break;
        case 1: w = &o.addComponent<LateWorker>(tag, sleeps_); break;
        default: w = &o.addComponent<Worker>(tag, sleeps_); break;
        }
        workers_.push_back(w);
        // A worker at work may hand work to another in the middle of the frame (an idle call, which
        // the sleeping run leaves out, draws nothing).
        w->onUpdate = [this, w] {
            // Without this test the idle updates of the run that never sleeps would draw numbers
            // that the sleeping run does not, and the two plans would part.
            if (w->work > 0) act();
        };
    }

    Worker* pick() { return workers_[static_cast<std::size_t>(draw(kWorkers))]; }

    // One of: give work, switch a worker off or on, hide or show a parent.
    void act() {
        // Two of the eight outcomes give 1 to 3 units, one flips a worker, one flips a parent, and
        // 4 to 7 do nothing. The worker picked may be the one that is updating.
        switch (draw(8)) {
        case 0:
        case 1: pick()->give(1 + draw(3)); break;
        case 2: {
            Worker* w = pick();
            w->setEnabled(!w->enabled());
            break;
        }
        case 3: {
            GameObject* p = parents_[static_cast<std::size_t>(draw(2))];
            p->setActive(!p->activeSelf());
            break;
        }
        default: break;
        }
    }

    void between() {
        // Zero to two acts before each frame. The number is drawn once, when the loop starts.
        for (int i = draw(3); i > 0; --i) act();
    }

    bool sleeps_;
    std::mt19937 draws_;
    Scene scene_{"planned"};
    std::vector<Worker*> workers_;
    std::vector<GameObject*> parents_;
};

TEST_F(SleepingComponents, WorkRunsInTheSameOrderAndFramesAsWithoutSleeping) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The runs are played one after the other, not side by side, because both write to the one
        // shared journal.
        const std::vector<Journal> awake = PlannedRun(false, seed).play(200);
        const std::vector<Journal> sleeping = PlannedRun(true, seed).play(200);
        ASSERT_EQ(sleeping, awake);
    }
}

// Sleeps until any input comes.
class InputSleeper : public Component {
public:
    int updates = 0;

protected:
    void update() override {
        ++updates;
        sleep();
        // One request brings one wake, so it is made anew in each update. Without it the component
        // would sleep through the inputs after the first.
        Input::wakeOnNextInput(*this);
    }
};

TEST_F(SleepingComponents, AnInputWakesWhatWaitsForItOnceAndAFrameWithoutInputDoesNot) {
    struct Case {
        const char* name;
        std::function<void()> input;
    };
    const Case cases[] = {
        {"pointer", [] { Input::queuePointer({PointerEvent::Kind::Down, {10.f, 10.f}, 0}); }},
        {"key", [] { Input::queueKey(Key::J, true); }},
        {"key up", [] { Input::queueKey(Key::J, false); }},
        {"pad", [] { Input::queuePad(PadButton::A, true); }},
        {"focus lost", [] { Input::queueFocusLost(); }},
        {"text", [] { Input::queueText("a"); }},
        {"reset", [] { Input::reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local{"input"};
        auto& sleeper = local.createObject("o").addComponent<InputSleeper>();
        auto tick = [&] {
            Time::beginFrame(0.016f);
            Input::beginFrame();
            local.tick();
        };
        tick();
        // The second tick has no input and must not update, which shows that the sleeper is really
        // waiting before the input is queued.
        tick();
        EXPECT_EQ(sleeper.updates, 1);
        c.input();
        tick();
        EXPECT_EQ(sleeper.updates, 2);
        tick();
        // The wake was used up by the tick before, and the update asked for the next input, so a
        // quiet frame passes without one.
        EXPECT_EQ(sleeper.updates, 2);
    }
}

TEST_F(SleepingComponents, AnInputAfterItsSleeperWasDestroyedWakesTheOthers) {
    auto& gone = scene.createObject("gone").addComponent<InputSleeper>();
    auto& stays = scene.createObject("stays").addComponent<InputSleeper>();
    frame();
    // Both are waiting for input here. The first to ask is removed with its request still open,
    // and the key must then wake the one that is left.
    scene.destroy(gone.gameObject());
    frame();
    Input::queueKey(Key::K, true);
    frame();
    // One update in the first frame and one for the key. The frame of the removal adds none.
    EXPECT_EQ(stays.updates, 2);
}

} // namespace
