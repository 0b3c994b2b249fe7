#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Keyframes.h"
#include "engine/core/Component.h"
#include "engine/scene/Event.h"

namespace orvo {

class AnimatorStateBehaviour;

// One state of an Animator: a record that sits beside the Animator on its object (several of them,
// "AnimatorState", "AnimatorState#2", ...).
//
// Scene data:
//   "name"         the state's name
//   "length"       seconds of one pass
//   "loop"         at the end of a pass start the next pass
//   "next"         otherwise, the state to go to at the end; without one the state holds its end
//   "sprites", "spriteTimes"   picture swaps: sprites[i] from spriteTimes[i] on
//   "positionKeys" [t, x, y, ...]          local position offset
//   "rotationKeys" [t, degrees, ...]       rotation about z, added to the object's
//   "scaleKeys"    [t, sx, sy, ...]        scale factor on the object's own
//   "colorKeys"    [t, r, g, b, a, ...]    tint (0..1) multiplying the picture's own colour
//   "eventTimes", "eventNames"   named events at times inside the pass; each fires once per pass
//   "onEvent"      called for each event of this state, with the event's name
//   "onEnter", "onExit"   called when the animator enters / leaves this state
//   "behaviours"   components (AnimatorStateBehaviour) told of entering and leaving
// Keys are linear between times; times must not go back.
class AnimatorState : public Component {
public:
    void describe(Fields& f) override;

    std::string name;
    float length = 1.f;
    bool loop = false;
    std::string next;

    std::vector<std::string> sprites;
    std::vector<float> spriteTimes;
    std::vector<float> positionKeys;
    std::vector<float> rotationKeys;
    std::vector<float> scaleKeys;
    std::vector<float> colorKeys;

    std::vector<float> eventTimes;
    std::vector<std::string> eventNames;
    Event onEvent;
    Event onEnter;
    Event onExit;

    void addBehaviour(AnimatorStateBehaviour& behaviour);

    // Built from the fields above each time the state is entered.
    struct TimedEvent {
        float time;
        std::string name;
    };
    struct Compiled {
        SpriteTrack sprite;
        KeyframeTrack position{2}, rotation{1}, scale{2}, color{4};
        std::vector<TimedEvent> events;  // by time
    };
    const Compiled& compile();
    const Compiled& compiled() const { return compiled_; }

    struct BehaviourRef {
        AnimatorStateBehaviour* behaviour;
        std::weak_ptr<void> life;
        bool owned;  // has a life token to check
        bool alive() const { return !owned || !life.expired(); }
    };
    const std::vector<BehaviourRef>& behaviours() const { return behaviours_; }

protected:
    // Missing pictures are reported when the scene starts, not when the state first plays.
    void awake() override;

private:
    void report(const char* field, const std::string& problem);

    Compiled compiled_;
    std::vector<BehaviourRef> behaviours_;
    std::vector<std::string> reported_;  // fields already reported, so a bad key logs once
};

} // namespace orvo
