#include <gtest/gtest.h>

#include <SDL_ttf.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/FontCache.h"

using namespace orvo;

namespace {

// DejaVu Sans Mono lacks Hebrew, the Cyrillic supplement and the Latin digraphs that DejaVu Sans
// has: it stands in for the page's cut-down faces, Sans for the full ones beside the page.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const FontFaces kCutDown{kDejaVu + "DejaVuSansMono.ttf", kDejaVu + "DejaVuSansMono-Bold.ttf"};
const FontFaces kFull{kDejaVu + "DejaVuSans.ttf", kDejaVu + "DejaVuSans-Bold.ttf"};

// Every character of `text` (UTF-8) drawn by a glyph of `font`.
bool hasEveryGlyph(TTF_Font* font, const std::u32string& text) {
    for (char32_t c : text)
        if (!TTF_GlyphIsProvided32(font, c)) return false;
    return true;
}

struct LogCapture {
    std::vector<std::string> errors;
    Debug::Sink previous;
    LogCapture() {
        previous = Debug::setSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    ~LogCapture() { Debug::setSink(previous); }
};

struct FallbackCase {
    const char* name;
    std::string text;
    std::u32string characters;
    bool bold;
    bool fromFallback;
};

class FontFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FontFallback, TextLackingAGlyphIsDrawnWithTheFullFace) {
    const FallbackCase& c = GetParam();
    FontCache fonts(kCutDown, kFull);
    EXPECT_TRUE(fonts.ready(c.text));  // read from a file at once
    TTF_Font* own = fonts.font(c.bold, 20);
    TTF_Font* chosen = fonts.font(c.bold, 20, c.text);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen != own, c.fromFallback);
    EXPECT_TRUE(hasEveryGlyph(chosen, c.characters));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FontFallback,
    ::testing::Values(FallbackCase{"Ascii", "Knight 12", U"Knight 12", false, false},
                      FallbackCase{"LatinAndCyrillicInBoth", "Zoë Жанна", U"Zoë Жанна", false, false},
                      FallbackCase{"Hebrew", "שלום", U"שלום", false, true},
                      FallbackCase{"HebrewBold", "שלום", U"שלום", true, true},
                      FallbackCase{"OneLackingCharacterAmongOthers", "Ana ǅ", U"Ana ǅ", false, true},
                      FallbackCase{"CyrillicSupplement", "ԁ", U"ԁ", true, true}),
    [](const auto& param) { return std::string(param.param.name); });

// The chain the game draws with: its own faces, the full DejaVu, then the CJK face. A face that
// is never read leaves its file unread, which a fallback whose file is missing shows by its log.
struct ChainCase {
    const char* name;
    std::string text;
    std::u32string characters;
    bool bold;
    std::size_t level;  // 0 the own faces, 1 DejaVu Sans, 2 the CJK face
};

class FontFallbackChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(FontFallbackChain, EachFaceIsReadOnlyForCharactersTheOnesBeforeItLack) {
    const ChainCase& c = GetParam();
    LogCapture log;
    // The CJK face is a missing file here: reading it would log, so a text that must not need it
    // proves it was never read.
    const std::string unread = "/nonexistent/orvo-cjk-never-read.ttc";
    if (c.level < 2) {
        FontCache fonts(kCutDown, std::vector<FontFaces>{kFull, {unread, ""}});
        EXPECT_TRUE(fonts.ready(c.text));
        TTF_Font* chosen = fonts.font(c.bold, 20, c.text);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen == fonts.font(c.bold, 20), c.level == 0);
        EXPECT_TRUE(hasEveryGlyph(chosen, c.characters));
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        return;
    }
    FontCache fonts(kCutDown, std::vector<FontFaces>{kFull, {FontCache::cjkPath(), ""}});
    EXPECT_TRUE(fonts.ready(c.text));
    TTF_Font* chosen = fonts.font(c.bold, 20, c.text);
    ASSERT_NE(chosen, nullptr);
    EXPECT_NE(chosen, fonts.font(c.bold, 20));
    EXPECT_TRUE(hasEveryGlyph(chosen, c.characters));
    // The one weight of the CJK face is emboldened for bold text.
    EXPECT_EQ((TTF_GetFontStyle(chosen) & TTF_STYLE_BOLD) != 0, c.bold);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Names, FontFallbackChain,
    ::testing::Values(ChainCase{"Latin", "Zoë Ærwyn", U"Zoë Ærwyn", false, 0},
                      ChainCase{"Cyrillic", "Жанна", U"Жанна", true, 0},
                      ChainCase{"CyrillicSupplementNeedsOnlyDejaVu", "ԁ", U"ԁ", false, 1},
                      ChainCase{"HebrewNeedsOnlyDejaVu", "שלום", U"שלום", true, 1},
                      ChainCase{"Han", "勇者", U"勇者", false, 2},
                      ChainCase{"HanBold", "勇者", U"勇者", true, 2},
                      ChainCase{"Kana", "ゆうしゃ カタナ", U"ゆうしゃ カタナ", false, 2},
                      ChainCase{"Hangul", "용사", U"용사", false, 2},
                      ChainCase{"CyrillicBesideHan", "Ада勇者", U"Ада勇者", false, 2}),
    [](const auto& param) { return std::string(param.param.name); });

