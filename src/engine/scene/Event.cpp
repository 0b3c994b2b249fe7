#include "engine/scene/Event.h"

namespace orvo {

void Event::addListener(std::function<void()> listener) {
    bindings_.push_back({"", "", {}, [l = std::move(listener)](const Value&) { l(); }});
}

void Event::addListener(Call listener) { bindings_.push_back({"", "", {}, std::move(listener)}); }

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
