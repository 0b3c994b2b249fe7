/*
 * Names a text's fields for Fields and turns its string into styled runs, by parsing the markup or
 * as one run in drawnColor().
 */
#include "engine/ui/Text.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {
}

void Text::describe(Fields& f) {
    f.field("text", text);
    f.field("color", color);
    f.field("fontSize", fontSize);
    f.field("bold", bold);
    f.field("alignment", alignment, textAnchorNames());
    f.field("wrap", wrap);
    f.field("lineSpacing", lineSpacing);
    f.field("richText", richText);
    f.field("raycastTarget", raycastTarget);
}

std::vector<TextRun> Text::runs() const {
    const Color base = drawnColor();
    if (richText) return parseRichText(text, base, bold);
    // Plain empty text gives no runs at all, not one empty run.
    if (text.empty()) return {};
    return {TextRun{text, base, bold}};
}

} // namespace orvo
