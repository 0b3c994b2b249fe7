/*
 * Builds a Scene from JSON in two passes: objects and components are made first, and the
 * references between them are filled in once the whole tree stands. A Builder walks the object
 * tree, lays each object over the templates it uses as a stack of layers, and has each component
 * describe() its fields to a JsonFieldReader. Fields that point at other objects, and event
 * bindings, are queued as Deferred work that run() carries out at the end. Layers and templates
 * are pointers into the document, which must stay unchanged during the load. The first error
 * throws a SceneLoadError, and the half-built scene goes with the Builder.
 */
#include "engine/scene/SceneLoader.h"

#include <functional>
#include <new>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/scene/BoundedJson.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {

using Json = nlohmann::ordered_json;

namespace {
// Empty parts are left out, so the text runs from "scene 'Town': ..." to "scene 'Town', object
// 'Hud/Bar', field 'width': ...".
std::string describeError(const std::string& scene, const std::string& object, const std::string& field,
                          const std::string& problem) {
    std::string where = "scene '" + scene + "'";
    if (!object.empty()) where += ", object '" + object + "'";
    if (!field.empty()) where += ", field '" + field + "'";
    return where + ": " + problem;
}
} // namespace

// The parts are kept beside the message, so a handler can tell where the load failed without
// taking the text apart.
SceneLoadError::SceneLoadError(const std::string& scene_, const std::string& object_, const std::string& field_,
                               const std::string& problem_)
    : std::runtime_error(describeError(scene_, object_, field_, problem_)),
      scene(scene_), object(object_), field(field_), problem(problem_) {}

namespace {

// The highest "format" number accepted; lower numbers pass as well, and so does a scene that gives
// none.
constexpr int kFormatVersion = 1;

// Work that waits until every object exists: references and event bindings.
struct Deferred {
    std::string object, field;
    // Writes through a captured reference into a component's field, so that component must stay at
    // its address until run() has called this.
    std::function<void()> resolve;
};

// One object as the scene data gives it: JSON objects from the deepest template up to the instance.
// Later layers win key by key, components merge per type and field, children add up.
struct Layers {
    // Lowest priority first. For an item of a "list" whose owner uses one template, this holds the
    // template's body, then the owner, then the item.
    std::vector<const Json*> list;
    // The object that carried "list" (one template, many instances); its "list" key is consumed.
    const Json* listOwner = nullptr;

    // Searches from the last layer back, so an instance's value hides its template's. A key
    // present with null counts as found and hides the layers below it too.
    const Json* find(const char* key) const {
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (auto hit = (*it)->find(key); hit != (*it)->end()) return &*hit;
        return nullptr;
    }
};

// Serves a single load: run() moves the finished scene out, and the template total is never set
// back.
class Builder {
public:
    Builder(std::string sceneName, const Json& doc, std::size_t textBytes)
        : sceneName_(std::move(sceneName)), doc_(doc), textBytes_(textBytes) {}

    std::unique_ptr<Scene> run();

    // Never returns, which lets callers such as componentRef() end on it without a return value.
    [[noreturn]] void fail(const std::string& object, const std::string& field, const std::string& problem) const {
        throw SceneLoadError(sceneName_, object, field, problem);
    }
    void defer(Deferred d) { deferred_.push_back(std::move(d)); }
    GameObject* findPath(const std::string& path) const {
        auto it = paths_.find(path);
        return it == paths_.end() ? nullptr : it->second;
    }

private:
    void indexTemplates();
    void addTemplates(Layers& layers, const std::string& where);
    std::size_t valueCount(const Json& j);
    void buildObjects(const Json& list, GameObject* parent, const std::string& parentPath);
    void buildChildren(const std::vector<const Json*>& nodes, GameObject* parent, const std::string& parentPath);
    void charge(std::size_t values, const std::string& where, const std::string& field);
    void buildObject(const Layers& layers, GameObject* parent, const std::string& parentPath);
    void checkKeys(const Layers& layers, const std::string& path) const;
    void buildComponents(GameObject& object, const Layers& layers);
    std::vector<const Json*> children(const Layers& layers, const std::string& path) const;
    void buildComponent(GameObject& object, const std::string& key, const Json& fields);

