// What the window decides from the system's own words: whether an OpenGL renderer string names a
// rasteriser on the processor (then the software renderer draws), and the process's start time in
// /proc/<pid>/stat (for "first frame drawn after N ms").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/sdl/ProcessAge.h"
#include "engine/platform/sdl/RendererVerdict.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "support/TestSupport.h"

using namespace orvo;

namespace {

TEST(RendererChoice, OnlyRasterisersOnTheProcessorAreNamedSo) {
    // Naming LLVM is not enough: the AMD string holds "LLVM 15.0.6" and still expects false, while
    // llvmpipe expects true in lower and in upper case. An empty string names no rasteriser.
    const struct {
        const char* glRenderer;
        bool onProcessor;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0)", false},  // LLVM compiles its shaders only
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isProcessorRasteriser(c.glRenderer), c.onProcessor) << c.glRenderer;
}

// 20 fields after the command's name take the line to field 22, the start time.
std::string statLine(const std::string& name, const std::string& start) {
    // The id, name and state are fields 1 to 3, so the loop fills 4 to 21. Each filler is its own
    // field number: a reader one field short would return 21 instead of the start time.
    std::string line = "4242 (" + name + ") S";
    for (int field = 4; field <= 21; ++field) line += " " + std::to_string(field);
    return line + " " + start + " 9990 77 18446744073709551615";
}

TEST(RendererChoice, TheProcessStartIsReadFromField22AndABadLineSaysWhere) {
    // A name may itself hold ')', so "a (b) c) d" reads correctly only when fields are counted
    // from the last one. "4242 (orvo) S 1 2 3" has six fields, hence field 7 as the first one
    // absent.
    const struct {
        std::string line;
        long long ticks;  // -1: refused
        const char* problem;
    } cases[] = {
        {statLine("orvo", "123456"), 123456, ""},
        {statLine("a (b) c) d", "77"), 77, ""},  // a name with spaces and parentheses
        {"4242 (orvo) S 1 2 3", -1, "the line ends before field 22 (at field 7)"},
        {statLine("orvo", "12x"), -1, "field 22 (the start time) is '12x', not a count of clock ticks"},
        {"4242 orvo S 1 2", -1, "no ')' after the command's name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::int64_t ticks = -1;
        std::string problem;
        const bool read = processStartTicks(c.line, ticks, problem);
        EXPECT_EQ(read, c.ticks >= 0);
        // The ticks are compared only after a successful read. The message is compared either way
        // and must be empty after a good line.
        if (read) {
            EXPECT_EQ(ticks, c.ticks);
        }
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(RendererChoice, ThisProcessIsOlderThanNothingAndYoungerThanADay) {
    const std::int64_t age = processAgeMs();
    EXPECT_GE(age, 0);
    EXPECT_LT(age, 24 * 3600 * 1000);
}

TEST(RendererChoice, ARememberedRasteriserCountsForItsDisplayForADay) {
    const struct {
        const char* name;
        const char* note;  // nullptr: no note
        std::chrono::hours age;
        const char* display;
        const char* remembered;
        const char* problem;
    } cases[] = {
        {"this display", "orvo-renderer 1\nx11 :0\nllvmpipe (LLVM 15.0.6)\n", std::chrono::hours(1), "x11 :0",
         "llvmpipe (LLVM 15.0.6)", ""},
        {"another display", "orvo-renderer 1\nx11 :0\nllvmpipe\n", std::chrono::hours(1), "x11 :1", "", ""},
        {"older than a day", "orvo-renderer 1\nx11 :0\nllvmpipe\n", std::chrono::hours(25), "x11 :0", "", ""},
        {"no note", nullptr, std::chrono::hours(0), "x11 :0", "", ""},
        {"another file", "junk\n", std::chrono::hours(0), "x11 :0", "", "line 1: not 'orvo-renderer 1'"},
        {"cut short", "orvo-renderer 1\nx11 :0\n", std::chrono::hours(0), "x11 :0", "", "line 3: no renderer named"},
        {"no renderer", "orvo-renderer 1\nx11 :0\n\n", std::chrono::hours(0), "x11 :0", "", "line 3: no renderer named"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a folder of its own, so a null note leaves no file at all; that means
        // nothing remembered, not a problem.
        test::TempFolder dir;
        const RendererVerdict verdict(dir / "renderer");
        if (c.note) {
            std::ofstream(verdict.file()) << c.note;
            // The note's age comes from the file's modification time, so it is set back only after
            // the writing stream, a temporary, has closed. At 25 hours even the right display gets
            // no answer.
            std::filesystem::last_write_time(verdict.file(), std::filesystem::file_time_type::clock::now() - c.age);
        }
        std::string problem;
        EXPECT_EQ(verdict.rememberedRasteriser(c.display, problem), c.remembered);
        if (*c.problem) {
            // Searching back from position 0 can match only at the start: the message must begin
            // with the file's path and the expected words, and may go on after them.
            EXPECT_EQ(problem.rfind(verdict.file().string() + ": " + c.problem, 0), 0u) << problem;
        } else {
            EXPECT_EQ(problem, "");
        }
    }
}

TEST(RendererChoice, ARememberedRasteriserIsReadBackAndForgotten) {
    test::TempFolder dir;
    // Nothing here creates the cache folder, so remember() has to succeed although the note's
    // parent was not made beforehand.
    const RendererVerdict verdict(dir / "cache" / "renderer");
    ASSERT_TRUE(verdict.remember("x11 :57", "llvmpipe (LLVM 15.0.6, 256 bits)"));
    std::string problem;
    EXPECT_EQ(verdict.rememberedRasteriser("x11 :57", problem), "llvmpipe (LLVM 15.0.6, 256 bits)") << problem;
    verdict.forget();
    // After forget() the answer is that of a missing note: an empty name and no problem.
    EXPECT_EQ(verdict.rememberedRasteriser("x11 :57", problem), "");
    EXPECT_EQ(problem, "");
}

} // namespace
