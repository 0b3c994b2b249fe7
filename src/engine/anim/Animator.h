#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/VisualTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace orvo {

class AnimatorEventReceiver;
class AnimatorState;
class AnimatorStateBehaviour;
class AnimatorTransition;

// Plays the states of its object (AnimatorState records beside it) and follows the transitions
// (AnimatorTransition records) on triggers and booleans.
//
// - play(name) switches at once and always starts the state from its beginning, also when it is
//   the state already playing: the old state's exit callbacks run, then the new one's enter
//   callbacks. Callbacks run in this order: behaviours registered in code, the state's scene-data
//   behaviours, then its onExit/onEnter event.
// - Every frame (game time times `speed`): transitions are checked once, then the state's time
//   advances; at the end of a pass a looping state starts over, a state with `next` goes there
//   (the rest of the frame's time carries over), any other state holds its end.
// - A timed event fires once per pass, in the frame in which the state's time reaches it.
// - The tracks of the state playing are laid on the object: a position offset, rotation and scale
//   on the object's own, a tint on the colour and a picture swap of its SpriteRenderer or Image.
//   A change made by other code while a track plays becomes the new base the track works on; a
//   state without a track puts its base back.
// The default state (scene data "defaultState", else the first state record) starts on the first
// frame unless something was played before.
class Animator : public Component {
public:
    void describe(Fields& f) override;

    std::string defaultState;
    float speed = 1.f;

    // False (and a logged error naming the object and the state) for an unknown state.
    bool play(const std::string& stateName);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;

    // "" before any state has played.
    const std::string& currentStateName() const;
    bool isInState(const std::string& name) const;
    bool hasState(const std::string& name) const;
    // Seconds into the current pass.
    float stateTime() const { return time_; }
    // A state without a loop or a next state has reached its end and holds it.
    bool isHolding() const { return holding_; }

    // Tells `behaviour` when the named state ("" for every state) is entered and left. A behaviour
    // that is a component stops being called when it is destroyed.
    void addStateBehaviour(const std::string& stateName, AnimatorStateBehaviour& behaviour);
    void removeStateBehaviour(AnimatorStateBehaviour& behaviour);

    AnimatorState* findState(const std::string& name) const;

protected:
    void start() override;
    void update() override;

private:
    struct Registered {
        std::string state;
        AnimatorStateBehaviour* behaviour;
        std::weak_ptr<void> life;
        bool owned;
    };
    // What the animator works with on its object, looked up again only when a component is attached.
    struct Targets {
        bool resolved = false;
        unsigned revision = 0;
        std::vector<AnimatorState*> states;
        std::vector<AnimatorTransition*> transitions;
        std::vector<AnimatorEventReceiver*> receivers;
        VisualTarget visual;
    };
    // When the tracks were last laid: the pass (generation_), its time and the object's component
    // revision. Laid again at the same time on properties still holding what was written, they
    // would write the same values: a held state's frame skips that.
    struct Laid {
        bool valid = false;
        unsigned generation = 0;
        float time = 0.f;
        unsigned revision = 0;
    };
    template <class V> struct Channel {
        bool on = false;
        V base{};
        V written{};
    };

    bool switchTo(const std::string& name);
    void enterDefault();
    void takeTransition();
    void advance(float dt);
    bool fireEventsUpTo(float t, bool wholePass);
    void notify(AnimatorState& state, bool entering);
    void applyTracks();
    bool laidAndUntouched() const;
    AnimatorState* firstState() const;
    const Targets& targets() const;

    AnimatorState* current_ = nullptr;
    float time_ = 0.f;
    std::size_t nextEvent_ = 0;
    bool holding_ = false;
    unsigned generation_ = 0;  // counts state switches, so a callback's switch is noticed
    bool warnedChain_ = false;
    bool warnedDefault_ = false;
    // A transition may fire: a trigger or boolean changed, the state changed or the records did,
    // since the transitions were last looked over without one firing.
    bool transitionsMayFire_ = true;
    unsigned transitionsCheckedAt_ = 0;  // the object's component revision then
    Laid laid_;

    std::set<std::string, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::vector<Registered> registered_;
    mutable Targets targets_;

    Channel<Vec3> position_, rotation_, scale_;
    Channel<Color> color_;
    Channel<std::string> sprite_;
};

} // namespace orvo
