#pragma once
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace orvo {

// Text in its rectangle, with rich-text colour markup. Texts do not catch the pointer unless
// raycastTarget is set, so labels and logs never hide what lies under them.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 32;  // reference pixels
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.f;
    bool richText = true;

    // Runtime: byte offset in the shown text where a text field draws its caret, -1 for none.
    int caretIndex = -1;

    void describe(Fields& f) override;
    std::vector<TextRun> runs() const;
};

} // namespace orvo
