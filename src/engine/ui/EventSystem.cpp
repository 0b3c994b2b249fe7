/*
 * Turns queued pointer events into calls on the handlers of the objects under each pointer. Before
 * the scene's hooks, process drops references to destroyed objects, then raycast finds the object
 * under each event, the UI first and the world's boxes after, and dispatchAt works out enter,
 * exit, down, drag, up, click and selection. Between events pointers_ holds what each pointer
 * pressed and hovers, and selected_ the one selection they share. Presses made from code skip the
 * raycast and join at dispatchAt, so they follow the same rules.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"

namespace orvo {
namespace {
const char* const kSystemName = "orvo.ui.events";

EventSystem*& currentSystem() {
    static EventSystem* s = nullptr;
    return s;
}

template <class H> bool hasHandler(const GameObject& o) {
    for (auto& c : o.components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The nearest object at or above `from` with a handler of kind H.
template <class H> GameObject* handlerTarget(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        if (hasHandler<H>(*o)) return o;
    return nullptr;
}

// Calls f on each live handler of kind H on the object. The list is copied first: a handler may add
// components.
template <class H, class F> void send(GameObject* target, F&& f) {
    if (!target || !target->activeInHierarchy()) return;
    std::vector<Component*> list;
    for (auto& c : target->components()) list.push_back(c.get());
    // Checked one by one, since an earlier handler may have disabled a later one.
    for (Component* c : list)
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c)) c->runHook("pointer event", [&] { f(*h); });
}

GameObject* raycastWorld(const Scene& scene, Vec2 world) {
    BoxCollider2D* best = nullptr;
    for (BoxCollider2D* c : scene.findObjectsOfType<BoxCollider2D>()) {
        if (!c->isActiveAndEnabled() || UiLayout::canvasRoot(c->gameObject()) || !c->containsWorldPoint(world)) continue;
        // A tie goes to the later box: with orders 2, 5 and 5 the third is taken.
        if (!best || c->sortingOrder() >= best->sortingOrder()) best = c;
    }
    return best ? &best->gameObject() : nullptr;
}

std::vector<GameObject*> pathOf(GameObject* hit) {
    std::vector<GameObject*> path;
    // Runs from the hit object up to its root, so front() is the innermost; hover and hovered rely
    // on that order.
    for (GameObject* o = hit; o; o = o->parent()) path.push_back(o);
    return path;
}

bool contains(const std::vector<GameObject*>& list, const GameObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

} // namespace

EventSystem* EventSystem::current() { return currentSystem(); }

void EventSystem::awake() {
    currentSystem() = this;
    // Captures nothing and asks for the current system on each run, so a destroyed one is not
    // called.
    FrameLoop::addSystemBeforeScene(kSystemName, [] {
        if (EventSystem* s = current(); s && s->isActiveAndEnabled()) s->process();
    });
}

void EventSystem::onDestroy() {
    // When a second system has woken since, it is the current one and must stay so.
    if (currentSystem() == this) currentSystem() = nullptr;
}

Scene* EventSystem::scene() const { return gameObject().scene(); }

void EventSystem::process() {
    const auto& events = Input::pointerEvents();
    if (events.empty() || !scene()) return;
    forgetDead();
    const std::vector<PointerEvent> copy = events;  // handlers may queue more input
    for (const PointerEvent& e : copy) dispatch(e);
}

// Drops references to objects destroyed since the last frame.
void EventSystem::forgetDead() {
    // Nothing has left the scene since the last check: every pointer held is still good.
    if (scene()->objectsRemoved() == removalsSeen_) return;
    removalsSeen_ = scene()->objectsRemoved();
    // Only addresses are compared: a held pointer may lead to a destroyed object and must not be
    // read.
    std::set<const GameObject*> live;
    for (auto& r : scene()->roots()) r->visit([&](GameObject& o) { live.insert(&o); });
    auto alive = [&](GameObject*& o) {
        if (o && !live.count(o)) o = nullptr;
    };
    alive(selected_);
    for (auto& [id, p] : pointers_) {
        alive(p.pressed);
        alive(p.clickTarget);
        std::erase_if(p.hoverPath, [&](GameObject* o) { return !live.count(o); });
    }
}

GameObject* EventSystem::raycast(Vec2 screen) const {
    if (!scene()) return nullptr;
    // Laid out for the input's screen, as the renderer lays it out for a screen of that shape.
    const Letterbox box = Letterbox::fit(Input::screenSize());
    // On 1280x720 the scale is 0.667, so the screen point (640, 180) becomes (960, 810), with y
    // turned upwards.
    const Vec2 reference = box.toReference(screen);
    if (GameObject* ui = hits_.hit(*scene(), reference, box)) return ui;
    Affine2 toWorld;
    if (!Camera::worldToReference(*scene(), box.width).invert(toWorld)) return nullptr;
    return raycastWorld(*scene(), toWorld.apply(reference));
}

GameObject* EventSystem::hovered(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() || it->second.hoverPath.empty() ? nullptr : it->second.hoverPath.front();
}

PointerEventData EventSystem::eventData(const PointerEvent& e, const Pointer& p, GameObject* hit) const {
    PointerEventData d;
    d.pointerId = e.pointerId;
    d.screenPosition = e.position;
    // Needs the position of the pointer's previous event, so dispatchAt builds the data before
    // storing the new one.
    d.delta = e.position - p.position;
    const Letterbox box = Letterbox::fit(Input::screenSize());
    d.canvasPosition = box.toReference(e.position);
    Affine2 toWorld;
    if (Camera::worldToReference(*scene(), box.width).invert(toWorld)) d.worldPosition = toWorld.apply(d.canvasPosition);
    d.pressed = p.pressed;
    d.hovered = hit;
    return d;
}

void EventSystem::hover(Pointer& p, GameObject* hit, PointerEventData& data) {
    const std::vector<GameObject*> next = pathOf(hit);
    const std::vector<GameObject*> previous = p.hoverPath;
    // Stored before the handlers run, so one that asks hovered gets the new object.
    p.hoverPath = next;
    // Moving from A to B inside one panel, the two paths share the panel and all above it: only A
    // exits and only B enters. Exits go from the inside out, enters from the root in.
    for (GameObject* o : previous)
        if (!contains(next, o)) send<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.onPointerExit(data); });
    for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (!contains(previous, *it))
            send<PointerEnterHandler>(*it, [&](PointerEnterHandler& h) { h.onPointerEnter(data); });
}

void EventSystem::select(GameObject* object) {
    if (object == selected_) return;
    GameObject* old = selected_;
    selected_ = object;
    send<SelectHandler>(old, [](SelectHandler& h) { h.onDeselect(); });
    send<SelectHandler>(object, [](SelectHandler& h) { h.onSelect(); });
}

void EventSystem::cancel(Pointer& p, PointerEventData& data) {
    GameObject* pressed = p.pressed;
    data.pressed = pressed;
    // The pressed object still gets its release, as a control that counts itself held would
    // otherwise stay so.
    send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(data); });
    hover(p, nullptr, data);
    p = Pointer{};
}

void EventSystem::pressFromCode(int pointerId, GameObject& target) {
    if (!scene()) return;
    // An object may have been destroyed since process last checked, so the check is made here as
    // well.
    forgetDead();
    dispatchAt({PointerEvent::Kind::Down, Vec2{}, pointerId}, &target);
}

void EventSystem::releaseFromCode(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end() || !scene()) return;
    forgetDead();
    // Released where it was put down: a stand-in does not move.
    GameObject* at = it->second.hoverPath.empty() ? nullptr : it->second.hoverPath.front();
    dispatchAt({PointerEvent::Kind::Up, it->second.position, pointerId}, at);
}

bool EventSystem::isHeld(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.held;
}

GameObject* EventSystem::pressedBy(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() || !it->second.held ? nullptr : it->second.pressed;
}

void EventSystem::dispatch(const PointerEvent& e) { dispatchAt(e, raycast(e.position)); }

void EventSystem::dispatchAt(const PointerEvent& e, GameObject* hit) {
    Pointer& p = pointers_[e.pointerId];
    PointerEventData data = eventData(e, p, hit);
    p.position = e.position;

    switch (e.kind) {
    case PointerEvent::Kind::Down: {
        if (p.held) cancel(p, data);  // a lost release: the old press ends without a click
        p.held = true;
        hover(p, hit, data);
        // The nearest down handler wins even when a click handler lies closer; click and up
        // handlers are tried only when there is none. The object found gets the later drags and
        // the release, wherever the pointer goes.
        p.pressed = handlerTarget<PointerDownHandler>(hit);
        if (!p.pressed) p.pressed = handlerTarget<PointerClickHandler>(hit);
        if (!p.pressed) p.pressed = handlerTarget<PointerUpHandler>(hit);
        // Kept apart from pressed: a down handler inside a clickable panel takes the press while
        // the panel takes the click.
        p.clickTarget = handlerTarget<PointerClickHandler>(hit);
        data.pressed = p.pressed;
        select(handlerTarget<SelectHandler>(hit));
        send<PointerDownHandler>(p.pressed, [&](PointerDownHandler& h) { h.onPointerDown(data); });
        break;
    }
    case PointerEvent::Kind::Move:
        // Without a press only the position is remembered; enter and exit come only while a
        // pointer is held.
        if (!p.held) return;
        hover(p, hit, data);
        send<PointerDragHandler>(p.pressed, [&](PointerDragHandler& h) { h.onDrag(data); });
        break;
    case PointerEvent::Kind::Up: {
        if (!p.held) return;
        GameObject* pressed = p.pressed;
        GameObject* clickTarget = p.clickTarget;
        hover(p, hit, data);
        send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.onPointerUp(data); });
        // Compares click targets, not the objects hit, so pressing a button's label and releasing
        // on its icon still clicks the button.
        if (clickTarget && handlerTarget<PointerClickHandler>(hit) == clickTarget)
            send<PointerClickHandler>(clickTarget, [&](PointerClickHandler& h) { h.onPointerClick(data); });
        // A lifted pointer hovers nothing, so what it was over gets its exit after the click.
        hover(p, nullptr, data);
        // The id starts afresh at its next event; p must not be used from here on.
        pointers_.erase(e.pointerId);
        break;
    }
    }
}

} // namespace orvo
