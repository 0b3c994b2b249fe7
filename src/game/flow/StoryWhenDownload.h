#pragma once
#include <string>

#include "engine/core/Component.h"

namespace orvo {

// One story page: a background picture and its text. The story panel lists its pages by object.
class StoryWhenDownload : public Component {
public:
    // Picture resource name.
    std::string backImg;
    std::string contents;

    void describe(Fields& f) override;
};

} // namespace orvo
