#include "engine/scene/Event.h"

#include <exception>
#include <memory>

#include "engine/core/Debug.h"

namespace orvo {
namespace {

// A listener added in code belongs to no component that could be disabled, so the one that
// throws is dropped from then on. Calls bound from scene data are caught by their component
// first; this only backs them up.
Event::Call guarded(Event::Call listener, std::string label) {
    return [l = std::move(listener), what = std::move(label), failed = std::make_shared<bool>(false)](const Value& v) {
        if (*failed) return;
        try {
            l(v);
            return;
        } catch (const std::exception& e) {
            Debug::logError(what + " threw (" + e.what() + "); it is called no more");
        } catch (...) {
            Debug::logError(what + " threw; it is called no more");
        }
        *failed = true;
    };
}

const char* const kInCode = "an event listener added in code";

} // namespace

void Event::addListener(std::function<void()> listener) {
    bindings_.push_back({"", "", {}, guarded([l = std::move(listener)](const Value&) { l(); }, kInCode)});
}

void Event::addListener(Call listener) { bindings_.push_back({"", "", {}, guarded(std::move(listener), kInCode)}); }

void Event::addBinding(Binding binding) {
    if (binding.call)
        binding.call = guarded(std::move(binding.call),
                               "the event call '" + binding.method + "' on '" + binding.target + "'");
    bindings_.push_back(std::move(binding));
}

void Event::invoke(const Value& dynamicValue) const {
    // A listener may change the list (a scene change, a rebinding): call a copy.
    const std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls) {
        if (!b.call) continue;
        if (std::holds_alternative<std::monostate>(b.argument))
            b.call(dynamicValue);
        else
            b.call(b.argument);
    }
}

} // namespace orvo
