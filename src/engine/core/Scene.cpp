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

void Scene::awaken(std::vector<Component*> components) {
    sortByExecutionOrder(components, [](Component* c) { return c->executionOrder_; });
    for (Component* c : components) c->runAwake();
}

void Scene::finishBuilding() {
    building_ = false;
    liveSetChanged();
    std::vector<Component*> built;
    for (auto& r : roots_)
        r->visit([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (auto& c : o.components()) built.push_back(c.get());
        });
    awaken(std::move(built));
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
    ++sortRevision_;
    toStart_.clear();
    awake_.clear();
    withUpdate_ = 0;
    for (Component* c : live) {
        if (!c->started_) toStart_.push_back(c);
        if (!c->ownUpdate_) continue;
        c->rankedIn_ = sortRevision_;
        c->updateRank_ = static_cast<std::uint32_t>(withUpdate_++);
        c->listed_ = !c->asleep_;
        if (c->listed_) awake_.push_back({c->updateRank_, c});
    }
}

void Scene::resumeUpdates(Component& c) {
    if (c.rankedIn_ != sortRevision_ || c.listed_ || !c.ownUpdate_ || c.destroyed_) return;
    c.listed_ = true;
    const auto at = std::lower_bound(awake_.begin(), awake_.end(), c.updateRank_,
                                     [](const Ranked& r, std::uint32_t rank) { return r.rank < rank; });
    const auto index = static_cast<std::size_t>(at - awake_.begin());
    awake_.insert(at, {c.updateRank_, &c});
    // Its place in this frame's updates was passed already: it runs from the next frame on.
    if (updateCursor_ != kNotUpdating && index <= updateCursor_) ++updateCursor_;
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
// A component that fell asleep, even in this frame before its turn, is skipped and leaves the list.
void Scene::updateLive() {
    bool leaving = false;
    for (updateCursor_ = 0; updateCursor_ < awake_.size(); ++updateCursor_) {
        Component* c = awake_[updateCursor_].component;
        if (c->asleep_) {
            leaving = true;
            continue;
        }
        if (!c->started_ || (liveSetStale_ && !liveNow(c))) continue;
        c->runUpdate();
        leaving |= !c->ownUpdate_ || c->asleep_;
    }
    updateCursor_ = kNotUpdating;
    if (!leaving) return;
    std::erase_if(awake_, [this](const Ranked& r) {
        Component* c = r.component;
        if (!c->ownUpdate_) --withUpdate_;
        else if (!c->asleep_) return false;
        c->listed_ = false;
        return true;
    });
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
