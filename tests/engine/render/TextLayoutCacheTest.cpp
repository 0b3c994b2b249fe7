/*
 * Checks that text layouts are reused while their inputs stay the same, kept apart when an input
 * differs, and dropped after going unused. A fake measure with fixed widths counts its calls,
 * which shows whether the cache answered from memory or laid the text out again. Time passes for
 * the cache only through nextFrame, so the tests advance it by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/TextLayoutCache.h"

using namespace orvo;

namespace {

// Ten units a byte, counting how often the font is asked.
struct CountingMeasure {
    int calls = 0;
    TextMeasure measure;
    CountingMeasure() {
        // The function holds a pointer to this object, so a CountingMeasure must stay where it was
        // built; a copy would go on counting into the original.
        measure.width = [this](std::string_view s, bool) {
            ++calls;
            return 10.f * static_cast<float>(s.size());
        };
        measure.lineHeight = 20.f;
    }
};

TextLayoutOptions box(float width) {
    TextLayoutOptions o;
    o.boxWidth = width;
    o.boxHeight = 100.f;
    return o;
}

TEST(TextLayoutCache, SameTextIsMeasuredOnceAndLaysOutAsFresh) {
    TextLayoutCache cache;
    CountingMeasure m;
    // Twelve bytes need 120 units against a box of 80, so wrapping takes part in the comparison.
    const std::vector<TextRun> runs = {{"cause 14 dmg", Color::rgba(255, 255, 255), false}};
    const TextLayoutResult& first = cache.layout(runs, box(80.f), 24, 1.f, m.measure);
    // Taken before layoutText runs, since that call counts on the same measure. A count above zero
    // shows that the zero expected at the end means reuse.
    const int measured = m.calls;
    ASSERT_GT(measured, 0);
    const TextLayoutResult fresh = layoutText(runs, box(80.f), m.measure);
    ASSERT_EQ(first.lines.size(), fresh.lines.size());
    for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
        ASSERT_EQ(first.lines[i].segments.size(), fresh.lines[i].segments.size());
        EXPECT_EQ(first.lines[i].segments[0].text, fresh.lines[i].segments[0].text);
        EXPECT_EQ(first.lines[i].top, fresh.lines[i].top);
    }
    m.calls = 0;
    for (int frame = 0; frame < 3; ++frame) {
        cache.nextFrame();
        cache.layout(runs, box(80.f), 24, 1.f, m.measure);
    }
    EXPECT_EQ(m.calls, 0);
}

TEST(TextLayoutCache, AnythingTheLayoutDependsOnGivesItsOwnLayout) {
    TextLayoutCache cache;
    CountingMeasure m;
    const Color red = Color::rgba(255, 0, 0), white = Color::rgba(255, 255, 255);
    const std::vector<TextRun> base = {{"ab", red, false}, {"c", white, false}};
    const TextLayoutResult& a = cache.layout(base, box(300.f), 24, 1.f, m.measure);
    EXPECT_EQ(a.lines[0].segments[0].text, "ab");

    // The same bytes split elsewhere between colours.
    const TextLayoutResult& split = cache.layout({{"a", red, false}, {"bc", white, false}}, box(300.f), 24, 1.f, m.measure);
    EXPECT_EQ(split.lines[0].segments[0].text, "a");
    // Another colour, box, size or scale.
    EXPECT_EQ(cache.layout({{"ab", white, false}, {"c", white, false}}, box(300.f), 24, 1.f, m.measure)
                  .lines[0].segments.size(),
              1u);
    // Three bytes take 30 units, which is more than 25, hence the second line.
    EXPECT_EQ(cache.layout(base, box(25.f), 24, 1.f, m.measure).lines.size(), 2u);
    const int before = m.calls;
    cache.layout(base, box(300.f), 25, 1.f, m.measure);
    cache.layout(base, box(300.f), 24, 2.f, m.measure);
    EXPECT_GT(m.calls, before);
    // Four layouts above plus the one for size 25 and the one for scale 2. The fake widths ignore
    // size and scale, so those two must be told apart by the cache's key, not by their result.
    EXPECT_EQ(cache.size(), 6u);
}

TEST(TextLayoutCache, LayoutsNotUsedForAWhileAreLetGo) {
    TextLayoutCache cache;
    CountingMeasure m;
    cache.layout({{"kept", Color{}, false}}, box(300.f), 24, 1.f, m.measure);
    cache.layout({{"dropped", Color{}, false}}, box(300.f), 24, 1.f, m.measure);
    // Asking again after each nextFrame keeps the first text in use, while the other goes 200
    // frames without a request, longer than the cache holds on to it.
    for (int frame = 0; frame < 200; ++frame) {
        cache.nextFrame();
        cache.layout({{"kept", Color{}, false}}, box(300.f), 24, 1.f, m.measure);
    }
    EXPECT_EQ(cache.size(), 1u);
}

} // namespace
