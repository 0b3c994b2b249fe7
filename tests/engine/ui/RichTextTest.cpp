/*
 * Checks how marked-up text is split into runs that each carry their text, colour and weight. A
 * table of inputs feeds one parameterised test that compares the whole list from parseRichText,
 * and two separate tests cover the base alpha and stripRichText.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace orvo;

namespace {

const Color kWhite{1.f, 1.f, 1.f, 1.f};
const Color kCyanish = Color::rgba(0xca, 0xff, 0xff);
const Color kRed = Color::rgba(0xff, 0x33, 0x33);

struct RichCase {
    const char* name;
    const char* input;
    std::vector<TextRun> expected;
};

class RichTextCases : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextCases, SplitsIntoColouredRuns) {
    const RichCase& c = GetParam();
    // Whole lists are compared, so an extra empty run would fail too: a tag pair with nothing
    // inside has to give no run at all.
    EXPECT_EQ(parseRichText(c.input, kWhite), c.expected) << c.input;
}

// Markup that is not understood stays in the text as typed. After a bad colour the closing tag
// stays as well, because no colour was opened for it to end. The lambda at the end turns each name
// into part of the test name, so names must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    RichText, RichTextCases,
    ::testing::Values(
        RichCase{"plain", "cause 8 dmg", {{"cause 8 dmg", kWhite}}},
        RichCase{"logLine", "><color=#caffff>cause 8 dmg</color>", {{">", kWhite}, {"cause 8 dmg", kCyanish}}},
        RichCase{"upperCaseHex", "<color=#FF3333>HP -5</color> left", {{"HP -5", kRed}, {" left", kWhite}}},
        RichCase{"withAlpha", "<color=#ff000080>x</color>", {{"x", Color::rgba(255, 0, 0, 128)}}},
        RichCase{"nested",
                 "a<color=#ff3333>b<color=#caffff>c</color>d</color>e",
                 {{"a", kWhite}, {"b", kRed}, {"c", kCyanish}, {"d", kRed}, {"e", kWhite}}},
        RichCase{"named", "<color=yellow>gold</color>", {{"gold", Color::rgba(255, 255, 0)}}},
        RichCase{"quotedValue", "<color=\"#ff3333\">q</color>", {{"q", kRed}}},
        RichCase{"unknownTagKept", "<i>x</i> <size=3>y", {{"<i>x</i> <size=3>y", kWhite}}},
        RichCase{"badColourKept", "<color=#12345>z</color>", {{"<color=#12345>z</color>", kWhite}}},
        RichCase{"strayCloseKept", "a</color>b", {{"a</color>b", kWhite}}},
        RichCase{"openRunsToEnd", "<color=#ff3333>to the end", {{"to the end", kRed}}},
        RichCase{"lonelyBracket", "a < b > c", {{"a < b > c", kWhite}}},
        RichCase{"emptyTagContent", "<color=#ff3333></color>", {}},
        RichCase{"bold", "x<b>y</b>", {{"x", kWhite}, {"y", kWhite, true}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RichText, TagColourKeepsTheBaseAlpha) {
    const auto runs = parseRichText("<color=#ff3333>fading</color>", {1.f, 1.f, 1.f, 0.5f});
    ASSERT_EQ(runs.size(), 1u);
    // Six hex digits carry no alpha, so the 0.5 of the base colour stays. Green is 0x33, and 51 /
    // 255 is 0.2.
    EXPECT_FLOAT_EQ(runs[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(runs[0].color.r, 1.f);
    EXPECT_NEAR(runs[0].color.g, 0.2f, 1e-6f);
}

TEST(RichText, StrippingLeavesWhatIsShown) {
    EXPECT_EQ(stripRichText(">><color=#00db00>HP +12</color> <x>"), ">>HP +12 <x>");
}

} // namespace
