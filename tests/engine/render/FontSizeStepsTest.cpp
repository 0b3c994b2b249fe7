#include <gtest/gtest.h>

#include "engine/render/FontSizeSteps.h"

using namespace orvo;

namespace {

TEST(FontSizeSteps, AGrowingTextUsesAFewSizesAtOrAboveItsOwnThenItsOwnOnceItHolds) {
    FontSizeSteps steps;
    int word = 0, label = 0;
    EXPECT_EQ(steps.size(&word, 40), 40);  // new on screen: its own size
    std::vector<int> used;
    for (int px = 41; px <= 90; ++px) {
        steps.nextFrame();
        const int got = steps.size(&word, px);
        EXPECT_GE(got, px);
        EXPECT_LE(got, px * 11 / 10 + 1);
        EXPECT_EQ(steps.size(&label, 24), 24);  // a text that holds its size is not affected
        if (used.empty() || used.back() != got) used.push_back(got);
    }
    EXPECT_LT(used.size(), 12u);  // about a tenth apart, not one per pixel
    int held = 0;
    for (int frame = 0; frame < 40 && held != 90; ++frame) {
        steps.nextFrame();
        held = steps.size(&word, 90);
    }
    EXPECT_EQ(held, 90);
}

TEST(FontSizeSteps, StepsAreAscendingAndCoverEverySize) {
    int previous = 0;
    for (int px = 1; px < 400; ++px) {
        const int step = fontStep(px);
        EXPECT_GE(step, px);
        EXPECT_GE(step, previous);
        EXPECT_EQ(fontStep(step), step) << px;  // a step is its own step
        previous = step;
    }
}

} // namespace
