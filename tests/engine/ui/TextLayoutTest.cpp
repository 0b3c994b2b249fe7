/*
 * Lays out short texts with a made-up measure and checks where lines break, where they stand in
 * the box and how coloured runs are kept apart. The fixed sizes let each expected number be worked
 * out by hand, without a font. Simple cases go through layout(), which wraps one run in options;
 * tests of several runs, line spacing or unbroken words call layoutText themselves.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"

using namespace orvo;

namespace {

// Every character 10 units wide, lines 20 units tall.
TextMeasure fixedMeasure() {
    TextMeasure m;
    m.width = [](std::string_view s, bool) {
        float n = 0.f;
        // UTF-8 continuation bytes, 10xxxxxx, add nothing, so a character of three bytes is 10
        // wide like a letter.
        for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0.f : 10.f;
        return n;
    };
    m.lineHeight = 20.f;
    return m;
}

// Joins the segments of each line, dropping colours and positions. A line without text gives an
// empty string, so blank lines still count.
std::vector<std::string> lineTexts(const TextLayoutResult& r) {
    std::vector<std::string> out;
    for (const TextLine& l : r.lines) {
        std::string s;
        for (const TextSegment& seg : l.segments) s += seg.text;
        out.push_back(s);
    }
    return out;
}

TextLayoutResult layout(const std::string& text, float width, TextAnchor anchor = TextAnchor::UpperLeft,
                        bool wrap = true, float height = 100.f) {
    TextLayoutOptions o;
    o.boxWidth = width;
    o.boxHeight = height;
    o.alignment = anchor;
    o.wrap = wrap;
    return layoutText({TextRun{text, {}}}, o, fixedMeasure());
}

struct WrapCase {
    const char* text;
    float width;
    std::vector<std::string> lines;
};

TEST(TextLayout, WrapsGreedilyAtSpacesAndBreaksOverlongWords) {
    // At 70 the seven characters of "cause 8" just fit, and "dmg" would make it 110. In the last
    // case three characters of three bytes meet a width for two, so the break must fall between
    // characters, not bytes.
    const WrapCase cases[] = {
        {"cause 8 dmg", 200.f, {"cause 8 dmg"}},
        {"cause 8 dmg", 70.f, {"cause 8", "dmg"}},
        {"cause 8 dmg", 110.f, {"cause 8 dmg"}},  // exactly fits
        {"ab cd", 40.f, {"ab", "cd"}},            // the space at the break is dropped
        {"abcdefgh", 30.f, {"abc", "def", "gh"}},
        {"one\ntwo", 500.f, {"one", "two"}},
        {"a\n\nb", 500.f, {"a", "", "b"}},
        {"  indent", 500.f, {"  indent"}},
        {"\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xb8\x96", 20.f, {"\xe4\xbd\xa0\xe5\xa5\xbd", "\xe4\xb8\x96"}},
    };
    for (const WrapCase& c : cases) EXPECT_EQ(lineTexts(layout(c.text, c.width)), c.lines) << c.text << " @" << c.width;
}

TEST(TextLayout, KeepsOverlongWordsWholeWhenAskedToWrapAtSpacesOnly) {
    TextLayoutOptions o;
    // "ENERGY" is 60 wide and sticks out of the box instead of being split; "full bar" would be 80
    // and breaks at its space.
    o.boxWidth = 50.f;
    o.breakWords = false;
    const TextLayoutResult r = layoutText({TextRun{"ENERGY full bar", {}}}, o, fixedMeasure());
    EXPECT_EQ(lineTexts(r), (std::vector<std::string>{"ENERGY", "full", "bar"}));
}

TEST(TextLayout, WithoutWrappingOnlyLineBreaksSplit) {
    // The first line is 160 wide in a box of 30 and still stays in one piece.
    EXPECT_EQ(lineTexts(layout("a long line here\nnext", 30.f, TextAnchor::UpperLeft, false)),
              (std::vector<std::string>{"a long line here", "next"}));
}

TEST(TextLayout, AlignsLinesAndTheBlock) {
    struct Case {
        TextAnchor anchor;
        float x, top;
    };
    // "abcd" is 40 wide and 20 tall in a 100 x 100 box.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0.f, 0.f},     {TextAnchor::UpperCenter, 30.f, 0.f},
        {TextAnchor::UpperRight, 60.f, 0.f},   {TextAnchor::MiddleCenter, 30.f, 40.f},
        {TextAnchor::LowerRight, 60.f, 80.f},  {TextAnchor::LowerLeft, 0.f, 80.f},
    };
    for (const Case& c : cases) {
        const auto r = layout("abcd", 100.f, c.anchor);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_FLOAT_EQ(r.lines[0].segments[0].x, c.x) << static_cast<int>(c.anchor);
        EXPECT_FLOAT_EQ(r.lines[0].top, c.top) << static_cast<int>(c.anchor);
    }
}

TEST(TextLayout, KeepsColourRunsApartOnALineAndSpacesLines) {
    TextLayoutOptions o;
    // ">HP -5" is exactly 60 wide, so the break falls inside the red run, and the line holds a
    // segment from each run.
    o.boxWidth = 60.f;
    o.boxHeight = 200.f;
    o.lineSpacing = 1.5f;
    const Color red = Color::rgba(255, 0, 0);
    const auto r = layoutText({{">", {}}, {"HP -5 now", red}}, o, fixedMeasure());
    ASSERT_EQ(lineTexts(r), (std::vector<std::string>{">HP -5", "now"}));
    ASSERT_EQ(r.lines[0].segments.size(), 2u);
    EXPECT_EQ(r.lines[0].segments[0].text, ">");
    EXPECT_EQ(r.lines[0].segments[1].text, "HP -5");
    EXPECT_EQ(r.lines[0].segments[1].color, red);
    // The red segment starts where the 10 units of ">" end.
    EXPECT_FLOAT_EQ(r.lines[0].segments[1].x, 10.f);
    EXPECT_EQ(r.lines[0].segments[1].sourceStart, 1u);
    // Spacing moves the next line down by 20 * 1.5 = 30, but the last line adds only its own 20 to
    // the height: 30 + 20 = 50.
    EXPECT_FLOAT_EQ(r.lines[1].top, 30.f);
    EXPECT_FLOAT_EQ(r.height, 50.f);
}

} // namespace
