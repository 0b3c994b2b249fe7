#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"

namespace orvo {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
const std::vector<std::string>& textAnchorNames();

// How wide a piece of text is at the layout's font size, and how tall a line is.
struct TextMeasure {
    std::function<float(std::string_view text, bool bold)> width;
    float lineHeight = 0.f;
};

struct TextSegment {
    std::string text;
    Color color;
    bool bold = false;
    float x = 0.f;  // from the box's left edge
    float width = 0.f;
    std::size_t sourceStart = 0;  // offset of text in the runs joined together
};
struct TextLine {
    std::vector<TextSegment> segments;
    float top = 0.f;  // from the box's top edge, downwards
    float width = 0.f;
};
struct TextLayoutResult {
    std::vector<TextLine> lines;
    float lineHeight = 0.f;
    float height = 0.f;
};

struct TextLayoutOptions {
    float boxWidth = 0.f;
    float boxHeight = 0.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;          // break lines at spaces (or inside a word too long for a line)
    float lineSpacing = 1.f;   // multiple of the line height between line tops
    bool breakWords = true;    // a word wider than the box is broken between characters, else it overflows
};

// Places the runs in a box: greedy wrapping at spaces, explicit line breaks, alignment of each
// line and of the whole block. Spaces at a wrapped line's end are dropped.
TextLayoutResult layoutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                            const TextMeasure& measure);

} // namespace orvo
