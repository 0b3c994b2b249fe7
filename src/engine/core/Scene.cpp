#include "engine/core/Scene.h"

#include <algorithm>

namespace orvo {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    for (auto& r : roots_) r->destroyComponents();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    if (parent) return parent->addChild(std::move(name));
    roots_.push_back(std::make_unique<GameObject>(this, std::move(name)));
    return *roots_.back();
}

GameObject* Scene::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head) continue;
        if (slash == std::string_view::npos) return r.get();
        if (GameObject* hit = r->find(path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

void Scene::destroy(GameObject& object) {
    if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), &object) == pendingDestroy_.end())
        pendingDestroy_.push_back(&object);
}

namespace {
// Component::isActiveAndEnabled without the call, for the per-frame passes.
bool liveNow(const Component* c) {
    return c->enabled() && !c->isDestroyed() && c->gameObject().activeInHierarchy();
}

void sortByExecutionOrder(std::vector<Component*>& list, auto orderOf) {
    std::stable_sort(list.begin(), list.end(),
                     [&](Component* a, Component* b) { return orderOf(a) < orderOf(b); });
}
} // namespace

std::vector<Component*> Scene::liveComponents() const {
    std::vector<Component*> out;
    for (auto& r : roots_)
        r->visit([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components())
                if (c->isActiveAndEnabled()) out.push_back(c.get());
        });
    return out;
}

void Scene::wake(std::vector<Component*> components) {
    sortByExecutionOrder(components, [](Component* c) { return c->executionOrder_; });
    for (Component* c : components) c->runAwake();
}

void Scene::finishBuilding() {
    building_ = false;
    liveSetChanged();
    std::vector<Component*> sleeping;
    for (auto& r : roots_)
        r->visit([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components()) sleeping.push_back(c.get());
        });
    wake(std::move(sleeping));
}

void Scene::tick() {
    ticking_ = true;
    // Sorted at the start of the frame: what a hook creates during this frame starts on the next one.
    if (liveSetStale_) sortLiveComponents();
    startPending();
    updateLive();
    flushDestroyed();
    ticking_ = false;
}

void Scene::sortLiveComponents() {
    liveSetStale_ = false;
    std::vector<Component*> live = liveComponents();
    sortByExecutionOrder(live, [](Component* c) { return c->executionOrder_; });
    toStart_.clear();
    toUpdate_.clear();
    for (Component* c : live) {
        if (!c->started_) toStart_.push_back(c);
        if (c->ownUpdate_) toUpdate_.push_back(c);
    }
}

// Every start of the frame comes before its first update.
void Scene::startPending() {
    if (toStart_.empty()) return;
    for (std::size_t i = 0; i < toStart_.size(); ++i)
        if (Component* c = toStart_[i]; c->awoken_ && !c->started_ && liveNow(c)) c->runStart();
    std::erase_if(toStart_, [](Component* c) { return c->started_; });
}

// Every change to what is live (enabling, activating, removal, a failed hook) marks the set stale,
// so while it is not, each listed component is live as sorted and only a hook's change in this
// frame makes the per-component check necessary.
void Scene::updateLive() {
    bool withoutUpdate = false;
    for (std::size_t i = 0; i < toUpdate_.size(); ++i)
        if (Component* c = toUpdate_[i]; c->started_ && (!liveSetStale_ || liveNow(c))) {
            c->runUpdate();
            withoutUpdate |= !c->ownUpdate_;
        }
    if (withoutUpdate) std::erase_if(toUpdate_, [](Component* c) { return !c->ownUpdate_; });
}

void Scene::flushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        // An object below another one in the batch goes with its ancestor.
        std::erase_if(batch, [&](GameObject* o) {
            for (GameObject* up = o->parent_; up; up = up->parent_)
                if (std::find(batch.begin(), batch.end(), up) != batch.end()) return true;
            return false;
        });
        for (GameObject* o : batch) o->destroyComponents();
        liveSetChanged();
        for (GameObject* o : batch) {
            auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
            std::erase_if(siblings, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        }
        ++objectsRemoved_;
        liveSetChanged();
    }
}

} // namespace orvo
