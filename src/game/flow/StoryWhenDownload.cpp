/*
 * Ties a story page's two strings to their field names.
 */
#include "game/flow/StoryWhenDownload.h"

#include "engine/scene/Fields.h"

namespace orvo {

void StoryWhenDownload::describe(Fields& f) {
    f.field("backImg", backImg);
    f.field("contents", contents);
}

} // namespace orvo