    std::string sceneName_;
    const Json& doc_;
    // Only sizes the path table in advance; a wrong number costs time and changes no result.
    std::size_t textBytes_;
    std::unique_ptr<Scene> scene_;
    std::vector<Deferred> deferred_;
    // Full slash path to object, used both to refuse duplicates and to resolve references. An
    // entry is null only between the moment buildObject() claims the path and the creation of the
    // object.
    std::unordered_map<std::string, GameObject*> paths_;
    std::unordered_map<std::string, const Json*> templates_;
    // Keyed by the address of the JSON node, so a count holds only while the document stays where
    // it is.
    std::unordered_map<const Json*, std::size_t> templateSizes_;
    // One total for the whole scene, not one per object.
    std::size_t templateValuesUsed_ = 0;
};

// Resolves references once every object exists; copied into deferred work, so it outlives the reader.
struct Resolver {
    // Points at the Builder, so a copy of this must not be used once the Builder is gone.
    Builder* builder;
    // The object whose field is being filled, for error messages; not the object referred to.
    std::string path_;
    Builder& b() const { return *builder; }

    GameObject* object(const std::string& path, const std::string& field) const {
        GameObject* o = b().findPath(path);
        if (!o) b().fail(path_, field, "no object at '" + path + "'");
        return o;
    }
    // "path" or "path:Type".
    Component* componentRef(const std::string& ref, const std::string& field, const ComponentSlot& slot) const {
        // "Hud/Bar:Slider" splits into "Hud/Bar" and "Slider". Object names cannot contain a
        // colon, so one in the reference starts the type. Without a colon, substr() up to npos
        // keeps the whole text as the path.
        const auto colon = ref.rfind(':');
        const std::string path = ref.substr(0, colon);
        GameObject* o = object(path, field);
        if (colon != std::string::npos) {
            const std::string type = ref.substr(colon + 1);
            Component* c = o->getComponentByType(type);
            if (!c) b().fail(path_, field, "object '" + path + "' has no " + type);
            // The type name came from the data, so it may name a component that exists but does
            // not suit the C++ type of the field.
            if (!slot.accepts(c)) b().fail(path_, field, type + " on '" + path + "' is not the kind this field holds");
            return c;
        }
        // With no type given, the first component that fits is taken, so an object with several of
        // one kind needs the "path:Type" form to choose by type.
        for (auto& c : o->components())
            if (slot.accepts(c.get())) return c.get();
        b().fail(path_, field, "object '" + path + "' has no component of the kind this field holds");
    }
    // Takes the first component that offers the method, looking only at the named type when the
    // target has one. The lookup happens during the load, so a misspelt method fails the scene and
    // not a later click.
    void bind(Event& ev, const std::string& field, const std::string& target, const std::string& method,
              const Value& argument) const {
        const auto colon = target.rfind(':');
        const std::string path = target.substr(0, colon);
        GameObject* o = object(path, field);
        Component* chosen = nullptr;
        const BindableMethod* m = nullptr;
        auto& registry = ComponentRegistry::instance();
        for (auto& c : o->components()) {
            if (colon != std::string::npos && c->typeName() != target.substr(colon + 1)) continue;
            const ComponentType* type = registry.find(c->typeName());
            if (!type) continue;
            auto it = type->methods.find(method);
            if (it == type->methods.end()) continue;
            chosen = c.get();
            m = &it->second;
            break;
        }
        if (!chosen) b().fail(path_, field, "no method '" + method + "' on '" + target + "'");
        // Only a fixed argument can be judged here; the control's own value is not known until the
        // event fires.
        if (m->arg == BindableMethod::Arg::None && !std::holds_alternative<std::monostate>(argument))
            b().fail(path_, field, "method '" + method + "' takes no argument");
        // Copied, so the binding does not depend on the registry's entry.
        auto call = m->call;
        ev.addBinding({target, method, argument,
                       [call, chosen, method, life = chosen->lifeToken()](const Value& v) {
                           // The event may outlive its target. The token is tested before the raw
                           // pointer is touched, and a call to a destroyed component does nothing.
                           if (!life.expired()) chosen->runHook(method, [&] { call(*chosen, v); });
                       }});
    }

};

// Reads one component's fields from its JSON object; every key must be a field the type names.
class JsonFieldReader : public Fields {
public:
    // Keeps references to the Builder and the JSON fields, so a reader is good only while both
    // exist. Deferred work therefore gets a Resolver and not the reader.
    JsonFieldReader(Builder& builder, GameObject& object, const Json& fields)
        : b_(builder), fields_(fields), path_(object.path()) {}

