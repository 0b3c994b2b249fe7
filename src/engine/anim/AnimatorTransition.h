#pragma once
#include <string>

#include "engine/core/Component.h"

namespace orvo {

// A way from one Animator state to another, a record beside the Animator ("AnimatorTransition",
// "AnimatorTransition#2", ...). It is taken when all of its conditions hold:
//   "trigger"   the trigger is set (taking the transition uses it up)
//   "boolean", "whenTrue"   the named boolean has this value (whenTrue defaults to true)
// "from" names the state it leaves; empty means any state (but never into the state it is in).
// A transition without a trigger or a boolean is never taken. The first that holds wins, one per frame.
class AnimatorTransition : public Component {
public:
    void describe(Fields& f) override;

    std::string from;
    std::string to;
    std::string trigger;
    std::string boolean;
    bool whenTrue = true;
};

} // namespace orvo
