// A picture's size comes from its header, agrees with what the rasteriser makes of the file, and
// a header that gives no size the game can draw is refused with the file named.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/resources/Picture.h"
#include "engine/resources/ResourceTestSupport.h"

using namespace orvo;
using orvo::test::LogCapture;
using orvo::test::ResourceFolder;

namespace {

// The prolog takes 21 bytes and the comment 22, so the root element starts at byte 43. One of the
// refused cases expects that number in its message, so changing the text before the root means
// changing it there too.
std::string svgWith(const std::string& attributes) {
    return R"(<?xml version="1.0"?><!-- drawn by hand --><svg xmlns="http://www.w3.org/2000/svg" )" + attributes +
           R"(><rect x="1" y="1" width="8" height="8" fill="#ff0000"/></svg>)";
}

struct HeaderCase {
    // The label becomes the test's name, so it has to be unique within the suite and use only
    // letters, digits and underscores.
    const char* label;
    std::string attributes;
    int width, height;
};

class SvgHeader : public ::testing::TestWithParam<HeaderCase> {
protected:
    ResourceFolder folder;
};

// Two Picture objects read the same file: the first is asked only for its size, the second only
// for its pixels. A header reading that disagrees with the rasteriser therefore shows up as a
// difference from the same expected numbers.
TEST_P(SvgHeader, GivesTheSizeTheRasteriserMakes) {
    const HeaderCase& c = GetParam();
    Picture header("p", folder.write("p.svg", svgWith(c.attributes)));
    EXPECT_EQ(header.width(), c.width);
    EXPECT_EQ(header.height(), c.height);
    Picture decoded("p", folder / "p.svg");
    SDL_Surface* s = decoded.surface();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, c.width);
    EXPECT_EQ(s->h, c.height);
}

// Fractions go up to the next whole pixel, so 10.5 gives 11 and 7.2 gives 8. An inch is 96 pixels,
// and 72pt and 2.54cm are both one inch. In a view box the size is the third and fourth number, so
// "5,5,120,60" is 120 wide, not 125. A missing side is taken from the view box as it stands: width
// 50 with a box of 100 x 80 gives height 80, not a scaled 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgHeader,
    ::testing::Values(HeaderCase{"pixels", R"(width="64" height="32")", 64, 32},
                      HeaderCase{"px_unit_and_view_box", R"(width="40px" height="20px" viewBox="0 0 400 200")", 40, 20},
                      HeaderCase{"fractions_round_up", R"(width="10.5" height="7.2")", 11, 8},
                      HeaderCase{"inches", R"(width="1in" height="0.5in")", 96, 48},
                      HeaderCase{"points_and_centimetres", R"(width="72pt" height="2.54cm")", 96, 96},
                      HeaderCase{"view_box_only", R"(viewBox="0 0 300 150")", 300, 150},
                      HeaderCase{"view_box_with_commas", R"(viewBox="5,5,120,60")", 120, 60},
                      HeaderCase{"width_from_attribute_height_from_view_box", R"(width="50" viewBox="0 0 100 80")", 50, 80},
                      HeaderCase{"single_quotes_and_newlines", "\n  width='24'\n  height='12'", 24, 12}),
    [](const ::testing::TestParamInfo<HeaderCase>& c) { return std::string(c.param.label); });

struct RefusedCase {
    const char* label;
    std::string bytes;
    // Only a part of the logged line, so a row can leave out the byte position.
    const char* message;
};

class RefusedSvgHeader : public ::testing::TestWithParam<RefusedCase> {
protected:
    ResourceFolder folder;
};

TEST_P(RefusedSvgHeader, HasNoSizeAndOneLineNamesTheFile) {
    const std::filesystem::path file = folder.write("bad.svg", GetParam().bytes);
    // Has to exist before the Picture, so that a line logged during construction is caught too.
    LogCapture log;
    Picture p("bad", file);
    EXPECT_EQ(p.width(), 0);
    EXPECT_EQ(p.height(), 0);
    EXPECT_EQ(p.surface(), nullptr);
    EXPECT_EQ(p.surfaceAt(32, 32), nullptr);
    std::string problem;
    // Here the reason is handed back in problem, and the count of log lines below shows that this
    // call adds none to the log.
    EXPECT_EQ(p.rasterised(32, 32, problem), nullptr);
    EXPECT_NE(problem.find(file.string()), std::string::npos) << problem;
    // Five questions were put to the same broken picture, yet it is reported once.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(GetParam().message), std::string::npos) << log.lines()[0];
}

// Percentages give no size without a view box to relate them to, and zero or negative sides count
// as missing. An infinite width is a number, so it is refused by the size limit instead. Text
// ahead of the root is reported at byte 0, where it starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedSvgHeader,
    ::testing::Values(
        RefusedCase{"no_size_at_all", svgWith(""), "at byte 43: an SVG needs a width and a height or a view box"},
        RefusedCase{"percentages_without_view_box", svgWith(R"(width="100%" height="100%")"), "needs a width and a height"},
        RefusedCase{"zero_and_negative", svgWith(R"(width="0" height="-5")"), "needs a width and a height"},
        RefusedCase{"view_box_of_zero_height", svgWith(R"(viewBox="0 0 10 0")"), "needs a width and a height"},
        RefusedCase{"infinite", svgWith(R"(width="inf" height="10")"), "at most 8192 a side"},
        RefusedCase{"text_before_the_root", "hello <svg width=\"4\" height=\"4\"></svg>", "at byte 0: not an SVG picture"}),
    [](const ::testing::TestParamInfo<RefusedCase>& c) { return std::string(c.param.label); });

TEST(PictureRasterised, IsMadeAtTheAskedSizeKeepingTheAspectAndBelongsToTheCaller) {
    ResourceFolder folder;
    Picture p("wide", folder.write("wide.svg", test::squareSvg(40, 20)));
    ASSERT_EQ(p.width(), 40);
    std::string problem;
    // The picture is 40 x 20 and is scaled by the smaller of the two ratios. For 400 x 400 these
    // are 10 and 20, giving 400 x 200; for 100 x 200 they are 2.5 and 10, giving 100 x 50. The
    // asked size is a limit, not the size of the surface.
    for (auto [w, h, wantW, wantH] : {std::tuple{400, 200, 400, 200}, std::tuple{400, 400, 400, 200},
                                      std::tuple{100, 200, 100, 50}}) {
        SDL_Surface* s = p.rasterised(w, h, problem);
        ASSERT_NE(s, nullptr) << problem;
        EXPECT_EQ(s->w, wantW);
        EXPECT_EQ(s->h, wantH);
        EXPECT_EQ(s->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32));
        // The middle pixel, found through the pitch because rows may be padded; bytes 0 and 3 are
        // red and alpha in RGBA32.
        const Uint8* px = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
        EXPECT_EQ(px[0], 255);
        EXPECT_EQ(px[3], 255);
        // The first surface is still held here, so a different address proves a separate surface,
        // and both have to be freed.
        SDL_Surface* again = p.rasterised(w, h, problem);
        EXPECT_NE(again, s) << "every call makes a surface of its own";
        SDL_FreeSurface(again);
        SDL_FreeSurface(s);
    }
    // A side of zero and a side above the 8192 limit both give null.
    EXPECT_EQ(p.rasterised(0, 10, problem), nullptr);
    EXPECT_EQ(p.rasterised(9000, 10, problem), nullptr);
}

} // namespace
