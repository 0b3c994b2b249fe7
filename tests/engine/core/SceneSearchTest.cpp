// Searches of the scene by component type are kept between calls: every change to what they would
// find shows in the next answer, and objects leaving the scene are announced to pointer holders.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace orvo;

namespace {

class Marker : public Component {};
class SubMarker : public Marker {};
class Other : public Component {};

class SceneSearch : public ::testing::Test {
protected:
    void frame() {
        Time::beginFrame(0.016f);
        scene.tick();
    }
    Scene scene{"search"};
};

} // namespace

TEST_F(SceneSearch, AnswersFollowAddedComponentsAndRemovedObjectsInSceneOrder) {
    auto& a = scene.createObject("a");
    auto& b = scene.createObject("b");
    auto& bChild = b.addChild("child");
    Marker& first = a.addComponent<Marker>();
    EXPECT_EQ(scene.findObjectsOfType<Marker>(), std::vector<Marker*>{&first});
    EXPECT_EQ(scene.findObjectOfType<Other>(), nullptr);

    // Kept answers are taken again after each change: a subtype, a component below, another type.
    SubMarker& sub = bChild.addComponent<SubMarker>();
    Other& other = b.addComponent<Other>();
    Marker& second = a.addComponent<Marker>();
    EXPECT_EQ(scene.findObjectsOfType<Marker>(), (std::vector<Marker*>{&first, &second, &sub}));
    EXPECT_EQ(scene.findObjectsOfType<SubMarker>(), std::vector<SubMarker*>{&sub});
    EXPECT_EQ(scene.findObjectOfType<Other>(), &other);

    // Inactive objects are still found, as before the answers were kept.
    b.setActive(false);
    EXPECT_EQ(scene.findObjectOfType<SubMarker>(), &sub);

    const auto removedBefore = scene.objectsRemoved();
    scene.destroy(b);
    EXPECT_EQ(scene.findObjectOfType<Other>(), &other) << "removal waits for the end of the frame";
    EXPECT_EQ(scene.objectsRemoved(), removedBefore);
    frame();
    EXPECT_GT(scene.objectsRemoved(), removedBefore);
    EXPECT_EQ(scene.findObjectsOfType<Marker>(), (std::vector<Marker*>{&first, &second}));
    EXPECT_EQ(scene.findObjectOfType<Other>(), nullptr);
    EXPECT_TRUE(scene.findObjectsOfType<SubMarker>().empty());
}

TEST_F(SceneSearch, ComponentsAttachedWhileBuildingAreFound) {
    auto& a = scene.createObject("a");
    EXPECT_TRUE(scene.findObjectsOfType<Marker>().empty());
    scene.beginBuilding();
    Marker& m = a.addChild("below").addComponent<Marker>();
    EXPECT_EQ(scene.findObjectOfType<Marker>(), &m);
    scene.finishBuilding();
    EXPECT_EQ(scene.findObjectOfType<Marker>(), &m);
}
