#include "engine/scene/SceneLoader.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"

namespace orvo {

using Json = nlohmann::ordered_json;

namespace {
std::string describeError(const std::string& scene, const std::string& object, const std::string& field,
                          const std::string& problem) {
    std::string where = "scene '" + scene + "'";
    if (!object.empty()) where += ", object '" + object + "'";
    if (!field.empty()) where += ", field '" + field + "'";
    return where + ": " + problem;
}
} // namespace

SceneLoadError::SceneLoadError(const std::string& scene_, const std::string& object_, const std::string& field_,
                               const std::string& problem_)
    : std::runtime_error(describeError(scene_, object_, field_, problem_)),
      scene(scene_), object(object_), field(field_), problem(problem_) {}

namespace {

constexpr int kFormatVersion = 1;

// Work that waits until every object exists: references and event bindings.
struct Deferred {
    std::string object, field;
    std::function<void()> resolve;
};

class Builder {
public:
    Builder(std::string sceneName, const Json& doc) : sceneName_(std::move(sceneName)), doc_(doc) {}

    std::unique_ptr<Scene> run();

    [[noreturn]] void fail(const std::string& object, const std::string& field, const std::string& problem) const {
        throw SceneLoadError(sceneName_, object, field, problem);
    }
    Scene& scene() { return *scene_; }
    void defer(Deferred d) { deferred_.push_back(std::move(d)); }
    GameObject* findPath(const std::string& path) const { return scene_->find(path); }
    const std::string& sceneName() const { return sceneName_; }

private:
    Json expandTemplate(const Json& node, const std::string& where) const;
    void buildObjects(const Json& list, GameObject* parent, const std::string& parentPath);
    void buildObject(const Json& node, GameObject* parent, const std::string& parentPath);
    void buildComponent(GameObject& object, const std::string& key, const Json& fields);

    std::string sceneName_;
    const Json& doc_;
    std::unique_ptr<Scene> scene_;
    std::vector<Deferred> deferred_;
};

// Resolves references once every object exists; copied into deferred work, so it outlives the reader.
struct Resolver {
    Builder* builder;
    std::string path_;
    Builder& b() const { return *builder; }

    GameObject* object(const std::string& path, const std::string& field) const {
        GameObject* o = b().findPath(path);
        if (!o) b().fail(path_, field, "no object at '" + path + "'");
        return o;
    }
    // "path" or "path:Type".
    Component* componentRef(const std::string& ref, const std::string& field, const ComponentSlot& slot) const {
        const auto colon = ref.rfind(':');
        const std::string path = ref.substr(0, colon);
        GameObject* o = object(path, field);
        if (colon != std::string::npos) {
            const std::string type = ref.substr(colon + 1);
            Component* c = o->getComponentByType(type);
            if (!c) b().fail(path_, field, "object '" + path + "' has no " + type);
            if (!slot.accepts(c)) b().fail(path_, field, type + " on '" + path + "' is not the kind this field holds");
            return c;
        }
        for (auto& c : o->components())
            if (slot.accepts(c.get())) return c.get();
        b().fail(path_, field, "object '" + path + "' has no component of the kind this field holds");
    }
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
        if (m->arg == BindableMethod::Arg::None && !std::holds_alternative<std::monostate>(argument))
            b().fail(path_, field, "method '" + method + "' takes no argument");
        auto call = m->call;
        ev.addBinding({target, method, argument,
                       [call, chosen, life = chosen->lifeToken()](const Value& v) {
                           if (!life.expired()) call(*chosen, v);
                       }});
    }

};

// Reads one component's fields from its JSON object; every key must be a field the type names.
class JsonFieldReader : public Fields {
public:
    JsonFieldReader(Builder& builder, GameObject& object, const Json& fields)
        : b_(builder), fields_(fields), path_(object.path()) {}

    void checkAllUsed(const std::string& typeName) const {
        for (auto& [key, value] : fields_.items())
            if (!used_.count(key)) b_.fail(path_, key, "unknown field of " + typeName);
    }

