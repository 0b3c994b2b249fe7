/*
 * Lists the transition's five settings under the keys they carry in scene data, one entry per
 * member.
 */
#include "engine/anim/AnimatorTransition.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
void AnimatorTransition::describe(Fields& f) {
    f.field("from", from);
    f.field("to", to);
    f.field("trigger", trigger);
    f.field("boolean", boolean);
    f.field("whenTrue", whenTrue);
}

} // namespace orvo
