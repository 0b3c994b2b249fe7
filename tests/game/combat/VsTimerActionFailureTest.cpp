// A timer action that throws stops at its owner's hook boundary, and the timer is left as if the
// action had returned.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/combat/VsTimer.h"

using namespace orvo;

namespace {

// Polls its timer every frame with an action that throws, as a repeat or as a count-down from 3.
class TimedOwner : public Component {
public:
    explicit TimedOwner(bool countDown) : countDown_(countDown) {}
    VsTimer timer{0.1f};

protected:
    void update() override {
        auto broken = [] { throw std::runtime_error("action broke"); };
        if (countDown_) timer.limitLoopToZero_descrease(3, false, broken);
        else timer.ifTimerOkDoLoop(broken);
    }

private:
    bool countDown_;
};

class Bystander : public Component {
public:
    int updates = 0;

protected:
    void update() override { ++updates; }
};

TEST(VsTimerActionFailure, TheOwnerIsDisabledTheTimerLeftAsAfterARunAndTheSceneGoesOn) {
    for (bool countDown : {false, true}) {
        SCOPED_TRACE(countDown ? "count-down" : "repeat");
        Time::reset();
        std::vector<std::string> errors;
        auto previous = Debug::setSink([&](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors.emplace_back(line);
        });
        Scene scene("battle");
        auto& owner = scene.createObject("field").addComponent<TimedOwner>(countDown);
        auto& bystander = scene.createObject("hud").addComponent<Bystander>();
        for (int i = 0; i < 4; ++i) {
            Time::beginFrame(0.1f);
            scene.tick();
        }
        Debug::setSink(previous);

        EXPECT_FALSE(owner.enabled());
        EXPECT_FLOAT_EQ(owner.timer.timer, 0.f) << "restarted as after a run";
        EXPECT_EQ(owner.timer.nowLimitLoopValue, countDown ? 2 : 0) << "a failed count-down step still counts";
        EXPECT_EQ(bystander.updates, 4);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("object 'field'"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("action broke"), std::string::npos) << errors[0];
    }
    Time::reset();
}

} // namespace
