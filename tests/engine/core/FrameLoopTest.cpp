// The engine systems around the scene's hooks: a change to the list made while a frame runs its
// systems counts from the next frame, and the list a frame runs from is never one a system is
// changing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"

using namespace orvo;

namespace {

// FrameLoop keeps its systems beyond a single test, and the lambdas added here refer to the
// fixture and to locals of the test. TearDown therefore removes every name the tests use,
// including names a given test did not add.
class FrameLoopSystems : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* name : {"test.first", "test.second", "test.after"}) FrameLoop::removeSystem(name);
    }
    // Clearing first makes the result the order of exactly one frame.
    std::vector<std::string> frame() {
        ran.clear();
        FrameLoop::step(0.016f);
        return ran;
    }
    std::vector<std::string> ran;
};

} // namespace

TEST_F(FrameLoopSystems, ChangesMadeWhileSystemsRunTakeEffectOnTheNextFrame) {
    int frames = 0;
    FrameLoop::addSystemAfterScene("test.after", [&] { ran.push_back("after"); });
    FrameLoop::addSystemBeforeScene("test.first", [&] {
        ran.push_back("first");
        ++frames;
        // Added during frame 2, "second" first shows up in frame 3. Removed during frame 3, it
        // still runs in that frame, after "first", and is gone in frame 4.
        if (frames == 2) FrameLoop::addSystemBeforeScene("test.second", [&] { ran.push_back("second"); });
        if (frames == 3) FrameLoop::removeSystem("test.second");
        // Replaces the very function that is running. Frame 4 still reports "first", and from
        // frame 5 the new function runs alone, since adding under a name in use replaces the
        // entry.
        if (frames == 4)
            FrameLoop::addSystemBeforeScene("test.first", [&] { ran.push_back("first again"); });
    });
    using Frame = std::vector<std::string>;
    EXPECT_EQ(frame(), (Frame{"first", "after"}));
    EXPECT_EQ(frame(), (Frame{"first", "after"})) << "added in this frame";
    EXPECT_EQ(frame(), (Frame{"first", "second", "after"})) << "removed in this frame";
    EXPECT_EQ(frame(), (Frame{"first", "after"})) << "replaced in this frame";
    EXPECT_EQ(frame(), (Frame{"first again", "after"}));
    EXPECT_EQ(frame(), (Frame{"first again", "after"}));
}

TEST_F(FrameLoopSystems, ASystemRemovedAndAddedAgainBetweenFramesRunsOnceInItsNewPlace) {
    FrameLoop::addSystemBeforeScene("test.first", [&] { ran.push_back("first"); });
    FrameLoop::addSystemBeforeScene("test.second", [&] { ran.push_back("second"); });
    using Frame = std::vector<std::string>;
    EXPECT_EQ(frame(), (Frame{"first", "second"}));
    // Removing gives up the place in the order, so the same name added again goes behind "second".
    // It must also run once, not once for each time it was added.
    FrameLoop::removeSystem("test.first");
    FrameLoop::addSystemBeforeScene("test.first", [&] { ran.push_back("first"); });
    EXPECT_EQ(frame(), (Frame{"second", "first"}));
    FrameLoop::removeSystem("test.second");
    EXPECT_EQ(frame(), (Frame{"first"}));
}