    // Has to run after describe(): take() notes each key the component asked for, and a key nobody
    // asked for is refused here.
    void checkAllUsed(const std::string& typeName) const {
        for (auto& [key, value] : fields_.items())
            if (!used_.count(key)) b_.fail(path_, key, "unknown field of " + typeName);
    }

    // A missing key leaves the component's own default in place, here and in the other overloads.
    void field(std::string_view name, bool& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_boolean()) wrong(name, "true or false");
            v = j->get<bool>();
        }
    }
    void field(std::string_view name, int& v) override {
        if (const Json* j = take(name)) {
            // 3.0 is refused just like 3.5, because the parser stores both as floating point.
            if (!j->is_number_integer()) wrong(name, "a whole number");
            if (!jsonToInt(*j, v)) wrong(name, "a whole number that fits 32 bits");
        }
    }
    void field(std::string_view name, float& v) override {
        if (const Json* j = take(name)) {
            if (!jsonToFloat(*j, v)) wrong(name, "a number within the range of a float");
        }
    }
    void field(std::string_view name, std::string& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_string()) wrong(name, "a text");
            v = j->get<std::string>();
        }
    }
    void field(std::string_view name, Vec2& v) override {
        if (const Json* j = take(name)) {
            auto n = numbers(name, *j, 2, 2);
            v = {n[0], n[1]};
        }
    }
    void field(std::string_view name, Vec3& v) override {
        if (const Json* j = take(name)) {
            auto n = numbers(name, *j, 2, 3);
            // Two numbers are enough: [3, 4] becomes 3, 4, 0, whatever z the component had before.
            v = {n[0], n[1], n.size() > 2 ? n[2] : 0.f};
        }
    }
    void field(std::string_view name, Color& v) override {
        if (const Json* j = take(name)) v = color(name, *j);
    }
    void field(std::string_view name, std::vector<int>& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_array()) wrong(name, "a list of whole numbers");
            // A list in the data replaces the default entries and is not added to them; [] leaves
            // the field empty.
            v.clear();
            for (auto& e : *j) {
                int n = 0;
                if (!jsonToInt(e, n)) wrong(name, "a list of whole numbers that fit 32 bits");
                v.push_back(n);
            }
        }
    }
    void field(std::string_view name, std::vector<float>& v) override {
        if (const Json* j = take(name)) {
            // An empty list is allowed; the upper bound is 1,048,576 numbers.
            auto n = numbers(name, *j, 0, 1 << 20);
            v.assign(n.begin(), n.end());
        }
    }
    void field(std::string_view name, std::vector<std::string>& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_array()) wrong(name, "a list of texts");
            v.clear();
            for (auto& e : *j) {
                if (!e.is_string()) wrong(name, "a list of texts");
                v.push_back(e.get<std::string>());
            }
        }
    }
    void enumeration(std::string_view name, int& v, const std::vector<std::string>& names) override {
        const Json* j = take(name);
        if (!j) return;
        if (j->is_number_integer()) {
            int n = -1;
            jsonToInt(*j, n);
            // With three names, 0 to 2 pass. The message prints the JSON number itself, since n
            // cannot hold one beyond 32 bits.
            if (n < 0 || n >= static_cast<int>(names.size()))
                b_.fail(path_, std::string(name), "value " + j->dump() + " is out of range");
            v = n;
            return;
        }
        if (!j->is_string()) wrong(name, "a member name");
        const std::string text = j->get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == text) {
                v = static_cast<int>(i);
                return;
            }
        b_.fail(path_, std::string(name), "unknown member '" + text + "'");
    }
    void field(std::string_view name, GameObject*& v) override {
        const Json* j = take(name);
        if (!j) return;
        // An explicit null clears the reference, while a missing key keeps the default.
        if (j->is_null()) {
            v = nullptr;
            return;
        }
        if (!j->is_string()) wrong(name, "an object path");
        // The target may come later in the text, so only its path is kept for now and the lookup
        // waits.
        defer(name, [r = resolver(), path = j->get<std::string>(), f = std::string(name), &v] { v = r.object(path, f); });
    }
    void field(std::string_view name, std::vector<GameObject*>& v) override {
        const Json* j = take(name);
        if (!j) return;
        // Unlike a single reference, a list does not accept null; [] is the way to empty it.
        const auto paths = texts(name, *j);
        defer(name, [r = resolver(), paths, f = std::string(name), &v] {
            v.clear();
            for (auto& p : paths) v.push_back(r.object(p, f));
        });
    }
    void component(std::string_view name, ComponentSlot slot, bool isList) override {
        const Json* j = take(name);
        if (!j) return;
        if (j->is_null() && !isList) {
            slot.clear();
            return;
        }
        std::vector<std::string> refs = isList ? texts(name, *j) : std::vector<std::string>{};
        if (!isList) {
            if (!j->is_string()) wrong(name, "a component reference");
            refs.push_back(j->get<std::string>());
        }
        defer(name, [r = resolver(), refs, slot, f = std::string(name)] {
            // For a list field assign() appends, so the defaults have to go first.
            slot.clear();
            for (auto& ref : refs) slot.assign(r.componentRef(ref, f, slot));
        });
    }
    void field(std::string_view name, Event& ev) override {
        const Json* j = take(name);
        if (!j) return;
        if (!j->is_array()) wrong(name, "a list of {target, method, argument}");
        for (const Json& call : *j) {
            // contains() is asked before find() is dereferenced, since find() gives the end
            // iterator for a missing key.
            if (!call.is_object() || !call.contains("target") || !call.contains("method") ||
                !call.find("target")->is_string() || !call.find("method")->is_string())
                wrong(name, "a list of {target, method, argument}");
            for (auto& [k, unused] : call.items())
                if (k != "target" && k != "method" && k != "argument")
                    b_.fail(path_, std::string(name), "unknown key '" + k + "' in an event binding");
            const auto arg = call.find("argument");
            // A missing argument and an explicit null both become an empty Value, which makes the
            // event pass the control's own value.
            Value argument = toValue(name, arg != call.end() ? *arg : Json());
            // Each binding is queued separately and in list order, and is added after whatever the
            // event already holds.
            defer(name, [r = resolver(), &ev, f = std::string(name), target = call.find("target")->get<std::string>(),
                         method = call.find("method")->get<std::string>(), argument] {
                r.bind(ev, f, target, method, argument);
            });
        }
    }

