/*
 * Turns the flat scene-data fields of one animator state into tracks that can be sampled and a
 * sorted list of events. The animator calls compile() at each entry and reads the result while the
 * state plays, so edited fields take effect at the next entry. Problems in the data are logged
 * through report() and do not stop the state from playing.
 */
#include "engine/anim/AnimatorState.h"

#include <algorithm>
#include <typeinfo>

#include "engine/anim/AnimatorCallbacks.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {
void AnimatorState::describe(Fields& f) {
    f.field("name", name);
    f.field("length", length);
    f.field("loop", loop);
    f.field("next", next);
    f.field("sprites", sprites);
    f.field("spriteTimes", spriteTimes);
    f.field("positionKeys", positionKeys);
    f.field("rotationKeys", rotationKeys);
    f.field("scaleKeys", scaleKeys);
    f.field("colorKeys", colorKeys);
    f.field("eventTimes", eventTimes);
    f.field("eventNames", eventNames);
    f.field("onEvent", onEvent);
    f.field("onEnter", onEnter);
    f.field("onExit", onExit);
    f.component("behaviours",
                {&typeid(AnimatorStateBehaviour),
                 [](Component* c) { return dynamic_cast<AnimatorStateBehaviour*>(c) != nullptr; },
                 [this](Component* c) {
                     // AnimatorStateBehaviour is not derived from Component, so the pointer has to
                     // be cast across; the life token is kept so that a destroyed behaviour can be
                     // recognised.
                     behaviours_.push_back({dynamic_cast<AnimatorStateBehaviour*>(c), c->lifeToken(), true});
                 },
                 [this] { behaviours_.clear(); }},
                true);
}

void AnimatorState::awake() {
    for (const std::string& sprite : sprites)
        if (!sprite.empty()) Resources::picture(sprite);
}

void AnimatorState::addBehaviour(AnimatorStateBehaviour& behaviour) {
    // An object that is not a component has no life token, so its end goes unnoticed here and it
    // must outlive its use by this state.
    if (auto* c = dynamic_cast<Component*>(&behaviour))
        behaviours_.push_back({&behaviour, c->lifeToken(), true});
    else
        behaviours_.push_back({&behaviour, {}, false});
}

void AnimatorState::report(const char* field, const std::string& problem) {
    // compile() runs at each entry and would repeat the same message. Only a field's first problem
    // is logged: of two events past the end, the first is named.
    if (std::find(reported_.begin(), reported_.end(), field) != reported_.end()) return;
    reported_.push_back(field);
    Debug::logError("animator state '" + name + "' on '" + gameObject().path() + "', field '" + field +
                    "': " + problem);
}

const AnimatorState::Compiled& AnimatorState::compile() {
    std::string error;
    if (!compiled_.sprite.assign(spriteTimes, sprites, error)) report("sprites", error + "; the track is left out");
    auto keys = [&](KeyframeTrack& track, const std::vector<float>& flat, const char* field) {
        if (!track.assign(flat, error)) report(field, error + "; the track is left out");
    };
    keys(compiled_.position, positionKeys, "positionKeys");
    keys(compiled_.rotation, rotationKeys, "rotationKeys");
    keys(compiled_.scale, scaleKeys, "scaleKeys");
    keys(compiled_.color, colorKeys, "colorKeys");

    // Emptied first, or each new entry would add the events once more.
    compiled_.events.clear();
    if (eventTimes.size() != eventNames.size())
        report("eventNames", std::to_string(eventNames.size()) + " event names but " +
                                 std::to_string(eventTimes.size()) + " event times; the unmatched ones are left out");
    // Times and names are paired by index: three times and two names give two events.
    const std::size_t n = std::min(eventTimes.size(), eventNames.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (eventTimes[i] > length)
            report("eventTimes", "event '" + eventNames[i] + "' lies after the state's end; it fires at the end of each pass");
        compiled_.events.push_back({eventTimes[i], eventNames[i]});
    }
    // The animator walks this list with one index and stops at the first event still ahead, so
    // times must ascend. A stable sort keeps the written order for equal times: a at 0.5, b at 0.2
    // and c at 0.5 become b, a, c.
    std::stable_sort(compiled_.events.begin(), compiled_.events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.time < b.time; });
    return compiled_;
}

} // namespace orvo
