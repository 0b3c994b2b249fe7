/*
 * Names the fields of a text placed in the world and builds its runs as Text does, but with the
 * plain color field as the base colour.
 */
#include "engine/ui/TextMesh.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {
}

void TextMesh::describe(Fields& f) {
    f.field("text", text);
    f.field("color", color);
    f.field("fontSize", fontSize);
    f.field("bold", bold);
    f.field("anchor", anchor, textAnchorNames());
    f.field("lineSpacing", lineSpacing);
    f.field("richText", richText);
    f.field("sortingOrder", sortingOrder);
}

std::vector<TextRun> TextMesh::runs() const {
    if (richText) return parseRichText(text, color, bold);
    // Without markup, an empty string gives no runs.
    if (text.empty()) return {};
    return {TextRun{text, color, bold}};
}

} // namespace orvo