#ifndef __EMSCRIPTEN__
// The desktop's own faces and CJK face are files; the page's are fetched from beside it instead.
TEST(FontFallbackFaces, TheGameDrawsAHanNameWithTheCjkFaceAndALatinOneWithItsOwn) {
    FontCache fonts;
    EXPECT_TRUE(fonts.ready("勇者"));
    TTF_Font* han = fonts.font(false, 24, "勇者");
    ASSERT_NE(han, nullptr);
    EXPECT_NE(han, fonts.font(false, 24));
    EXPECT_TRUE(hasEveryGlyph(han, U"勇者"));
    EXPECT_EQ(fonts.font(false, 24, "Zoë Жанна"), fonts.font(false, 24));
}
#endif

TEST(FontFallbackFaces, AMissingCjkFaceIsReportedOnceAndItsCharactersDrawAsBoxes) {
    LogCapture log;
    const std::string missing = "/nonexistent/orvo-cjk-missing.ttc";
    FontCache fonts(kCutDown, std::vector<FontFaces>{kFull, {missing, ""}});
    for (int size : {20, 30, 40})
        for (bool bold : {false, true}) {
            EXPECT_TRUE(fonts.ready("勇者"));
            TTF_Font* chosen = fonts.font(bold, size, "勇者");
            EXPECT_EQ(chosen, fonts.font(bold, size)) << size;
            // With Cyrillic beside the Han the full face, which has it all but the Han, draws.
            TTF_Font* mixed = fonts.font(bold, size, "Ада勇者ԁ");
            ASSERT_NE(mixed, nullptr);
            EXPECT_NE(mixed, fonts.font(bold, size)) << size;
            EXPECT_TRUE(hasEveryGlyph(mixed, U"Адаԁ"));
        }
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find(missing), std::string::npos) << log.errors[0];
}

TEST(FontFallbackFaces, WithoutAFallbackEveryTextKeepsTheOwnFace) {
    FontCache fonts(kCutDown, FontFaces{});
    EXPECT_TRUE(fonts.ready("שלום"));
    EXPECT_EQ(fonts.font(false, 20, "שלום"), fonts.font(false, 20));
}

TEST(FontFallbackFaces, UnreadableOrBrokenFallbackIsReportedByNameAndTheOwnFaceDraws) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvo-font-fallback-test";
    std::filesystem::create_directories(folder);
    const std::string broken = (folder / "Broken.ttf").string();
    std::ofstream(broken) << "not a font at all";
    const std::string missing = (folder / "Missing.ttf").string();

    struct Bad {
        std::string file, said;
    };
    for (const Bad& bad : {Bad{missing, "cannot be read"}, Bad{broken, "is not a font"}}) {
        LogCapture log;
        FontCache fonts(kCutDown, {bad.file, bad.file});
        EXPECT_TRUE(fonts.ready("שלום")) << bad.file;
        EXPECT_EQ(fonts.font(false, 20, "שלום"), fonts.font(false, 20)) << bad.file;
        EXPECT_EQ(fonts.font(false, 30, "שלום"), fonts.font(false, 30)) << bad.file;
        ASSERT_EQ(log.errors.size(), 1u) << bad.file;
        EXPECT_NE(log.errors[0].find(bad.file), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(bad.said), std::string::npos) << log.errors[0];
    }
    std::filesystem::remove_all(folder);
}

TEST(FontFallbackFaces, BrokenUtf8NeitherCrashesNorAsksForTheFallback) {
    LogCapture log;
    FontCache fonts(kCutDown, FontFaces{"/nonexistent/never-read.ttf", "/nonexistent/never-read.ttf"});
    // Cut sequences at the end and a lone continuation byte: the face's replacement glyph covers them.
    for (const std::string& text : {std::string("ab\xC3"), std::string("\xE2\x82"), std::string("\x80x"),
                                   std::string("\xF0\x9F\x98")}) {
        EXPECT_TRUE(fonts.ready(text));
        EXPECT_EQ(fonts.font(false, 20, text), fonts.font(false, 20));
    }
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

} // namespace