    void field(std::string_view name, bool& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_boolean()) wrong(name, "true or false");
            v = j->get<bool>();
        }
    }
    void field(std::string_view name, int& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_number_integer()) wrong(name, "a whole number");
            v = j->get<int>();
        }
    }
    void field(std::string_view name, float& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_number()) wrong(name, "a number");
            v = j->get<float>();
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
            v = {n[0], n[1], n.size() > 2 ? n[2] : 0.f};
        }
    }
    void field(std::string_view name, Color& v) override {
        if (const Json* j = take(name)) v = color(name, *j);
    }
    void field(std::string_view name, std::vector<int>& v) override {
        if (const Json* j = take(name)) {
            if (!j->is_array()) wrong(name, "a list of whole numbers");
            v.clear();
            for (auto& e : *j) {
                if (!e.is_number_integer()) wrong(name, "a list of whole numbers");
                v.push_back(e.get<int>());
            }
        }
    }
    void field(std::string_view name, std::vector<float>& v) override {
        if (const Json* j = take(name)) {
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
            const int n = j->get<int>();
            if (n < 0 || n >= static_cast<int>(names.size()))
                b_.fail(path_, std::string(name), "value " + std::to_string(n) + " is out of range");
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
        if (j->is_null()) {
            v = nullptr;
            return;
        }
        if (!j->is_string()) wrong(name, "an object path");
        defer(name, [r = resolver(), path = j->get<std::string>(), f = std::string(name), &v] { v = r.object(path, f); });
    }
    void field(std::string_view name, std::vector<GameObject*>& v) override {
        const Json* j = take(name);
        if (!j) return;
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
            slot.clear();
            for (auto& ref : refs) slot.assign(r.componentRef(ref, f, slot));
        });
    }
    void field(std::string_view name, Event& ev) override {
        const Json* j = take(name);
        if (!j) return;
        if (!j->is_array()) wrong(name, "a list of {target, method, argument}");
        for (const Json& call : *j) {
            if (!call.is_object() || !call.contains("target") || !call.contains("method") ||
                !call["target"].is_string() || !call["method"].is_string())
                wrong(name, "a list of {target, method, argument}");
            for (auto& [k, unused] : call.items())
                if (k != "target" && k != "method" && k != "argument")
                    b_.fail(path_, std::string(name), "unknown key '" + k + "' in an event binding");
            Value argument = toValue(name, call.contains("argument") ? call["argument"] : Json());
            defer(name, [r = resolver(), &ev, f = std::string(name), target = call["target"].get<std::string>(),
                         method = call["method"].get<std::string>(), argument] {
                r.bind(ev, f, target, method, argument);
            });
        }
    }

private:
    Resolver resolver() const { return Resolver{&b_, path_}; }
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
    void defer(std::string_view name, std::function<void()> f) {
        b_.defer({path_, std::string(name), std::move(f)});
    }
    std::vector<float> numbers(std::string_view name, const Json& j, std::size_t least, std::size_t most) const {
        if (!j.is_array() || j.size() < least || j.size() > most)
            wrong(name, least == most ? "a list of " + std::to_string(least) + " numbers" : "a list of numbers");
        std::vector<float> out;
        for (auto& e : j) {
            if (!e.is_number()) wrong(name, "a list of numbers");
            out.push_back(e.get<float>());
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
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto byte = [&](int i) { return std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16); };
                return Color::rgba(byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 255);
            }
            wrong(name, "a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        auto n = numbers(name, j, 3, 4);
        return {n[0], n[1], n[2], n.size() > 3 ? n[3] : 1.f};
    }
    Value toValue(std::string_view name, const Json& j) const {
        if (j.is_null()) return {};
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_number_integer()) return j.get<int>();
        if (j.is_number()) return j.get<float>();
        if (j.is_string()) return j.get<std::string>();
        wrong(name, "an event argument (flag, number or text)");
    }
    Builder& b_;
    const Json& fields_;
    std::string path_;
    std::set<std::string> used_;
};

// Instance keys win over the template's; components merge per type; children add up.
Json merge(const Json& base, const Json& over) {
    Json out = base;
    for (auto& [key, value] : over.items()) {
        if (key == "components" && out.contains(key) && out[key].is_object() && value.is_object()) {
            for (auto& [type, fields] : value.items()) {
                if (out[key].contains(type) && out[key][type].is_object() && fields.is_object())
                    for (auto& [f, v] : fields.items()) out[key][type][f] = v;
                else
                    out[key][type] = fields;
            }
        } else if (key == "children" && out.contains(key) && out[key].is_array() && value.is_array()) {
            for (auto& child : value) out[key].push_back(child);
        } else {
            out[key] = value;
        }
    }
    return out;
}

Json Builder::expandTemplate(const Json& node, const std::string& where) const {
    if (!node.contains("template")) return node;
    const Json& nameJson = node["template"];
    if (!nameJson.is_string()) fail(where, "template", "expected a template name");
    const std::string name = nameJson.get<std::string>();
    if (!doc_.contains("templates") || !doc_["templates"].contains(name))
        fail(where, "template", "unknown template '" + name + "'");
    Json over = node;
    over.erase("template");
    // A template may itself use a template.
    return merge(expandTemplate(doc_["templates"][name], "template " + name), over);
}