private:
    Resolver resolver() const { return Resolver{&b_, path_}; }
    // Marks the key as known even if its value is then refused. The pointer leads into the JSON
    // and must not be kept for deferred work.
    const Json* take(std::string_view name) {
        const std::string key(name);
        auto it = fields_.find(key);
        if (it == fields_.end()) return nullptr;
        used_.insert(key);
        return &*it;
    }
    [[noreturn]] void wrong(std::string_view name, const std::string& expected) const {
        b_.fail(path_, std::string(name), "expected " + expected);
    }
    // The queued function must own copies of the texts it needs: fields merged from several layers
    // live in a temporary that is gone before the work runs.
    void defer(std::string_view name, std::function<void()> f) {
        b_.defer({path_, std::string(name), std::move(f)});
    }
    std::vector<float> numbers(std::string_view name, const Json& j, std::size_t least, std::size_t most) const {
        // Both limits are inclusive, so limits of 2 and 3 accept [1, 2] and [1, 2, 3].
        if (!j.is_array() || j.size() < least || j.size() > most)
            wrong(name, least == most ? "a list of " + std::to_string(least) + " numbers" : "a list of numbers");
        std::vector<float> out;
        for (auto& e : j) {
            float x = 0.f;
            if (!jsonToFloat(e, x)) wrong(name, "a list of numbers within the range of a float");
            out.push_back(x);
        }
        return out;
    }
    std::vector<std::string> texts(std::string_view name, const Json& j) const {
        if (!j.is_array()) wrong(name, "a list of paths");
        std::vector<std::string> out;
        for (auto& e : j) {
            if (!e.is_string()) wrong(name, "a list of paths");
            out.push_back(e.get<std::string>());
        }
        return out;
    }
    Color color(std::string_view name, const Json& j) const {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // The digits are checked before conversion, because std::stoi would take a sign and
            // throws on text that is no number.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Pair i starts at character 1 + 2i: in "#ff8000", byte(1) reads "80" and gives
                // 128.
                auto byte = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16); };
                return Color::rgba(byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 255);
            }
            wrong(name, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        // In the list form the numbers are taken as they stand, and a missing fourth is an alpha
        // of 1.
        auto n = numbers(name, j, 3, 4);
        return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
    }
    Value toValue(std::string_view name, const Json& j) const {
        if (j.is_null()) return {};
        if (j.is_boolean()) return j.get<bool>();
        int i = 0;
        float x = 0.f;
        // The order matters: 5 stays an int, while 5.0 and a whole number too large for an int,
        // such as 3000000000, go on to the float test.
        if (j.is_number_integer() && jsonToInt(j, i)) return i;
        if (jsonToFloat(j, x)) return x;
        if (j.is_string()) return j.get<std::string>();
        wrong(name, "an event argument (flag, number or text)");
    }
    Builder& b_;
    const Json& fields_;
    std::string path_;
    // The keys describe() asked for, compared with the JSON by checkAllUsed().
    std::set<std::string> used_;
};

