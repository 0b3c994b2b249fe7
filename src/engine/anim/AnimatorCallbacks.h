#pragma once
#include <string>

namespace orvo {

class Animator;

// Attached to animator states: told when the animator enters and leaves them. A component that
// implements this can be named in a state's "behaviours" in scene data, or registered in code
// with Animator::addStateBehaviour.
class AnimatorStateBehaviour {
public:
    virtual ~AnimatorStateBehaviour() = default;
    virtual void onStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    virtual void onStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
};

// A component on the animator's object that implements this hears every timed event of its states.
class AnimatorEventReceiver {
public:
    virtual ~AnimatorEventReceiver() = default;
    virtual void onAnimatorEvent(Animator& animator, const std::string& eventName) = 0;
};

} // namespace orvo
