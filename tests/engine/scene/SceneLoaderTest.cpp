/*
 * Exercises turning scene JSON into a tree of objects with components, and swapping such scenes at
 * run time. Small component types registered under names of their own give the JSON something to
 * refer to; describe() maps keys to members, and registered methods can be bound to events. Tests
 * of good input build a scene and look up objects by path, while two tables of bad input compare
 * the scene, object, field and problem in the thrown SceneLoadError. The scene manager is static
 * state, so its tests unload their scenes before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/FolderSceneSource.h"
#include "engine/scene/SceneLoader.h"

using namespace orvo;

namespace {

// The order of the enumerators is part of the data format: a scene may give the mood as a number,
// so 1 means Angry.
enum class Mood { Calm, Angry, Sad };

// A component with one field of every kind scene data uses.
class Everything : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0.f;
    std::string label;
    Vec2 size{};
    Vec3 offset{};
    Color tint{};
    Mood mood = Mood::Calm;
    std::vector<int> numbers;
    std::vector<float> weights;
    std::vector<std::string> names;
    // Scene data writes these references as paths such as "b/c", or "b/c:LoaderEverything" to name
    // the component as well. The class does not own what they point to.
    GameObject* target = nullptr;
    std::vector<GameObject*> targets;
    Everything* partner = nullptr;
    std::vector<Everything*> crew;
    Event onFire;

    // Written by the three methods below, so that a test can read off which event bindings ran and
    // what they were passed. Between them the methods take nothing, a number and a string.
    int pings = 0;
    int lastAmount = 0;
    std::string lastWord;
    void ping() { ++pings; }
    void give(int amount) { lastAmount = amount; }
    void say(std::string word) { lastWord = std::move(word); }

    // Ties each JSON key to a member. A key that is not listed here is refused as an unknown
    // field, so a new member stays out of reach of scene data until it gets a line of its own.
    void describe(Fields& f) override {
        f.field("flag", flag);
        f.field("count", count);
        f.field("speed", speed);
        f.field("label", label);
        f.field("size", size);
        f.field("offset", offset);
        f.field("tint", tint);
        // Names are matched by position, so this list has to follow the order of Mood: "Sad" is
        // third and gives the value 2.
        f.field("mood", mood, {"Calm", "Angry", "Sad"});
        f.field("numbers", numbers);
        f.field("weights", weights);
        f.field("names", names);
        f.field("target", target);
        f.field("targets", targets);
        f.field("partner", partner);
        f.field("crew", crew);
        f.field("onFire", onFire);
    }
};
// Has no fields and no methods of its own. It serves as the component of the wrong type next to an
// Everything, and as filler where a scene needs many components.
class Other : public Component {};

// Initialising these constants is what registers the types. The string is the name that scene data
// uses, not the C++ class name, and a method has to be listed here before an event can be bound to
// it; a scene that asks for another one gets an error such as "no method 'fly'".
const auto regEverything = defineComponent<Everything>("LoaderEverything")
                               .method("ping", &Everything::ping)
                               .method("give", &Everything::give)
                               .method("say", &Everything::say);
const auto regOther = defineComponent<Other>("LoaderOther").alias("LoaderOldOther");

// Builds and finishes a scene for tests that expect success. The tests of bad input call
// SceneLoader::build() directly, so each of those errors has to be thrown before finishBuilding().
// The returned pointer owns the scene, and references taken from it are valid only while it lives.
std::unique_ptr<Scene> build(const std::string& json) {
    auto scene = SceneLoader::build("fixture", json);
    scene->finishBuilding();
    return scene;
}

// Checks nothing: the path must lead to an object that has the component, or a null pointer is
// dereferenced. Where an object may be absent, use find() and test the result.
Everything& everything(Scene& s, const std::string& path) {
    return *s.find(path)->getComponent<Everything>();
}

} // namespace

TEST(SceneLoader, ReadsEveryFieldKind) {
    // Object a refers to b and b/c, which come later in the text, so references can only be
    // resolved once those objects exist. partner names its component type after a colon, while
    // crew gives bare paths and leaves the type to be taken from the field.
    auto s = build(R"({"format": 1, "objects": [
      {"name": "a", "position": [1, 2], "scale": 2, "active": true, "components": {"LoaderEverything": {
        "flag": true, "count": 7, "speed": 1.5, "label": "hi", "size": [3, 4], "offset": [1, 2, 3],
        "tint": "#ff800080", "mood": "Sad", "numbers": [1, 2], "weights": [0.5], "names": ["x", "y"],
        "target": "b/c", "targets": ["b", "b/c"], "partner": "b/c:LoaderEverything", "crew": ["b/c", "a"]}}},
      {"name": "b", "children": [{"name": "c", "active": false, "components": {"LoaderEverything": {"mood": 1}}}]}
    ]})");
    Everything& a = everything(*s, "a");
    EXPECT_TRUE(a.flag);
    EXPECT_EQ(a.count, 7);
    EXPECT_FLOAT_EQ(a.speed, 1.5f);
    EXPECT_EQ(a.label, "hi");
    EXPECT_EQ(a.size, (Vec2{3, 4}));
    EXPECT_EQ(a.offset, (Vec3{1, 2, 3}));
    // The colour splits into pairs of hex digits: ff is 255 / 255 = 1, and 80 is 128, so green and
    // alpha are 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(a.tint.r, 1.f);
    EXPECT_NEAR(a.tint.g, 128 / 255.f, 1e-6);
    EXPECT_NEAR(a.tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(a.mood, Mood::Sad);
    EXPECT_EQ(a.numbers, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.names, (std::vector<std::string>{"x", "y"}));
    GameObject* c = s->find("b/c");
    EXPECT_EQ(a.target, c);
    EXPECT_EQ(a.targets, (std::vector<GameObject*>{s->find("b"), c}));
    EXPECT_EQ(a.partner, c->getComponent<Everything>());
    EXPECT_EQ(a.crew, (std::vector<Everything*>{c->getComponent<Everything>(), &a}));
    // Two numbers leave z at 0, and a single number for the scale applies to all three axes.
    EXPECT_EQ(s->find("a")->localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(s->find("a")->localScale, (Vec3{2, 2, 2}));
    // Being inactive does not hide the object: find() returned it above, and the references to it
    // were resolved.
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->getComponent<Everything>()->mood, Mood::Angry);
}

TEST(SceneLoader, BindsEventsWithFixedAndDynamicArguments) {
    // The first and third bindings name only the object, so the component that has the method must
    // be picked there; receiver also lists a LoaderOther, which has no such method. The second
    // binding names the component and fixes the argument at 5.
    auto s = build(R"({"objects": [
      {"name": "button", "components": {"LoaderEverything": {"onFire": [
        {"target": "receiver", "method": "ping"},
        {"target": "receiver:LoaderEverything", "method": "give", "argument": 5},
        {"target": "receiver", "method": "say"}]}}},
      {"name": "receiver", "components": {"LoaderOther": {}, "LoaderEverything": {}}}
    ]})");
    Everything& receiver = everything(*s, "receiver");
    // The string passed here reaches only say(). ping() takes nothing, and give() keeps its fixed
    // 5.
    everything(*s, "button").onFire.invoke(std::string("dynamic"));
    EXPECT_EQ(receiver.pings, 1);
    EXPECT_EQ(receiver.lastAmount, 5);
    EXPECT_EQ(receiver.lastWord, "dynamic");
}

TEST(SceneLoader, EventToADestroyedTargetIsDropped) {
    auto s = build(R"({"objects": [
      {"name": "button", "components": {"LoaderEverything": {"onFire": [{"target": "receiver", "method": "ping"}]}}},
      {"name": "receiver", "components": {"LoaderEverything": {}}}
    ]})");
    // The test relies on the object being gone after the tick that follows destroy(). button still
    // carries a binding to it, and invoking that binding has to do nothing.
    s->destroy(*s->find("receiver"));
    s->tick();
    EXPECT_EQ(s->find("receiver"), nullptr);
    everything(*s, "button").onFire.invoke();  // must not touch freed memory (checked under the sanitizer build)
}

TEST(SceneLoader, TemplatesAndListsExpandWithOverrides) {
    // Overrides merge key by key and do not replace the whole component: s1 sets count to 9 and
    // still has the label from the template. Each list item becomes a sibling built from the same
    // owner. bigSlot extends slot through its own template key, so big has both scale 2 and the
    // icon, and its own child is added beside them.
    auto s = build(R"({"templates": {
        "slot": {"components": {"LoaderEverything": {"count": 1, "label": "slot"}},
                 "children": [{"name": "icon"}]},
        "bigSlot": {"template": "slot", "scale": 2}},
      "objects": [
        {"name": "grid", "children": [
          {"template": "slot", "list": [{"name": "s0"}, {"name": "s1", "components": {"LoaderEverything": {"count": 9}}}]},
          {"template": "bigSlot", "name": "big", "children": [{"name": "extra"}]}]}
      ]})");
    EXPECT_EQ(everything(*s, "grid/s0").count, 1);
    EXPECT_EQ(everything(*s, "grid/s1").count, 9);
    EXPECT_EQ(everything(*s, "grid/s1").label, "slot");
    EXPECT_NE(s->find("grid/s1/icon"), nullptr);
    EXPECT_EQ(s->find("grid/big")->localScale.x, 2.f);
    EXPECT_NE(s->find("grid/big/icon"), nullptr);
    EXPECT_NE(s->find("grid/big/extra"), nullptr);
}

TEST(SceneLoader, AliasAndSecondComponentOfOneType) {
    // JSON keys in one object must differ, so a second component of the same type carries a suffix
    // after '#' that is not part of the type name. LoaderOldOther leads to Other through the
    // alias.
    auto s = build(R"({"objects": [{"name": "o", "components": {
        "LoaderOldOther": {}, "LoaderEverything": {"count": 1}, "LoaderEverything#2": {"count": 2}}}]})");
    GameObject* o = s->find("o");
    EXPECT_NE(o->getComponent<Other>(), nullptr);
    std::vector<Everything*> both;
    o->getComponentsInChildren(both);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[1]->count, 2);
}

struct BadScene {
    const char* what;
    const char* json;
    // The path of the object that the error must name. When an entry's template fails or its name
    // is missing, the error gives the parent instead, which is "<root>" for a top-level entry.
    // Empty when the text fails before any object is known.
    const char* object;
    const char* field;
    const char* problemContains;
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneLoaderErrors, NameSceneObjectAndField) {
    const BadScene& bad = GetParam();
    // FAIL() ends the test body if loading succeeds. Only SceneLoadError is caught, so an
    // exception of another type fails the test as well.
    try {
        SceneLoader::build("fixture", bad.json);
        FAIL() << bad.what << ": loaded without error";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.scene, "fixture") << bad.what;
        EXPECT_EQ(e.object, bad.object) << bad.what;
        EXPECT_EQ(e.field, bad.field) << bad.what;
        EXPECT_NE(e.problem.find(bad.problemContains), std::string::npos) << bad.what << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find("fixture"), std::string::npos);
    }
}

// The misspelled keys cuont and positon have to come back in the error's field just as written. A
// nested object is reported by its full path, a/b, not by its own name alone.
INSTANTIATE_TEST_SUITE_P(
    EachKind, SceneLoaderErrors,
    ::testing::Values(
        BadScene{"broken json", R"({"objects": [)", "", "", "not valid JSON"},
        BadScene{"newer format", R"({"format": 99})", "", "format", "format"},
        BadScene{"unknown type", R"({"objects": [{"name": "a", "components": {"Nope": {}}}]})", "a", "",
                 "unknown component type 'Nope'"},
        BadScene{"unknown field", R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"cuont": 1}}}]})",
                 "a", "cuont", "unknown field"},
        BadScene{"wrong kind", R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"count": "x"}}}]})",
                 "a", "count", "whole number"},
        BadScene{"unknown enum member",
                 R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"mood": "Happy"}}}]})", "a", "mood",
                 "Happy"},
        BadScene{"bad colour", R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"tint": "#12"}}}]})",
                 "a", "tint", "colour"},
        BadScene{"dangling object ref",
                 R"({"objects": [{"name": "a", "children": [{"name": "b", "components": {"LoaderEverything": {"target": "ghost"}}}]}]})",
                 "a/b", "target", "no object at 'ghost'"},
        BadScene{"component ref of the wrong kind",
                 R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"partner": "b"}}}, {"name": "b", "components": {"LoaderOther": {}}}]})",
                 "a", "partner", "no component"},
        BadScene{"component ref names a missing type",
                 R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"partner": "a:LoaderOther"}}}]})",
                 "a", "partner", "has no LoaderOther"},
        BadScene{"unknown method",
                 R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"onFire": [{"target": "a", "method": "fly"}]}}}]})",
                 "a", "onFire", "no method 'fly'"},
        BadScene{"argument to a method without one",
                 R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"onFire": [{"target": "a", "method": "ping", "argument": 1}]}}}]})",
                 "a", "onFire", "takes no argument"},
        BadScene{"unknown template", R"({"objects": [{"template": "nope", "name": "a"}]})", "<root>", "template",
                 "unknown template"},
        BadScene{"object without a name", R"({"objects": [{"components": {}}]})", "<root>", "name", "needs a name"},
        BadScene{"duplicate path", R"({"objects": [{"name": "a"}, {"name": "a"}]})", "a", "name", "share"},
        BadScene{"unknown object key", R"({"objects": [{"name": "a", "positon": [1, 2]}]})", "a", "positon",
                 "unknown object key"}));

namespace {

// times must not be negative, because the cast would turn it into a huge size for reserve(). Zero
// gives an empty string.
std::string repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// Objects nested `depth` deep through their children.
std::string deepChildren(int depth) {
    // Each step opens an object and a list, two JSON levels, and the outer object and its list add
    // two more: depth 2 gives 2 * 2 + 2 = 6 levels. As many "]}" close them again, so the brackets
    // balance at any depth.
    return R"({"objects": [)" + repeat(R"({"name": "a", "children": [)", depth) + repeat("]}", depth) + "]}";
}

// Ten templates, each holding ten instances of the one below: 10^10 objects from a few hundred bytes.
std::string templateBomb() {
    // t0 is the leaf and each later template refers ten times to the one before it, so the text
    // grows by about the same amount per template while the objects it describes grow tenfold. The
    // children are named n0 to n9 because siblings of one name are refused for sharing a path.
    std::string templates = R"("t0": {"name": "leaf"})";
    for (int i = 1; i < 10; ++i) {
        std::string kids;
        for (int k = 0; k < 10; ++k)
            kids += std::string(k ? ", " : "") + R"({"template": "t)" + std::to_string(i - 1) + R"(", "name": "n)" +
                    std::to_string(k) + "\"}";
        templates += ", \"t" + std::to_string(i) + R"(": {"children": [)" + kids + "]}";
    }
    return R"({"templates": {)" + templates + R"(}, "objects": [{"template": "t9", "name": "top"}]})";
}

// A list whose owner holds a list, ten levels down: each level multiplies the objects by ten.
std::string listBomb() {
    // Works from the inside out: each round makes the node so far the child of an owner with ten
    // list items, i0 to i9, and each item gets its own copy of that child. The text gains one
    // owner per round, not ten copies.
    std::string node = R"({"name": "x"})";
    for (int i = 0; i < 10; ++i) {
        std::string items;
        for (int k = 0; k < 10; ++k) items += std::string(k ? ", " : "") + R"({"name": "i)" + std::to_string(k) + "\"}";
        node = R"({"children": [)" + node + R"(], "list": [)" + items + "]}";
    }
    return R"({"objects": [)" + node + "]}";
}

std::string templateChain(int length) {
    // For length 3 this makes t0, t1 built on t0 and t2 built on t1, with the object using t2. No
    // template leads back to itself, so it is the limit on the chain's length that has to stop it,
    // not the check for cycles.
    std::string templates = R"("t0": {})";
    for (int i = 1; i < length; ++i)
        templates += ", \"t" + std::to_string(i) + R"(": {"template": "t)" + std::to_string(i - 1) + "\"}";
    return R"({"templates": {)" + templates + R"(}, "objects": [{"template": "t)" + std::to_string(length - 1) +
           R"(", "name": "a"}]})";
}

std::string manyComponents(int count) {
    std::string comps;
    // The numbers after '#' keep the keys apart, since a repeated key is refused as a duplicate.
    for (int i = 0; i < count; ++i) comps += std::string(i ? ", " : "") + "\"LoaderOther#" + std::to_string(i) + "\": {}";
    return R"({"objects": [{"name": "a", "components": {)" + comps + "}}]}";
}

// Like BadScene, but it owns its strings, because several of the texts are put together at run
// time and a plain pointer into a temporary would dangle.
struct HostileScene {
    std::string what;
    std::string json;
    std::string object;
    std::string field;
    std::string problemContains;
};

class SceneLoaderHostileInput : public ::testing::TestWithParam<HostileScene> {};

} // namespace

// Scenes arrive from outside the game: each of these must end in a SceneLoadError, nothing else.
TEST_P(SceneLoaderHostileInput, IsRefusedWithALoadError) {
    const HostileScene& bad = GetParam();
    try {
        SceneLoader::build("fixture", bad.json);
        FAIL() << bad.what << ": loaded without error";
    } catch (const SceneLoadError& e) {
        EXPECT_EQ(e.scene, "fixture");
        EXPECT_EQ(e.object, bad.object) << e.what();
        EXPECT_EQ(e.field, bad.field) << e.what();
        EXPECT_NE(e.problem.find(bad.problemContains), std::string::npos) << e.what();
    }
}

// Errors found while the text is parsed (1e309, deep nesting, a repeated key) leave object and
// field empty, as no object exists yet. 1e39 parses as a double and fails only at the float field,
// so there both are named; likewise 3000000000 is above the int maximum of 2147483647. The two
// bombs state the exact path at which expansion stopped, so changing the size limit or the order
// of expansion moves these paths. 65 components and kMaxTextBytes + 1 spaces are each one past
// their limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderHostileInput,
    ::testing::Values(
        HostileScene{"number_beyond_double", R"({"objects": [{"name": "a", "position": [1e309, 0]}]})", "", "",
                     "at byte 45: number overflow parsing '1e309'"},
        HostileScene{"float_field_beyond_float",
                     R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"speed": 1e39}}}]})", "a",
                     "speed", "range of a float"},
        HostileScene{"position_beyond_float", R"({"objects": [{"name": "a", "position": [1, -1e39]}]})", "a",
                     "position", "in range"},
        HostileScene{"int_field_beyond_int",
                     R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"count": 3000000000}}}]})", "a",
                     "count", "fits 32 bits"},
        HostileScene{"enum_beyond_int",
                     R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"mood": 18446744073709551615}}}]})",
                     "a", "mood", "out of range"},
        HostileScene{"template_naming_itself", R"({"templates": {"t": {"template": "t"}}, "objects": [{"template": "t", "name": "a"}]})",
                     "<root>", "template", "template 't' uses itself: t -> t"},
        HostileScene{"template_cycle",
                     R"({"templates": {"a": {"template": "b"}, "b": {"template": "a"}}, "objects": [{"name": "top", "children": [{"template": "a", "name": "x"}]}]})",
                     "top", "template", "uses itself: a -> b -> a"},
        HostileScene{"template_not_an_object", R"({"templates": {"t": 5}, "objects": [{"template": "t", "name": "a"}]})",
                     "<root>", "template", "template 't' is not an object"},
        HostileScene{"template_chain_too_long", templateChain(40), "<root>", "template", "nest more than 16"},
        HostileScene{"template_bomb", templateBomb(), "top/n0/n0/n0/n3/n7/n7/n4/n5", "template", "too large once expanded"},
        HostileScene{"list_bomb", listBomb(), "i0/i0/i0/i0/i2/i8/i7/i8", "list", "too large once expanded"},
        HostileScene{"list_item_not_an_object", R"({"objects": [{"name": "a", "list": [5]}]})", "", "list",
                     "expected a list of objects"},
        HostileScene{"children_nested_100000_deep", deepChildren(100000), "", "", "nesting deeper than 64 levels"},
        HostileScene{"field_value_nested_100000_deep",
                     R"({"objects": [{"name": "a", "components": {"LoaderEverything": {"weights": )" +
                         repeat("[", 100000) + repeat("]", 100000) + "}}}]}",
                     "", "", "at byte 133: nesting deeper than 64"},
        HostileScene{"object_nested_100000_deep", "{\"comment\": " + repeat(R"({"a": )", 100000) + "1" + repeat("}", 100000) + "}",
                     "", "", "nesting deeper than 64"},
        HostileScene{"key_given_twice", R"({"objects": [{"name": "a", "name": "b"}]})", "", "",
                     "key 'name' appears twice in one object at objects[0].name"},
        HostileScene{"too_many_components", manyComponents(65), "a", "components", "more than 64 components"},
        HostileScene{"text_beyond_the_size_limit", std::string(SceneLoader::kMaxTextBytes + 1, ' '), "", "",
                     "at most 8388608 are read"}),
    [](const ::testing::TestParamInfo<HostileScene>& c) { return c.param.what; });

TEST(SceneLoader, NestingJustInsideTheLimitLoads) {
    // 31 levels of children take 62 levels of JSON plus the top object and its list.
    auto s = build(deepChildren(31));
    // Thirty times "a/" and a final "a" is the path of the 31st object. One level more makes 2 *
    // 32 + 2 = 66 JSON levels, past the limit of 64.
    EXPECT_NE(s->find(repeat("a/", 30) + "a"), nullptr);
    EXPECT_THROW(SceneLoader::build("fixture", deepChildren(32)), SceneLoadError);
}

TEST(SceneManager, AHostileSceneLoadedInGameIsReportedAndTheOldSceneStays) {
    SceneManager::loadSceneFromText("current", R"({"objects": [{"name": "still"}]})");
    // Returns nothing for other names, so this source answers only for "deep".
    SceneManager::addSource("hostile", [](const std::string& name) -> std::optional<std::string> {
        if (name != "deep") return std::nullopt;
        return deepChildren(100000);
    });
    auto op = SceneManager::loadSceneAsync("deep");
    // A name that has no source fails on the first tick. Here the text is found, so a second tick
    // is given for the parse to fail.
    SceneManager::tick();
    SceneManager::tick();
    EXPECT_TRUE(op->failed());
    // Byte 850 is the bracket that opens level 65: 13 bytes of outer text and 31 steps of 27 bytes
    // open 64 levels and fill bytes 0 to 849.
    EXPECT_NE(op->error().find("scene 'deep': not valid JSON at byte 850: nesting deeper than 64 levels"), std::string::npos)
        << op->error();
    ASSERT_NE(SceneManager::activeScene(), nullptr);
    EXPECT_NE(SceneManager::activeScene()->find("still"), nullptr);
    // The source and the active scene would otherwise carry over into the next test.
    SceneManager::removeSource("hostile");
    SceneManager::unloadAll();
}

TEST(SceneLoader, FolderSourceReadsNoMoreThanTheLoaderTakes) {
    namespace fs = std::filesystem;
    // mkdtemp() replaces the six X's in place, so it needs a writable buffer; pattern then holds
    // the real folder name.
    std::string pattern = (fs::temp_directory_path() / "orvo-scenes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    // /dev/zero never ends, so reading to the end of the file would not return. The source has to
    // stop by itself one byte past the limit, which is just enough for build() to see that the
    // text is too long and refuse it.
    fs::create_symlink("/dev/zero", folder / "endless.json");
    auto text = folderSceneSource(folder.string())("endless");
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->size(), SceneLoader::kMaxTextBytes + 1);
    EXPECT_THROW(SceneLoader::build("endless", *text), SceneLoadError);
    fs::remove_all(folder);
}

TEST(SceneManager, AsyncLoadReportsProgressAndWaitsForActivation) {
    SceneManager::addSource("test", [](const std::string& name) -> std::optional<std::string> {
        if (name != "tiny") return std::nullopt;
        return R"({"objects": [{"name": "only"}]})";
    });
    auto op = SceneManager::loadSceneAsync("tiny");
    // Has to be set before the ticks below, or the scene could become active during the loop.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        SceneManager::tick();
        seen.push_back(op->progress());
    }
    // The first tick brings 0.3 and the second 0.9, where the load stays for as long as activation
    // is held back. 0.9 therefore means loaded and waiting, and isDone() is still false.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(op->isDone());
    op->allowSceneActivation = true;
    SceneManager::tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    ASSERT_NE(SceneManager::activeScene(), nullptr);
    EXPECT_NE(SceneManager::activeScene()->find("only"), nullptr);

    // isDone() is true for a failed load as well, so callers have to ask failed() before they
    // count on the new scene. One tick is enough here, since no source offers the name.
    auto missing = SceneManager::loadSceneAsync("absent");
    SceneManager::tick();
    EXPECT_TRUE(missing->isDone());
    EXPECT_TRUE(missing->failed());
    EXPECT_NE(SceneManager::activeScene()->find("only"), nullptr);  // a failed load keeps the old scene
    SceneManager::removeSource("test");
    SceneManager::unloadAll();
}

namespace {
// Asks for another scene from inside its own update, as a menu button would.
class SceneSwitcher : public Component {
public:
    int updatesAfterSwitch = 0;
    bool switched = false;

protected:
    void update() override {
        if (switched) {
            ++updatesAfterSwitch;
            return;
        }
        // Set before the load call, so that a later update() of this object only counts and does
        // not ask for the scene again.
        switched = true;
        SceneManager::loadSceneFromText("next", R"({"objects": [{"name": "arrived"}]})");
    }
};
const auto regSwitcher = defineComponent<SceneSwitcher>("LoaderSceneSwitcher");
} // namespace

TEST(SceneManager, ASceneReplacedFromItsOwnHookFinishesItsFrameFirst) {
    SceneManager::loadSceneFromText("first", R"({"objects": [
      {"name": "a", "components": {"LoaderSceneSwitcher": {}}},
      {"name": "b", "components": {"LoaderEverything": {}}}]})");
    // b is listed after a, so the first scene still has an object left to visit when a asks for
    // the switch. later points into that scene and must not be used after the step below.
    auto* later = SceneManager::activeScene()->find("b")->getComponent<Everything>();
    ASSERT_NE(later, nullptr);
    FrameLoop::step(0.016f);  // must not run on a freed scene (checked under the sanitizer build)
    ASSERT_NE(SceneManager::activeScene(), nullptr);
    // The switch has taken effect by the end of the step that asked for it. The second step then
    // runs on the new scene, which must remain the active one.
    EXPECT_EQ(SceneManager::activeScene()->name(), "next");
    EXPECT_NE(SceneManager::activeScene()->find("arrived"), nullptr);
    FrameLoop::step(0.016f);
    EXPECT_EQ(SceneManager::activeScene()->name(), "next");
    SceneManager::unloadAll();
}