void Builder::indexTemplates() {
    const auto it = doc_.find("templates");
    if (it == doc_.end()) return;
    if (!it->is_object()) fail("", "templates", "expected {\"name\": {object}}");
    // Only the address is kept. Whether the body is an object is checked when a template is used,
    // so an unused one is not looked at.
    for (auto& [name, body] : it->items()) templates_[name] = &body;
}

// Counts the node itself and everything below it, but not the keys: {"a": 1, "b": [2, 3]} is 5.
// Counts of objects and lists are remembered, so a template used a thousand times is walked once.
std::size_t Builder::valueCount(const Json& j) {
    if (auto it = templateSizes_.find(&j); it != templateSizes_.end()) return it->second;
    std::size_t n = 1;
    if (j.is_structured())
        for (const Json& e : j) n += valueCount(e);
    if (j.is_structured()) templateSizes_[&j] = n;
    return n;
}

// Puts the templates an object uses below its own layers, the deepest first. The name is read from
// the topmost layer that gives one; a template's own "template" key names the next one down.
void Builder::addTemplates(Layers& layers, const std::string& where) {
    const Json* nameJson = layers.find("template");
    std::vector<const Json*> chain;
    std::vector<std::string> names;
    while (nameJson) {
        if (!nameJson->is_string()) fail(where, "template", "expected a template name");
        const std::string name = nameJson->get<std::string>();
        // Templates a and b that use each other are reported as "a -> b -> a".
        for (const std::string& seen : names)
            if (seen == name) {
                std::string cycle;
                for (const std::string& n : names) cycle += n + " -> ";
                fail(where, "template", "template '" + name + "' uses itself: " + cycle + name);
            }
        names.push_back(name);
        // Tested after the name is added, so a chain of exactly the maximum length still passes.
        if (static_cast<int>(names.size()) > SceneLoader::kMaxTemplateChain)
            fail(where, "template", "templates nest more than " + std::to_string(SceneLoader::kMaxTemplateChain) +
                                        " deep at '" + name + "'");
        const auto it = templates_.find(name);
        if (it == templates_.end()) fail(where, "template", "unknown template '" + name + "'");
        const Json& body = *it->second;
        if (!body.is_object()) fail(where, "template", "template '" + name + "' is not an object");
        // Templates used inside templates multiply; a bound on what they copy keeps the load linear.
        charge(valueCount(body), where, "template");
        chain.push_back(&body);
        const auto next = body.find("template");
        nameJson = next == body.end() ? nullptr : &*next;
    }
    // The chain runs from the nearest template to the deepest and goes in reversed: if the object
    // uses a and a uses b, the layers become b, a, then the object's own.
    layers.list.insert(layers.list.begin(), chain.rbegin(), chain.rend());
}

