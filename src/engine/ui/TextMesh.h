#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/TextLayout.h"

namespace orvo {

// Text placed in the world at its object, drawn with the world's sprites by sortingOrder.
// The anchor says which point of the text block sits on the object.
class TextMesh : public Component {
public:
    std::string text;
    Color color;
    int fontSize = 32;  // world units at camera zoom 1
    bool bold = false;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 1.f;
    bool richText = true;
    int sortingOrder = 0;

    void describe(Fields& f) override;
    std::vector<TextRun> runs() const;
};

} // namespace orvo
