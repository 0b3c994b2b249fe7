#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace orvo {

// A stretch of text drawn in one style.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. Understood: <color=#rrggbb>, <color=#rrggbbaa>, <color=name> and
// </color>, <b> and </b>; tags nest. A tag's colour keeps the base alpha on top of its own, so a
// fading text fades its coloured parts too. Anything else in angle brackets, and a closing tag
// with nothing open, is shown as it stands; a tag left open runs to the end.
std::vector<TextRun> parseRichText(std::string_view text, Color base, bool bold = false);

// The text without any understood tag.
std::string stripRichText(std::string_view text);

// "#rrggbb", "#rrggbbaa" or a colour name; false when the text is none of these.
bool parseColor(std::string_view text, Color& out);

} // namespace orvo