// Takes the scene's top list; deeper levels go straight from buildObject() to buildChildren().
void Builder::buildObjects(const Json& list, GameObject* parent, const std::string& parentPath) {
    if (!list.is_array()) fail(parentPath, "children", "expected a list of objects");
    std::vector<const Json*> nodes;
    for (const Json& node : list) nodes.push_back(&node);
    buildChildren(nodes, parent, parentPath);
}

void Builder::buildChildren(const std::vector<const Json*>& nodes, GameObject* parent, const std::string& parentPath) {
    for (const Json* node : nodes) {
        if (!node->is_object()) fail(parentPath, "children", "expected an object");
        const auto items = node->find("list");
        if (items == node->end()) {
            buildObject(Layers{{node}}, parent, parentPath);
            continue;
        }
        // One template, many instances: {"template": "slot", "list": [{...}, {...}]}
        if (!items->is_array()) fail(parentPath, "list", "expected a list of objects");
        // Each instance copies its owner, which may hold lists of its own: that counts like a template.
        const std::size_t ownerSize = valueCount(*node) - valueCount(*items);
        // The owner of a "list" is no object itself: it yields one object per item, and none for
        // an empty list.
        for (const Json& item : *items) {
            if (!item.is_object()) fail(parentPath, "list", "expected a list of objects");
            // An owner of 10 values whose list accounts for 6 of them charges 4 for each item.
            charge(ownerSize, parentPath.empty() ? "<root>" : parentPath, "list");
            // The item comes after its owner, so its keys win. Naming the owner as well is what
            // lets checkKeys() accept its "list" key.
            buildObject(Layers{{node, &item}, node}, parent, parentPath);
        }
    }
}

// Called before the expansion it counts, so a scene that multiplies stops at the limit and not
// after its objects are made. A total equal to the limit passes.
void Builder::charge(std::size_t values, const std::string& where, const std::string& field) {
    templateValuesUsed_ += values;
    if (templateValuesUsed_ > SceneLoader::kMaxTemplateValues)
        fail(where, field, "templates and lists expand to more than " +
                               std::to_string(SceneLoader::kMaxTemplateValues) +
                               " values; the scene is too large once expanded");
}

void Builder::checkKeys(const Layers& layers, const std::string& path) const {
    static const std::unordered_set<std::string> known = {"name",       "active",   "position", "rotation", "scale",
                                                          "components", "children", "comment",  "template"};
    // "list" is accepted only in the layer that was expanded. In a template's body or in an item
    // it would have no effect, so it is refused there.
    for (const Json* layer : layers.list)
        for (auto& [key, value] : layer->items())
            if (!known.count(key) && !(key == "list" && layer == layers.listOwner)) fail(path, key, "unknown object key");
}

// Children of every layer, the deepest template's first.
std::vector<const Json*> Builder::children(const Layers& layers, const std::string& path) const {
    std::vector<const Json*> out;
    // Children are collected and never merged by name: if a template and its instance both have a
    // child "Icon", both are built, and buildObject() refuses the second for sharing a path.
    for (const Json* layer : layers.list) {
        const auto it = layer->find("children");
        if (it == layer->end()) continue;
        if (!it->is_array()) fail(path, "children", "expected a list of objects");
        for (const Json& child : *it) out.push_back(&child);
    }
    return out;
}

