#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Value.h"

namespace orvo {

class Component;

// A list of calls made when a control fires: bound from scene data or added in code.
// A binding with a fixed argument passes it; one without passes the control's own value.
// A call that throws does not stop the others: a listener added in code is logged once and
// called no more; a call bound from scene data goes through its component's hook boundary.
class Event {
public:
    using Call = std::function<void(const Value&)>;

    struct Binding {
        std::string target;  // scene path of the target, for messages
        std::string method;
        Value argument;      // monostate: pass the dynamic value
        Call call;
    };

    void addListener(std::function<void()> listener);
    void addListener(Call listener);
    void addBinding(Binding binding);
    void clear() { bindings_.clear(); }

    void invoke(const Value& dynamicValue = {}) const;
    const std::vector<Binding>& bindings() const { return bindings_; }
    bool empty() const { return bindings_.empty(); }

private:
    std::vector<Binding> bindings_;
};

} // namespace orvo
