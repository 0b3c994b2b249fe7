/*
 * Checks that one scenery is active at a time. The first step has to undo a wrong starting state
 * and leave the city, then each static switch call must show its own scenery and hide the other
 * two.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleStageFixture.h"
#include "game/battle/ChangeBack.h"

namespace orvo::testing {
namespace {

class Sceneries : public BattleStage {
protected:
    std::vector<bool> shown() const {
        return {object("world/scenery/city").activeSelf(), object("world/scenery/fire").activeSelf(),
                object("world/scenery/ice").activeSelf()};
    }
};

TEST_F(Sceneries, TheCityShowsFirstAndEachSwitchShowsOnlyItsOwn) {
    load(false);
    // Set before the first step, so the step itself must put the city back.
    object("world/scenery/ice").setActive(true);
    object("world/scenery/city").setActive(false);
    step();
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    const struct {
        void (*start)();
        std::vector<bool> shown;
    } cases[] = {{&ChangeBack::startFireBackground, {false, true, false}},
                 {&ChangeBack::startIceBackground, {false, false, true}},
                 {&ChangeBack::startCityBackground, {true, false, false}},
                 {&ChangeBack::startIceBackground, {false, false, true}}};
    for (const auto& c : cases) {
        // No step follows, so the switch must take effect within the call.
        c.start();
        EXPECT_EQ(shown(), c.shown);
    }
}

} // namespace
} // namespace orvo::testing