void Builder::buildObject(const Layers& given, GameObject* parent, const std::string& parentPath) {
    // Until the name is known, errors can only point at the parent, or at "<root>" for a top
    // object.
    const std::string provisional = parentPath.empty() ? "<root>" : parentPath;
    Layers layers = given;
    // Templates go in before the name is looked up, because a template may supply it.
    addTemplates(layers, provisional);
    const Json* nameJson = layers.find("name");
    if (!nameJson || !nameJson->is_string()) fail(provisional, "name", "every object needs a name");
    const std::string name = nameJson->get<std::string>();
    // A slash separates objects and a colon introduces a component type in references, so a name
    // holding either could not be referred to.
    if (name.empty() || name.find('/') != std::string::npos || name.find(':') != std::string::npos)
        fail(provisional, "name", "'" + name + "' is not a valid object name");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    // Claims the path and finds duplicates in one lookup; the object is filled in below.
    auto [slot, added] = paths_.try_emplace(path, nullptr);
    if (!added) fail(path, "name", "two objects share this path");
    checkKeys(layers, path);

    GameObject& object = scene_->createObject(name, parent);
    // The iterator is still valid because no path was inserted since the claim. Children, which
    // insert their own, are built further down.
    slot->second = &object;

    auto vec3 = [&](const char* key, Vec3 fallback, bool scalarIsUniform) {
        const Json* j = layers.find(key);
        if (!j) return fallback;
        float k = 0.f;
        if (j->is_number()) {
            if (!jsonToFloat(*j, k)) fail(path, key, "number out of range");
            // A single number means a turn about z for rotation, so 90 gives 0, 0, 90. For scale
            // it applies to each axis, so 2 gives 2, 2, 2.
            return scalarIsUniform ? Vec3{k, k, k} : Vec3{0.f, 0.f, k};
        }
        if (!j->is_array() || j->size() < 2 || j->size() > 3) fail(path, key, "expected [x, y] or [x, y, z]");
        // With two numbers z comes from the fallback: a scale of [2, 3] becomes 2, 3, 1, where a z
        // of 0 would flatten the object.
        Vec3 v{0.f, 0.f, fallback.z};
        float* out[] = {&v.x, &v.y, &v.z};
        for (std::size_t i = 0; i < j->size(); ++i)
            if (!jsonToFloat((*j)[i], *out[i])) fail(path, key, "expected [x, y] or [x, y, z] of numbers in range");
        return v;
    };
    object.localPosition = vec3("position", {}, false);
    object.localRotation = vec3("rotation", {}, false);
    object.localScale = vec3("scale", {1.f, 1.f, 1.f}, true);
    if (const Json* active = layers.find("active")) {
        if (!active->is_boolean()) fail(path, "active", "expected true or false");
        object.setActive(active->get<bool>());
    }
    buildComponents(object, layers);
    // A template whose children use that same template passes the chain check, which looks at one
    // object at a time; the growing total in charge() is what bounds it.
    buildChildren(children(layers, path), &object, path);
}

// Components in the order their types first appear; a type given by several layers takes its fields
// from each, the later layer winning per field.
void Builder::buildComponents(GameObject& object, const Layers& layers) {
    const std::string path = object.path();
    struct Entry {
        std::string key;
        std::vector<const Json*> parts;
    };
    std::vector<Entry> entries;
    // Holds positions in entries and not pointers, since the vector moves its elements as it
    // grows.
    std::unordered_map<std::string, std::size_t> index;
    for (const Json* layer : layers.list) {
        const auto comps = layer->find("components");
        if (comps == layer->end()) continue;
        if (!comps->is_object()) fail(path, "components", "expected {\"Type\": {fields}}");
        for (auto& [key, fields] : comps->items()) {
            // The position offered is the one a new entry is about to take; for a key seen before,
            // emplace() ignores it and returns the earlier one. Whole keys are compared, so
            // "Slider" and "Slider#2" stay apart.
            auto [at, added] = index.emplace(key, entries.size());
            if (added) {
                if (entries.size() >= SceneLoader::kMaxComponentsPerObject)
                    fail(path, "components", "more than " + std::to_string(SceneLoader::kMaxComponentsPerObject) +
                                                 " components on one object");
                entries.push_back({key, {}});
            }
            entries[at->second].parts.push_back(&fields);
        }
    }
    for (const Entry& e : entries) {
        const std::string typeName = e.key.substr(0, e.key.find('#'));
        for (const Json* part : e.parts)
            if (!part->is_object()) fail(path, typeName, "expected the fields as an object");
        // With one layer there is nothing to merge, so the document's own object is read without a
        // copy.
        if (e.parts.size() == 1) {
            buildComponent(object, e.key, *e.parts.front());
            continue;
        }
        Json merged = Json::object();
        // An ordered object searches its members one by one on each insertion. Appending to its
        // container directly, with a separate index to keep keys unique, holds the merge to linear
        // time.
        auto& members = static_cast<Json::object_t::Container&>(*merged.get_ptr<Json::object_t*>());
        std::unordered_map<std::string, std::size_t> at;
        for (const Json* part : e.parts)
            for (auto& [field, value] : part->items()) {
                // If a template gives width 10 and the instance width 20, the result is 20 in the
                // place where width first stood. A value is replaced whole, lists included.
                auto [hit, added] = at.emplace(field, members.size());
                if (added) members.emplace_back(field, value);
                else members[hit->second].second = value;
            }
        buildComponent(object, e.key, merged);
    }
}