void Builder::buildObjects(const Json& list, GameObject* parent, const std::string& parentPath) {
    if (!list.is_array()) fail(parentPath, "children", "expected a list of objects");
    for (const Json& node : list) {
        if (!node.is_object()) fail(parentPath, "children", "expected an object");
        if (node.contains("list")) {
            // One template, many instances: {"template": "slot", "list": [{...}, {...}]}
            const Json& items = node["list"];
            if (!items.is_array()) fail(parentPath, "list", "expected a list of objects");
            Json base = node;
            base.erase("list");
            for (const Json& item : items) buildObject(merge(base, item), parent, parentPath);
        } else {
            buildObject(node, parent, parentPath);
        }
    }
}

void Builder::buildObject(const Json& raw, GameObject* parent, const std::string& parentPath) {
    const std::string provisional = parentPath.empty() ? "<root>" : parentPath;
    const Json node = expandTemplate(raw, provisional);
    if (!node.contains("name") || !node["name"].is_string()) fail(provisional, "name", "every object needs a name");
    const std::string name = node["name"].get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos || name.find(':') != std::string::npos)
        fail(provisional, "name", "'" + name + "' is not a valid object name");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (scene_->find(path)) fail(path, "name", "two objects share this path");

    GameObject& object = scene_->createObject(name, parent);
    static const std::set<std::string> known = {"name", "active", "position", "rotation", "scale", "components",
                                                "children", "comment"};
    for (auto& [key, value] : node.items())
        if (!known.count(key)) fail(path, key, "unknown object key");

    auto vec3 = [&](const char* key, Vec3 fallback, bool scalarIsUniform) {
        if (!node.contains(key)) return fallback;
        const Json& j = node[key];
        if (j.is_number()) {
            const float k = j.get<float>();
            return scalarIsUniform ? Vec3{k, k, k} : Vec3{0.f, 0.f, k};
        }
        if (!j.is_array() || j.size() < 2 || j.size() > 3) fail(path, key, "expected [x, y] or [x, y, z]");
        for (auto& e : j)
            if (!e.is_number()) fail(path, key, "expected [x, y] or [x, y, z]");
        return Vec3{j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : fallback.z};
    };
    object.localPosition = vec3("position", {}, false);
    object.localRotation = vec3("rotation", {}, false);
    object.localScale = vec3("scale", {1.f, 1.f, 1.f}, true);
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) fail(path, "active", "expected true or false");
        object.setActive(node["active"].get<bool>());
    }
    if (node.contains("components")) {
        const Json& comps = node["components"];
        if (!comps.is_object()) fail(path, "components", "expected {\"Type\": {fields}}");
        for (auto& [key, fields] : comps.items()) buildComponent(object, key, fields);
    }
    if (node.contains("children")) buildObjects(node["children"], &object, path);
}

void Builder::buildComponent(GameObject& object, const std::string& key, const Json& fields) {
    // "Type#2" puts a second component of one type on an object.
    const std::string typeName = key.substr(0, key.find('#'));
    const ComponentType* type = ComponentRegistry::instance().find(typeName);
    if (!type) fail(object.path(), "", "unknown component type '" + typeName + "'");
    if (!fields.is_object()) fail(object.path(), typeName, "expected the fields as an object");
    Component& c = object.attach(type->create(), type->name);
    JsonFieldReader reader(*this, object, fields);
    c.describe(reader);
    reader.checkAllUsed(type->name);
}

std::unique_ptr<Scene> Builder::run() {
    if (!doc_.is_object()) fail("", "", "expected a JSON object at the top");
    if (doc_.contains("format")) {
        if (!doc_["format"].is_number_integer() || doc_["format"].get<int>() > kFormatVersion)
            fail("", "format", "this build reads scene format " + std::to_string(kFormatVersion) + " or older");
    }
    for (auto& [key, value] : doc_.items())
        if (key != "format" && key != "objects" && key != "templates" && key != "comment" && key != "scene")
            fail("", key, "unknown top-level key");
    if (doc_.contains("templates") && !doc_["templates"].is_object())
        fail("", "templates", "expected {\"name\": {object}}");
    scene_ = std::make_unique<Scene>(sceneName_);
    scene_->beginBuilding();
    if (doc_.contains("objects")) buildObjects(doc_["objects"], nullptr, "");
    for (auto& d : deferred_) d.resolve();
    return std::move(scene_);
}

} // namespace

std::unique_ptr<Scene> SceneLoader::build(const std::string& sceneName, const std::string& jsonText) {
    Json doc;
    try {
        doc = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        throw SceneLoadError(sceneName, "", "", std::string("not valid JSON: ") + e.what());
    }
    return Builder(sceneName, doc).run();
}

} // namespace orvo
