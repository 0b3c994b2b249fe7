/*
 * Steps an object's state records through time and lays the tracks of the current one on the
 * object's transform, colour and picture. A frame with work to do keeps a fixed order: enter a
 * default state if none is current, take at most one transition, advance the time with its events,
 * then lay the tracks. State changes go through switchTo, which raises generation_; code that
 * calls out to callbacks compares that number afterwards and gives up when a callback has switched
 * state itself. The object's component revision tells when cached lookups and checked transitions
 * are stale.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorCallbacks.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
namespace {

// Enough for long chains of short states; a cycle of empty states stops here instead of hanging.
constexpr int kMaxStepsPerFrame = 64;
// A frame longer than this many passes of a looping state skips the passes in between.
constexpr float kMaxPassesPerFrame = 16.f;

// Lays a track's value on a property. A value changed by someone else since the last frame becomes
// the new base; when the track stops, the base is put back unless someone else changed it.
template <class V, class F> void lay(auto& channel, bool hasTrack, V& property, F fromBase) {
    // With base x 10 and an offset of 2 the property becomes 12. If other code then writes 20,
    // that differs from written, so 20 becomes the base and 22 is laid. Taking the property as the
    // base without this test would add the offset again on each frame.
    if (hasTrack) {
        if (!channel.on || !(property == channel.written)) channel.base = property;
        channel.written = fromBase(channel.base);
        property = channel.written;
        channel.on = true;
    } else if (channel.on) {
        if (property == channel.written) property = channel.base;
        channel.on = false;
    }
}

template <class T> std::vector<T*> componentsOf(const GameObject& o) {
    // The cast also finds interfaces such as AnimatorEventReceiver, which do not derive from
    // Component. The result keeps the order of components(), which decides the first state and the
    // transition tried first.
    std::vector<T*> out;
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

} // namespace

void Animator::describe(Fields& f) {
    f.field("defaultState", defaultState);
    f.field("speed", speed);
}

const Animator::Targets& Animator::targets() const {
    GameObject& o = gameObject();
    // Callers get a reference into the cache, and a component attached in a callback makes the
    // next lookup rebuild the lists. A loop that goes on after calling out must therefore work on
    // a copy.
    if (targets_.resolved && targets_.revision == o.componentRevision()) return targets_;
    targets_.resolved = true;
    targets_.revision = o.componentRevision();
    targets_.states = componentsOf<AnimatorState>(o);
    targets_.transitions = componentsOf<AnimatorTransition>(o);
    targets_.receivers = componentsOf<AnimatorEventReceiver>(o);
    targets_.visual = VisualTarget::of(o);
    return targets_;
}

AnimatorState* Animator::findState(const std::string& name) const {
    // Where two records share a name, the first one wins.
    for (AnimatorState* s : targets().states)
        if (s->name == name) return s;
    return nullptr;
}

AnimatorState* Animator::firstState() const {
    const auto& states = targets().states;
    return states.empty() ? nullptr : states.front();
}

bool Animator::hasState(const std::string& name) const { return findState(name) != nullptr; }

const std::string& Animator::currentStateName() const {
    // Gives the returned reference something that outlives the call when no state is current.
    static const std::string none;
    return current_ ? current_->name : none;
}

bool Animator::isInState(const std::string& name) const { return current_ && current_->name == name; }

// True means the name was known; a callback may still have left the animator in another state.
bool Animator::play(const std::string& stateName) { return switchTo(stateName); }

void Animator::setTrigger(const std::string& name) {
    triggers_.insert(name);
    // The trigger stays set until a transition uses it up or resetTrigger removes it, so it can
    // still fire from a state entered later. The flag also ends the skipping of held frames in
    // update.
    transitionsMayFire_ = true;
}
// The transitions need no new look here: a removed trigger can close a way but not open one.
void Animator::resetTrigger(const std::string& name) { triggers_.erase(name); }
bool Animator::isTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
void Animator::setBool(const std::string& name, bool value) {
    // An unknown name reads as false, so setting it to false for the first time is no change and
    // opens nothing.
    if (getBool(name) != value) transitionsMayFire_ = true;
    bools_[name] = value;
}
bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void Animator::addStateBehaviour(const std::string& stateName, AnimatorStateBehaviour& behaviour) {
    // A component's life token lets notify skip it once it is gone. Anything else has no token, so
    // its owner must call removeStateBehaviour before it dies.
    if (auto* c = dynamic_cast<Component*>(&behaviour))
        registered_.push_back({stateName, &behaviour, c->lifeToken(), true});
    else
        registered_.push_back({stateName, &behaviour, {}, false});
}

void Animator::removeStateBehaviour(AnimatorStateBehaviour& behaviour) {
    std::erase_if(registered_, [&](const Registered& r) { return r.behaviour == &behaviour; });
}

void Animator::start() {
    if (!current_) enterDefault();
}

void Animator::update() {
    // Holding its end, with no transition able to fire and its tracks' properties as it left them:
    // the frame would change nothing.
    if (current_ && holding_ && !transitionsMayFire_ && transitionsCheckedAt_ == gameObject().componentRevision() &&
        laidAndUntouched())
        return;
    // Tried again on later frames while there is no state, so a record attached after the start is
    // still picked up.
    if (!current_) enterDefault();
    // Comes before advance, so a state entered here gets this frame's time, and a trigger set by a
    // timed event waits for the next frame.
    takeTransition();
    advance(Time::deltaTime() * std::max(speed, 0.f));
    applyTracks();
}

void Animator::enterDefault() {
    if (defaultState.empty()) {
        if (AnimatorState* first = firstState()) switchTo(first->name);
        return;
    }
    if (findState(defaultState)) {
        switchTo(defaultState);
    } else if (!warnedDefault_) {
        // update comes back here on each frame while the state is missing; the flag keeps that to
        // one logged error.
        warnedDefault_ = true;
        Debug::logError("animator on '" + gameObject().path() + "' has no default state '" + defaultState + "'");
    }
}

bool Animator::switchTo(const std::string& name) {
    AnimatorState* target = findState(name);
    if (!target) {
        Debug::logError("animator on '" + gameObject().path() + "' has no state '" + name + "'");
        return false;
    }
    // Raised only once the name is known to exist, so a failed play leaves the current state
    // undisturbed. A nested switch raises it further, which is how this call notices one.
    const unsigned gen = ++generation_;
    AnimatorState* old = current_;
    // No state while the old one is told it is left: a switch made by that callback wins.
    current_ = nullptr;
    if (old) {
        notify(*old, false);
        if (generation_ != gen) return true;
    }
    current_ = target;
    // Transitions that did not apply to the old state may apply to this one.
    transitionsMayFire_ = true;
    time_ = 0.f;
    nextEvent_ = 0;
    holding_ = false;
    // Must come before the enter callbacks and applyTracks, which samples the compiled tracks.
    target->compile();
    notify(*target, true);
    // Lays the state's first moment at once instead of waiting for the next update. If an enter
    // callback switched, that switch has done its own laying.
    if (generation_ == gen) applyTracks();
    return true;
}

void Animator::notify(AnimatorState& state, bool entering) {
    const unsigned gen = generation_;
    // The name and the lists below are copied because callbacks may change them. A behaviour
    // registered during this round is first told at the next one.
    const std::string name = state.name;
    auto tell = [&](AnimatorStateBehaviour* b) {
        if (entering) b->onStateEnter(*this, name);
        else b->onStateExit(*this, name);
        return generation_ == gen;
    };
    const std::vector<Registered> registered = registered_;
    for (const Registered& r : registered) {
        if (!r.state.empty() && r.state != name) continue;
        if (r.owned && r.life.expired()) continue;
        if (!tell(r.behaviour)) return;
    }
    const auto attached = state.behaviours();
    for (const auto& ref : attached)
        if (ref.alive() && !tell(ref.behaviour)) return;
    (entering ? state.onEnter : state.onExit).invoke(Value(name));
}

void Animator::takeTransition() {
    if (!current_) return;
    const unsigned revision = gameObject().componentRevision();
    if (!transitionsMayFire_ && transitionsCheckedAt_ == revision) return;
    // Set again by the switch when one fires.
    transitionsMayFire_ = false;
    // Recorded together with the cleared flag: if nothing fires, later frames skip the list until
    // a trigger, a boolean, the state or the components change.
    transitionsCheckedAt_ = revision;
    for (AnimatorTransition* t : targets().transitions) {
        if (t->to.empty() || (t->trigger.empty() && t->boolean.empty())) continue;
        // A named from may lead back into the same state and restart it. An empty from may not, or
        // a boolean that stays true would restart the state on each frame.
        const bool fromHere = t->from.empty() ? t->to != current_->name : t->from == current_->name;
        if (!fromHere) continue;
        if (!t->trigger.empty() && !isTriggerSet(t->trigger)) continue;
        if (!t->boolean.empty() && getBool(t->boolean) != t->whenTrue) continue;
        // Used up before the switch, so a callback that sets the same trigger again keeps it for a
        // later transition.
        if (!t->trigger.empty()) resetTrigger(t->trigger);
        const std::string to = t->to;
        switchTo(to);
        return;
    }
}

bool Animator::fireEventsUpTo(float t, bool wholePass) {
    AnimatorState& state = *current_;
    const unsigned gen = generation_;
    const auto& events = state.compiled().events;
    // wholePass ignores the times and empties the list, so an event timed beyond the state's
    // length still fires at the end of the pass.
    while (nextEvent_ < events.size() && (wholePass || events[nextEvent_].time <= t)) {
        const std::string name = events[nextEvent_++].name;
        // A copy: a receiver may attach components, which resolves the targets again.
        const std::vector<AnimatorEventReceiver*> receivers = targets().receivers;
        for (AnimatorEventReceiver* r : receivers) {
            auto* asComponent = dynamic_cast<Component*>(r);
            if (asComponent && asComponent->isDestroyed()) continue;
            r->onAnimatorEvent(*this, name);
            // After a switch, even into the same state, the event list may have been compiled anew
            // and nextEvent_ reset, so this loop must not read them again.
            if (generation_ != gen) return false;
        }
        state.onEvent.invoke(Value(name));
        if (generation_ != gen) return false;
    }
    return true;
}

void Animator::advance(float dt) {
    float remaining = dt;
    for (int step = 0; current_ && !holding_; ++step) {
        if (step == kMaxStepsPerFrame) {
            if (!warnedChain_)
                Debug::logWarning("animator on '" + gameObject().path() + "' went through " +
                                  std::to_string(kMaxStepsPerFrame) + " states in one frame; check for a cycle of empty states");
            warnedChain_ = true;
            return;
        }
        AnimatorState& state = *current_;
        const float length = std::max(state.length, 0.f);
        // With length 1, time 0.9 and 0.3 left, reached is 1.2: the pass ends, 0.2 remains, and a
        // looping state goes round again to stand at 0.2.
        const float reached = time_ + remaining;
        if (reached < length) {
            time_ = reached;
            fireEventsUpTo(reached, false);
            return;
        }
        // The pass ends in this frame: every event of the pass not yet fired fires now.
        time_ = length;
        if (!fireEventsUpTo(length, true)) return;
        remaining = reached - length;
        // A looping state of zero length would never use up the time, so it is handled like one
        // without a loop.
        if (state.loop && length > 0.f) {
            // With length 1, 20.5 left becomes 0.5, and the events of the 20 dropped passes do not
            // fire. Below 16 passes the time is played out in full.
            if (remaining >= length * kMaxPassesPerFrame) remaining = std::fmod(remaining, length);
            time_ = 0.f;
            nextEvent_ = 0;
            continue;
        }
        if (state.next.empty()) {
            holding_ = true;
            return;
        }
        // A plain switch raises the number by exactly one. If a callback moved on further, the
        // state it chose starts without the rest of this frame's time.
        const unsigned gen = generation_;
        const std::string next = state.next;
        if (!switchTo(next)) {
            // Holding here also keeps the missing state from being looked up and logged again on
            // each frame.
            holding_ = true;
            return;
        }
        if (generation_ != gen + 1) return;  // a callback played another state
    }
}

void Animator::applyTracks() {
    if (!current_ || laidAndUntouched()) return;
    const AnimatorState::Compiled& c = current_->compiled();
    GameObject& o = gameObject();
    // Shared by the tracks in turn: the values from at() must be used by lay() before the next
    // at() overwrites them. Four floats fit the widest track, colour.
    float v[4];
    auto at = [&](const KeyframeTrack& track) {
        if (!track.empty()) track.sample(time_, v);
        return !track.empty();
    };
    bool has = at(c.position);
    lay(position_, has, o.localPosition, [&](Vec3 base) { return base + Vec3{v[0], v[1], 0.f}; });
    has = at(c.rotation);
    lay(rotation_, has, o.localRotation, [&](Vec3 base) { return Vec3{base.x, base.y, base.z + v[0]}; });
    has = at(c.scale);
    lay(scale_, has, o.localScale, [&](Vec3 base) { return Vec3{base.x * v[0], base.y * v[1], base.z}; });

    const VisualTarget visual = targets().visual;
    if (visual.color) {
        has = at(c.color);
        lay(color_, has, *visual.color,
            [&](Color base) { return Color{base.r * v[0], base.g * v[1], base.b * v[2], base.a * v[3]}; });
    } else {
        // The property is gone, so there is nowhere to put the base back. A picture attached later
        // starts with its own colour as the base.
        color_.on = false;
    }
    if (visual.sprite) {
        const bool hasSprite = !c.sprite.empty();
        lay(sprite_, hasSprite, *visual.sprite, [&](const std::string&) { return c.sprite.sample(time_); });
    } else {
        sprite_.on = false;
    }
    laid_ = {true, generation_, time_, o.componentRevision()};
}

// After a full lay, each channel is on exactly when its track is there; laid again at the same time
// with the same targets, a channel whose property still holds what it wrote writes it once more.
bool Animator::laidAndUntouched() const {
    const GameObject& o = gameObject();
    if (!laid_.valid || laid_.generation != generation_ || !(laid_.time == time_) ||
        laid_.revision != o.componentRevision())
        return false;
    // Reads the cache without resolving it: laid_ was recorded after a lookup at this same
    // revision, so the pointers still belong to the object's present components.
    const VisualTarget& visual = targets_.visual;
    return (!position_.on || o.localPosition == position_.written) &&
           (!rotation_.on || o.localRotation == rotation_.written) && (!scale_.on || o.localScale == scale_.written) &&
           (!color_.on || *visual.color == color_.written) && (!sprite_.on || *visual.sprite == sprite_.written);
}

} // namespace orvo