void Builder::buildComponent(GameObject& object, const std::string& key, const Json& fields) {
    // "Type#2" puts a second component of one type on an object.
    const std::string typeName = key.substr(0, key.find('#'));
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) fail(object.path(), "", "unknown component type '" + typeName + "'");
    // Attached before its fields are read, so the object already owns the component when deferred
    // work takes references into it.
    Component& c = object.attach(type->create(), type->name);
    JsonFieldReader reader(*this, object, fields);
    c.describe(reader);
    reader.checkAllUsed(type->name);
}

std::unique_ptr<Scene> Builder::run() {
    if (!doc_.is_object()) fail("", "", "expected a JSON object at the top");
    if (const auto format = doc_.find("format"); format != doc_.end()) {
        int version = 0;
        if (!jsonToInt(*format, version) || version > kFormatVersion)
            fail("", "format", "this build reads scene format " + std::to_string(kFormatVersion) + " or older");
    }
    // "comment" and "scene" are accepted but not read here.
    for (auto& [key, value] : doc_.items())
        if (key != "format" && key != "objects" && key != "templates" && key != "comment" && key != "scene")
            fail("", key, "unknown top-level key");
    // Indexed before any object is built, so the templates may stand after the objects in the
    // text.
    indexTemplates();
    // About one object per few dozen bytes of text; growing the table as it fills is what it saves.
    paths_.reserve(textBytes_ / 48 + 16);
    scene_ = std::make_unique<Scene>(sceneName_);
    scene_->beginBuilding();
    if (const auto objects = doc_.find("objects"); objects != doc_.end()) buildObjects(*objects, nullptr, "");
    // By now each path is known, so a reference may point forwards or backwards. The work must not
    // defer more, since that could move the vector during this loop.
    for (auto& d : deferred_) d.resolve();
    // A member is not moved on return by itself, and a unique_ptr cannot be copied.
    return std::move(scene_);
}

} // namespace

std::unique_ptr<Scene> SceneLoader::build(const std::string& sceneName, const std::string& jsonText) {
    // Checked before parsing, so an oversized text costs no document.
    if (jsonText.size() > kMaxTextBytes)
        throw SceneLoadError(sceneName, "", "",
                             "the scene text is " + std::to_string(jsonText.size()) + " bytes; at most " +
                                 std::to_string(kMaxTextBytes) + " are read");
    Json doc;
    std::string error;
    if (!parseBoundedJson(jsonText, kMaxNesting, doc, error))
        throw SceneLoadError(sceneName, "", "", "not valid JSON " + error);
    return build(sceneName, doc, jsonText.size());
}

std::unique_ptr<Scene> SceneLoader::build(const std::string& sceneName, const Json& doc, std::size_t textBytes) {
    // Only SceneLoadError leaves: the game reports a failed load and carries on.
    try {
        // The Builder lives until run() is over, which is as long as the queued resolvers need it.
        return Builder(sceneName, doc, textBytes).run();
    } catch (const SceneLoadError&) {
        // Must be caught first: it is a std::exception too, and the last handler would wrap it and
        // lose its object and field.
        throw;
    } catch (const std::bad_alloc&) {
        throw SceneLoadError(sceneName, "", "", "not enough memory to build the scene");
    } catch (const std::exception& e) {
        // Catches standard exceptions thrown while building, for instance by a component's
        // describe(); only the scene's name is known here.
        throw SceneLoadError(sceneName, "", "", std::string("cannot be built: ") + e.what());
    }
}

} // namespace orvo
