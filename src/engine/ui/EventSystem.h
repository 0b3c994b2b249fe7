#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/ui/EventSystemHits.h"
#include "engine/ui/PointerHandlers.h"

namespace orvo {

class GameObject;
class Scene;

// Turns the frame's pointer input into pointer events on the objects of its scene. It runs as an
// engine system before the scene's hooks, so handlers see this frame's input in their update.
//
// Pointers behave as fingers: a pointer exists only while it is down. Pressing enters the topmost
// object under it (the last drawn canvas element that catches the pointer, else the topmost world
// collider) and then presses it; moving while held exits and enters as the object under it changes
// and drags the pressed object; releasing sends up to the pressed object wherever the pointer is,
// a click only when it is released over the object that was pressed, then exits.
// An event goes to the nearest object, from the one under the pointer up through its parents,
// that has a handler of that kind.
class EventSystem : public Component {
public:
    void describe(Fields&) override {}

    // The event system that receives input: the last one to wake that is still alive.
    static EventSystem* current();

    // Dispatches the current frame's pointer events (the frame loop calls this).
    void process();
    // The object that would take a pointer at this screen point, or null.
    GameObject* raycast(Vec2 screenPixels) const;
    const UiHits& hits() const { return hits_; }
    GameObject* selected() const { return selected_; }
    // The object under a held pointer, or null when that pointer is up.
    GameObject* hovered(int pointerId = 0) const;

    // Presses an object from code as a finger put down on it would (a key or a gamepad button
    // standing in for the finger): enter and down now; releaseFromCode sends up, the click and
    // exit. A stand-in takes an id of its own from kFirstCodePointer on, apart from real pointers.
    static constexpr int kFirstCodePointer = 1 << 20;
    void pressFromCode(int pointerId, GameObject& target);
    void releaseFromCode(int pointerId);
    // The pointer (real or a stand-in) is down; what its press went to, or null.
    bool isHeld(int pointerId) const;
    GameObject* pressedBy(int pointerId) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    struct Pointer {
        bool held = false;
        Vec2 position{};
        GameObject* pressed = nullptr;  // takes up and the press's drag
        GameObject* clickTarget = nullptr;
        std::vector<GameObject*> hoverPath;  // the object under the pointer and its parents
    };

    void dispatch(const PointerEvent& e);
    void dispatchAt(const PointerEvent& e, GameObject* hit);
    void hover(Pointer& p, GameObject* hit, PointerEventData& data);
    void cancel(Pointer& p, PointerEventData& data);
    void select(GameObject* object);
    void forgetDead();
    PointerEventData eventData(const PointerEvent& e, const Pointer& p, GameObject* hit) const;
    Scene* scene() const;

    std::map<int, Pointer> pointers_;
    GameObject* selected_ = nullptr;
    std::uint64_t removalsSeen_ = 0;  // the scene's objectsRemoved() at the last check
    mutable UiHits hits_;             // kept between events until the UI changes
};

} // namespace orvo
