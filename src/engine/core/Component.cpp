#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace orvo {
namespace {

// The C++ name of a type that was never registered, readable.
std::string cppTypeName(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return name;
}

} // namespace

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (on) wake();
    if (owner_) owner_->componentsChanged();
}

void Component::wake() {
    if (!asleep_) return;
    asleep_ = false;
    if (Scene* scene = owner_ ? owner_->scene() : nullptr) scene->resumeUpdates(*this);
}

void Component::runAwake() {
    if (awoken_ || destroyed_) return;
    awoken_ = true;
    auto hook = [this] { awake(); };
    runHook("awake", hook);
}

void Component::runStart() {
    if (started_ || destroyed_) return;
    started_ = true;
    auto hook = [this] { start(); };
    runHook("start", hook);
}

// A component that failed earlier still gets its onDestroy: it is where published references
// to it are taken back.
void Component::runDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    auto hook = [this] { onDestroy(); };
    if (awoken_) guard("onDestroy", hook);
    life_.reset();
}

void Component::fail(std::string_view hook, std::string_view what) noexcept {
    enabled_ = false;
    if (owner_) owner_->componentsChanged();
    if (failed_) return;
    failed_ = true;
    try {
        Debug::logError(describeForLog() + ": " + std::string(hook) + " threw (" + std::string(what) +
                        "); the component is disabled");
    } catch (...) {
        // Not even the line could be made; the component is disabled all the same.
    }
}

std::string Component::describeForLog() const {
    const Scene* scene = owner_ ? owner_->scene() : nullptr;
    return "scene '" + (scene ? scene->name() : std::string()) + "', object '" +
           (owner_ ? owner_->path() : std::string()) + "', component " +
           (typeName_.empty() ? cppTypeName(typeid(*this)) : typeName_);
}

} // namespace orvo
