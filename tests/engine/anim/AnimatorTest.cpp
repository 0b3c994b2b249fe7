/*
 * Drives an animator frame by frame and checks which state plays, which callbacks run and what the
 * tracks write to the object. The fixture puts one Animator on a figure, and tests add states and
 * transitions to it as sibling components that refer to each other by name. Each frame starts a
 * new time step and then ticks the scene. Callbacks append to one shared journal, which is
 * compared whole, so order and repeats count as much as content. The last tests build the same
 * parts from scene JSON and check that bad data is rejected or reported.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorCallbacks.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ResourceTestSupport.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/SceneLoader.h"

using namespace orvo;

namespace {

// Shared by the file so that probes made from JSON and lambdas without captures can write to it.
// It outlives each test, so whoever compares it must clear it first: the fixture does so in SetUp,
// and the scene-data test that reads it does so by hand.
std::vector<std::string> journal;

// Hears state changes and events; records them as "<tag>.<what>:<state or event>".
class StateProbe : public Component, public AnimatorStateBehaviour, public AnimatorEventReceiver {
public:
    std::string tag = "probe";
    std::string playOnEnter;  // plays this state from inside onStateEnter
    // Only the tag can come from scene data; playOnEnter has to be set in code.
    void describe(Fields& f) override { f.field("tag", tag); }
    void onStateEnter(Animator& a, const std::string& state) override {
        journal.push_back(tag + ".enter:" + state);
        // The second condition stops the recursion: the play() below enters playOnEnter, which
        // calls this method again, and without the check that state would restart itself without
        // end.
        if (!playOnEnter.empty() && state != playOnEnter) a.play(playOnEnter);
    }
    void onStateExit(Animator&, const std::string& state) override { journal.push_back(tag + ".exit:" + state); }
    void onAnimatorEvent(Animator&, const std::string& name) override {
        // The frame number lets a test tell an event fired in the right frame from one fired early
        // or late.
        journal.push_back(tag + ".event:" + name + "@" + std::to_string(Time::frameCount()));
    }
};

// A target for scene-data event bindings.
class AnimProbeTarget : public Component {
public:
    void hit() { journal.push_back("target.hit@" + std::to_string(Time::frameCount())); }
    // Takes the string an event carries, such as the entered state's name for onEnter, while hit()
    // shows that a binding may ignore it.
    void said(const std::string& what) { journal.push_back("target.said:" + what); }
};

// Registration happens during static initialisation, before any test runs, so the loader already
// knows these names when the JSON tests ask for them.
const auto regProbe = defineComponent<StateProbe>("AnimTestStateProbe");
const auto regTarget =
    defineComponent<AnimProbeTarget>("AnimTestTarget").method("hit", &AnimProbeTarget::hit).method("said", &AnimProbeTarget::said);

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    // Adds a state to the figure. Order matters in one way: with no defaultState set, the state
    // added first is the one that starts. The next name may refer to a state added later, because
    // it is looked up only when needed.
    AnimatorState& state(const std::string& name, float length, bool loop = false, const std::string& next = "") {
        auto& s = object.addComponent<AnimatorState>();
        s.name = name;
        s.length = length;
        s.loop = loop;
        s.next = next;
        return s;
    }
    // An empty from means any state, and an empty trigger or boolean means no condition of that
    // kind. When both are given, both must hold.
    AnimatorTransition& transition(const std::string& from, const std::string& to, const std::string& trigger,
                                   const std::string& boolean = "", bool whenTrue = true) {
        auto& t = object.addComponent<AnimatorTransition>();
        t.from = from;
        t.to = to;
        t.trigger = trigger;
        t.boolean = boolean;
        t.whenTrue = whenTrue;
        return t;
    }
    // The time step must begin before the tick, so that components see the new delta and frame
    // number.
    void frame(float dt) {
        Time::beginFrame(dt);
        scene.tick();
    }
    std::vector<std::string> statesOver(int frames, float dt) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            frame(dt);
            out.push_back(animator.currentStateName());
        }
        return out;
    }

    // Declaration order matters: the object is made from the scene and the animator from the
    // object, and members are initialised in the order they are declared.
    Scene scene{"anim"};
    GameObject& object = scene.createObject("figure");
    Animator& animator = object.addComponent<Animator>();
};

TEST_F(AnimatorTest, DefaultStateStartsOnTheFirstFrameAndStatesFollowTheirNext) {
    state("idle", 1.f, true);
    state("attack", 0.5f, false, "idle");
    state("death", 0.75f);
    EXPECT_EQ(animator.currentStateName(), "");
    frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "idle");

    EXPECT_TRUE(animator.play("attack"));
    EXPECT_EQ(animator.currentStateName(), "attack") << "play switches at once";
    // A state ends as soon as its clock reaches its length. Attack stands at 0.25 after the first
    // frame and hits 0.5 in the second, which therefore already shows idle.
    EXPECT_EQ(statesOver(3, 0.25f), (std::vector<std::string>{"attack", "idle", "idle"}));

    animator.play("death");
    // Death neither loops nor names a next state, so it holds: after eight frames, 2 s in all, the
    // clock still stands at its length of 0.75.
    EXPECT_EQ(statesOver(8, 0.25f), std::vector<std::string>(8, "death"));
    EXPECT_TRUE(animator.isHolding());
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.75f);
}

TEST_F(AnimatorTest, TimeLeftAtTheEndOfAStateCarriesIntoTheNext) {
    state("take", 0.5f, false, "recover");
    state("recover", 0.25f, false, "idle");
    state("idle", 2.f, true);
    animator.play("take");
    frame(0.875f);  // 0.5 in take, 0.25 in recover, 0.125 into idle
    EXPECT_EQ(animator.currentStateName(), "idle");
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.125f);
    // 0.125 + 2 = 2.125, which is one whole pass of the 2 s loop and 0.125 into the next.
    frame(2.f);
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.125f) << "a looping state starts over";
}

TEST_F(AnimatorTest, UnknownStatesAreReportedAndChangeNothing) {
    state("idle", 1.f, true);
    state("attack", 0.5f, false, "missing");
    frame(0.1f);
    test::LogCapture log;
    EXPECT_FALSE(animator.play("jump"));
    EXPECT_EQ(animator.currentStateName(), "idle");
    // The message has to name both the state asked for and the object, or it could not be traced
    // in a scene with many animators.
    EXPECT_EQ(log.count("'jump'"), 1);
    EXPECT_EQ(log.count("'figure'"), 1);

    animator.play("attack");
    frame(1.f);
    EXPECT_EQ(animator.currentStateName(), "attack") << "a next state that is not there holds the end";
    EXPECT_TRUE(animator.isHolding());
}

TEST_F(AnimatorTest, AMissingDefaultStateIsReportedOnce) {
    state("idle", 1.f, true);
    // Set before the first frame, because that is when the default state is looked up. Nothing
    // starts in its place when the name is unknown.
    animator.defaultState = "ghost";
    test::LogCapture log;
    for (int i = 0; i < 3; ++i) frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "");
    EXPECT_EQ(log.count("'ghost'"), 1);
}

TEST_F(AnimatorTest, TriggersTakeTransitionsOnTheNextFrameAndAreUsedUp) {
    state("idle", 1.f, true);
    state("flyDown", 1.f, false, "idle");
    state("atk1", 0.5f, false, "idle");
    transition("idle", "flyDown", "flyDown");
    transition("", "atk1", "atk1");  // from any state
    frame(0.1f);

    animator.setTrigger("flyDown");
    // Setting a trigger only marks it; the switch waits for the next frame, unlike play().
    EXPECT_EQ(animator.currentStateName(), "idle");
    frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "flyDown");
    EXPECT_FALSE(animator.isTriggerSet("flyDown"));

    animator.setTrigger("flyDown");  // no way from flyDown: stays set until idle comes back
    animator.setTrigger("atk1");
    // Transitions are taken before the clock moves, so the entering frame counts for the new
    // state. Atk1 reads 0.1 here and 0.2 after the next frame, then 0.325, 0.45 and 0.575 in the
    // steps of 0.125, so the third of those passes its end at 0.5. FlyDown stays set throughout,
    // since atk1 offers no way to use it.
    frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "atk1");
    frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "atk1") << "an any-state transition never re-enters its own state";
    // atk1 ends at 0.5; the trigger left set takes idle on to flyDown one frame later.
    EXPECT_EQ(statesOver(4, 0.125f), (std::vector<std::string>{"atk1", "atk1", "idle", "flyDown"}));

    animator.setTrigger("atk1");
    // Resetting before the next frame withdraws the trigger, so the any-state transition to atk1
    // does not fire.
    animator.resetTrigger("atk1");
    frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "flyDown");
}

TEST_F(AnimatorTest, BooleansHoldTransitionsWhileTheyHaveTheirValue) {
    state("idle", 1.f, true);
    state("run", 0.5f, true);
    state("attack", 0.25f, false, "idle");
    transition("idle", "run", "", "running", true);
    // Needs its own record for the way back: a boolean turning false does not by itself undo the
    // transition it allowed.
    transition("run", "idle", "", "running", false);
    transition("idle", "attack", "hit", "armed", true);  // both conditions needed
    frame(0.1f);

    animator.setBool("running", true);
    frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "run");
    EXPECT_TRUE(animator.getBool("running"));
    animator.setBool("running", false);
    frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "idle");

    animator.setTrigger("hit");
    frame(0.1f);
    // The boolean armed was never set and counts as false. The trigger is not used up by the
    // failed attempt, so setting armed is enough to start the attack without setting hit again.
    EXPECT_EQ(animator.currentStateName(), "idle") << "the trigger alone is not enough";
    animator.setBool("armed", true);
    frame(0.1f);
    EXPECT_EQ(animator.currentStateName(), "attack");
}

TEST_F(AnimatorTest, TimedEventsFireOncePerPassInTheFrameThatReachesThem) {
    object.addComponent<StateProbe>();
    auto& swing = state("swing", 1.f, true);
    // Times and names are paired by index and need not be sorted: hit is listed first but fires
    // after start.
    swing.eventTimes = {0.5f, 0.f, 1.f};
    swing.eventNames = {"hit", "start", "end"};
    animator.play("swing");
    // With 0.25 s frames, start at time 0 fires in frame 1, not inside play(), and hit in frame 2.
    // Frame 4 reaches 1.0 and so fires both the end of this pass and the start of the next; frame
    // 6 stands at 0.5 again.
    for (int i = 0; i < 6; ++i) frame(0.25f);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.event:start@1", "probe.event:hit@2",
                                                 "probe.event:end@4", "probe.event:start@4", "probe.event:hit@6"}));
    journal.clear();
    // The long frame crosses 2.0, 2.5, 3.0 and 3.5 on the running total. No event is merged or
    // dropped, and the order is that of the clock.
    frame(2.25f);  // 1.5 + 2.25 = 3.75: the rest of this pass, two more passes' starts
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.event:end@7", "probe.event:start@7", "probe.event:hit@7",
                                                 "probe.event:end@7", "probe.event:start@7", "probe.event:hit@7"}));
}

TEST_F(AnimatorTest, EventsReachTheStatesEventAndEveryReceiver) {
    auto& a = object.addComponent<StateProbe>();
    a.tag = "a";
    auto& b = object.addComponent<StateProbe>();
    b.tag = "b";
    auto& s = state("word", 0.5f);
    s.eventTimes = {0.25f};
    s.eventNames = {"pop"};
    // The event hands its listener the name of the timed event, not the name of the state.
    s.onEvent.addListener([](const Value& v) { journal.push_back("onEvent:" + std::get<std::string>(v)); });
    animator.play("word");
    journal.clear();
    frame(0.25f);
    // Receivers on the object come first, in the order they were added, then the state's own
    // event. The time 0.25 is hit exactly, and an event on the edge of a frame belongs to that
    // frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.event:pop@1", "b.event:pop@1", "onEvent:pop"}));
    frame(1.f);
    EXPECT_EQ(journal.size(), 3u) << "a state that holds its end does not fire again";
}

TEST_F(AnimatorTest, EnterAndExitCallbacksRunInOrder) {
    auto& coded = object.addComponent<StateProbe>();
    coded.tag = "coded";
    auto& attached = object.addComponent<StateProbe>();
    attached.tag = "attached";
    auto& everyState = object.addComponent<StateProbe>();
    everyState.tag = "every";
    auto& idle = state("idle", 1.f, true);
    auto& attack = state("attack", 0.5f, false, "idle");
    attack.addBehaviour(attached);
    attack.onEnter.addListener([](const Value& v) { journal.push_back("onEnter:" + std::get<std::string>(v)); });
    attack.onExit.addListener([](const Value& v) { journal.push_back("onExit:" + std::get<std::string>(v)); });
    animator.addStateBehaviour("attack", coded);
    // An empty state name registers the behaviour for each state the animator enters or leaves.
    animator.addStateBehaviour("", everyState);
    (void)idle;

    animator.play("idle");
    animator.play("attack");
    // Brings attack to its end at 0.5 and so into idle. The first frame does not start the default
    // state over, because play() has already chosen one.
    frame(0.5f);
    // For each change the behaviours registered on the animator run first, then those attached to
    // the state, then its event. The old state's exits are all done before the new state's first
    // enter.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "every.enter:idle",
                           "every.exit:idle",
                           "coded.enter:attack", "every.enter:attack", "attached.enter:attack", "onEnter:attack",
                           "coded.exit:attack", "every.exit:attack", "attached.exit:attack", "onExit:attack",
                           "every.enter:idle",
                       }));
    journal.clear();
    animator.removeStateBehaviour(everyState);
    // Leaving idle writes nothing now, since the removed probe was the only one that listened to
    // it.
    animator.play("attack");
    animator.play("attack");
    EXPECT_EQ(journal, (std::vector<std::string>{"coded.enter:attack", "attached.enter:attack", "onEnter:attack",
                                                 "coded.exit:attack", "attached.exit:attack", "onExit:attack",
                                                 "coded.enter:attack", "attached.enter:attack", "onEnter:attack"}))
        << "playing the state already playing restarts it";
}

TEST_F(AnimatorTest, APlayFromACallbackWinsWithoutDoubleCallbacks) {
    auto& probe = object.addComponent<StateProbe>();
    probe.playOnEnter = "idle";
    state("idle", 1.f, true);
    state("start", 1.f, false, "idle");
    animator.addStateBehaviour("", probe);
    // The probe calls play("idle") while start is still being entered. The inner switch runs
    // start's exit and idle's enter in full, and the outer play() must then neither go back to
    // start nor announce idle again.
    animator.play("start");
    EXPECT_EQ(animator.currentStateName(), "idle");
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.enter:start", "probe.exit:start", "probe.enter:idle"}));
}

TEST_F(AnimatorTest, DestroyedBehavioursAreNotCalled) {
    GameObject& other = scene.createObject("other");
    auto& probe = other.addComponent<StateProbe>();
    state("idle", 1.f, true);
    // The probe lives on another object, so it can die before the animator that calls it.
    // Registering it does not keep it alive.
    animator.addStateBehaviour("idle", probe);
    frame(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.enter:idle"}));
    scene.destroy(other);
    frame(0.1f);
    // Restarting idle would call exit and enter on the probe if it were still alive; the journal
    // must not grow.
    animator.play("idle");
    EXPECT_EQ(journal, (std::vector<std::string>{"probe.enter:idle"}));
}

TEST_F(AnimatorTest, TracksMoveTintAndSwapPicturesAndGiveTheBaseBack) {
    auto& renderer = object.addComponent<SpriteRenderer>();
    renderer.sprite = "boss/idle";
    renderer.color = {1.f, 1.f, 1.f, 1.f};
    object.localPosition = {100.f, 50.f, 0.f};
    state("idle", 1.f, true);
    auto& attack = state("attack", 1.f, false, "idle");
    // Each position key is time, x, y, and the values are offsets added to the object's own
    // position. At 0.25, halfway to the second key, the offset is (20, -10), so the base (100, 50)
    // gives (120, 40).
    attack.positionKeys = {0.f, 0.f, 0.f, 0.5f, 40.f, -20.f, 1.f, 0.f, 0.f};
    // Each colour key is time, r, g, b, a, and multiplies the renderer's colour. A quarter of the
    // way, green has gone from 1 to 0.75 and alpha from 1 to 0.875.
    attack.colorKeys = {0.f, 1.f, 1.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.5f};
    attack.rotationKeys = {0.f, 0.f, 1.f, 90.f};
    // A scale key is time, x, y and a rotation key is time, degrees. At 0.25 they give 1.25 by 1.5
    // and 22.5 degrees.
    attack.scaleKeys = {0.f, 1.f, 1.f, 1.f, 2.f, 3.f};
    attack.sprites = {"boss/attack0", "boss/attack1"};
    attack.spriteTimes = {0.f, 0.5f};
    frame(0.1f);

    animator.play("attack");
    // The picture at time 0 is shown by play() itself, without waiting for a frame.
    EXPECT_EQ(renderer.sprite, "boss/attack0");
    frame(0.25f);
    EXPECT_EQ(object.localPosition, (Vec3{120.f, 40.f, 0.f}));
    EXPECT_FLOAT_EQ(object.localRotation.z, 22.5f);
    EXPECT_FLOAT_EQ(object.localScale.x, 1.25f);
    EXPECT_FLOAT_EQ(object.localScale.y, 1.5f);
    EXPECT_FLOAT_EQ(renderer.color.g, 0.75f);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.875f);
    EXPECT_EQ(renderer.sprite, "boss/attack0");
    frame(0.25f);
    EXPECT_EQ(object.localPosition, (Vec3{140.f, 30.f, 0.f}));
    EXPECT_EQ(renderer.sprite, "boss/attack1");

    object.localPosition = {0.f, 0.f, 0.f};  // moved by the game mid-animation
    frame(0.25f);
    // At 0.75 the offset is halfway back from (40, -20), so (20, -10) on the new base of zero. The
    // animator has to notice that the position is no longer the one it wrote last.
    EXPECT_EQ(object.localPosition, (Vec3{20.f, -10.f, 0.f})) << "the game's move is the new base";

    frame(0.25f);  // into idle, which has no tracks
    EXPECT_EQ(animator.currentStateName(), "idle");
    // The base given back is the position the game wrote mid-animation, not the (100, 50) from
    // before the attack.
    EXPECT_EQ(object.localPosition, (Vec3{0.f, 0.f, 0.f}));
    EXPECT_EQ(object.localRotation, (Vec3{0.f, 0.f, 0.f}));
    EXPECT_EQ(object.localScale, (Vec3{1.f, 1.f, 1.f}));
    EXPECT_EQ(renderer.color, (Color{1.f, 1.f, 1.f, 1.f}));
    EXPECT_EQ(renderer.sprite, "boss/idle");
}

// A state holding its end still lays the end of its tracks on what the game writes meanwhile, frame
// after frame; a new pass of any state at the same time of its clock lays that state's values.
TEST_F(AnimatorTest, AHeldStateLaysItsEndOnEachOfTheGamesWrites) {
    auto& renderer = object.addComponent<SpriteRenderer>();
    renderer.color = {1.f, 1.f, 1.f, 1.f};
    auto& pose = state("pose", 0.5f);
    pose.positionKeys = {0.f, 0.f, 0.f, 0.5f, 10.f, 5.f};
    pose.colorKeys = {0.f, 1.f, 1.f, 1.f, 1.f, 0.5f, 1.f, 0.5f, 1.f, 0.5f};
    auto& lift = state("lift", 0.5f);
    // Starts at y 30 instead of zero, so its values at time 0 can be told from those of pose.
    lift.positionKeys = {0.f, 0.f, 30.f, 0.5f, 0.f, 60.f};
    // One second, twice the length of pose, so its end is certainly held. Pose starts without a
    // play() because it was added first.
    for (int i = 0; i < 4; ++i) frame(0.25f);
    ASSERT_TRUE(animator.isHolding());
    EXPECT_EQ(object.localPosition, (Vec3{10.f, 5.f, 0.f}));

    object.localPosition = {100.f, 0.f, 0.f};
    frame(0.25f);
    EXPECT_EQ(object.localPosition, (Vec3{110.f, 5.f, 0.f}));
    frame(0.25f);
    // Adding the offset to the animator's own last result would creep to (120, 10) here and
    // further with each frame.
    EXPECT_EQ(object.localPosition, (Vec3{110.f, 5.f, 0.f})) << "the held end is laid on the base once, not again";
    renderer.color = {0.5f, 0.5f, 0.5f, 1.f};
    frame(0.25f);
    // The held tint (1, 0.5, 1, 0.5) multiplies the new colour (0.5, 0.5, 0.5, 1) part by part.
    EXPECT_EQ(renderer.color, (Color{0.5f, 0.25f, 0.5f, 0.5f}));
    object.localPosition = {-4.f, -4.f, 0.f};
    frame(0.25f);
    EXPECT_EQ(object.localPosition, (Vec3{6.f, 1.f, 0.f}));

    // With the clock stopped, both states are read at time 0, so a result remembered by time alone
    // would wrongly serve pose's values for lift. Lift must give -4 + 30 = 26 in y.
    animator.speed = 0.f;  // both passes stand at time 0
    animator.play("pose");
    frame(0.25f);
    EXPECT_EQ(object.localPosition, (Vec3{-4.f, -4.f, 0.f}));
    animator.play("lift");
    frame(0.25f);
    EXPECT_EQ(object.localPosition, (Vec3{-4.f, 26.f, 0.f})) << "lift's start, not pose's";
}

// A picture given to the object while its state holds is tinted by the held end from the next frame.
TEST_F(AnimatorTest, AHeldStateTintsAPictureAddedWhileItHolds) {
    auto& fade = state("fade", 0.25f);
    fade.colorKeys = {0.f, 1.f, 1.f, 1.f, 1.f, 0.25f, 1.f, 1.f, 1.f, 0.f};
    // Runs 0.75 s against a length of 0.25, so fade is holding before there is any renderer to
    // tint.
    for (int i = 0; i < 3; ++i) frame(0.25f);
    ASSERT_TRUE(animator.isHolding());
    auto& renderer = object.addComponent<SpriteRenderer>();
    renderer.color = {1.f, 1.f, 1.f, 1.f};
    frame(0.25f);
    // The renderer is picked up although it came late: its alpha of 1 times the held 0 gives 0.
    EXPECT_EQ(renderer.color, (Color{1.f, 1.f, 1.f, 0.f}));
}

// The transitions are looked over again after whatever may make one fire, also a transition
// record added while a trigger waits.
TEST_F(AnimatorTest, ATransitionAddedWhileItsTriggerWaitsFiresOnTheNextFrame) {
    state("pose", 0.25f);
    state("other", 1.f, true);
    for (int i = 0; i < 3; ++i) frame(0.25f);
    animator.setTrigger("go");
    // No transition uses go yet, so this frame leaves the trigger set. The frame after the record
    // is added must look again even though neither the state nor the trigger has changed.
    frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "pose");
    transition("pose", "other", "go");
    frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "other");
}

TEST_F(AnimatorTest, MalformedTracksAreReportedAndLeftOut) {
    auto& s = state("attack", 1.f);
    s.positionKeys = {0.f, 1.f, 2.f, 0.5f};  // not a whole key
    s.scaleKeys = {0.5f, 1.f, 1.f, 0.f, 2.f, 2.f};  // time goes back
    s.sprites = {"a", "b"};
    // Two pictures but one time: the lists are paired by index, so the whole sprite track is
    // rejected.
    s.spriteTimes = {0.f};
    test::LogCapture log;
    animator.play("attack");
    frame(0.5f);
    // A bad track is left out as a whole. The readable part of positionKeys is not applied either,
    // so the figure does not move.
    EXPECT_EQ(object.localPosition, (Vec3{0.f, 0.f, 0.f}));
    EXPECT_EQ(object.localScale, (Vec3{1.f, 1.f, 1.f}));
    EXPECT_EQ(log.count("positionKeys"), 1);
    EXPECT_EQ(log.count("scaleKeys"), 1);
    EXPECT_EQ(log.count("sprites"), 1);
    animator.play("attack");
    EXPECT_EQ(log.lines().size(), 3u) << "each problem is reported once";
}

TEST_F(AnimatorTest, SpeedScalesTheStateClock) {
    state("attack", 1.f, false, "idle");
    state("idle", 1.f, true);
    animator.speed = 2.f;
    animator.play("attack");
    // The clock advances by frame time times speed: 0.25 * 2 = 0.5, and the second frame reaches
    // the length of 1.
    frame(0.25f);
    EXPECT_FLOAT_EQ(animator.stateTime(), 0.5f);
    frame(0.25f);
    EXPECT_EQ(animator.currentStateName(), "idle");
}

TEST_F(AnimatorTest, ACycleOfEmptyStatesDoesNotHangTheFrame) {
    state("a", 0.f, false, "b");
    state("b", 0.f, false, "a");
    test::LogCapture log;
    animator.play("a");
    // States of zero length use up none of the frame's time, so carrying the rest into the next
    // state would go round for ever. The chain within one frame has to be cut off, and the two
    // frames together report it only once.
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(log.count("in one frame"), 1);
}

TEST(AnimatorSceneData, StatesTransitionsEventsAndBehavioursLoadFromJson) {
    journal.clear();
    // This test has no fixture, so the frame count is reset here for the numbers in the journal to
    // be predictable.
    Time::reset();
    // The #2 suffix gives the second AnimatorState a key of its own on the same object. Event
    // bindings name a target object and a registered method, and behaviours names the object whose
    // probe is to be attached.
    auto scene = SceneLoader::build("t", R"({
      "objects": [
        {"name": "ctl", "components": {"AnimTestTarget": {}}},
        {"name": "dragon", "components": {
          "AnimTestStateProbe": {"tag": "monster"},
          "Animator": {"defaultState": "idle"},
          "AnimatorState": {"name": "idle", "length": 1, "loop": true},
          "AnimatorState#2": {"name": "flyDown", "length": 0.5, "next": "idle",
                              "eventTimes": [0.25], "eventNames": ["dragonAtk1"],
                              "onEvent": [{"target": "ctl", "method": "hit"}],
                              "onEnter": [{"target": "ctl", "method": "said"}],
                              "behaviours": ["dragon"]},
          "AnimatorTransition": {"from": "idle", "to": "flyDown", "trigger": "flyDown"}
        }}
      ]})");
    scene->finishBuilding();
    auto* animator = scene->find("dragon")->getComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    auto tick = [&] {
        Time::beginFrame(0.125f);
        scene->tick();
    };
    tick();
    EXPECT_EQ(animator->currentStateName(), "idle");
    animator->setTrigger("flyDown");
    for (int i = 0; i < 6; ++i) tick();
    // Idle starts in frame 1 and flyDown in frame 2 at 0.125, so the event at 0.25 falls in frame
    // 3 and the end at 0.5 in frame 5. Idle's own changes are missing because the probe is
    // attached to flyDown only.
    EXPECT_EQ(journal, (std::vector<std::string>{"monster.enter:flyDown", "target.said:flyDown", "monster.event:dragonAtk1@3",
                                                 "target.hit@3", "monster.exit:flyDown"}));
    EXPECT_EQ(animator->currentStateName(), "idle");
}

TEST(AnimatorSceneData, ABehaviourMustBeAStateBehaviour) {
    // AnimTestTarget is a registered component but does not implement AnimatorStateBehaviour, so
    // the reference resolves to the wrong kind and the build fails instead of dropping it.
    EXPECT_THROW(SceneLoader::build("t", R"({"objects": [{"name": "x", "components": {
                   "AnimTestTarget": {},
                   "AnimatorState": {"name": "idle", "behaviours": ["x:AnimTestTarget"]}}}]})"),
                 SceneLoadError);
}

} // namespace

namespace {

TEST(AnimatorSceneData, MissingPicturesOfStatesAndEffectsAreReportedWhenTheSceneStarts) {
    test::LogCapture log;
    auto scene = SceneLoader::build("t", R"({"objects": [{"name": "x", "components": {
                   "Animator": {},
                   "AnimatorState": {"name": "idle", "sprites": ["nope/idle0"], "spriteTimes": [0]},
                   "ParticleSystem": {"sprite": "nope/spark", "playOnAwake": false}}}]})");
    // Building alone reports nothing; the pictures are checked in finishBuilding(). With
    // playOnAwake off and no frame run, the reports cannot come from anything being played.
    EXPECT_TRUE(log.lines().empty());
    scene->finishBuilding();
    EXPECT_EQ(log.count("'nope/idle0'"), 1);
    EXPECT_EQ(log.count("'nope/spark'"), 1);
}

} // namespace
