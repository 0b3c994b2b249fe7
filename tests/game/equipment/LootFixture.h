#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/store/MemorySettingsStore.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentManager.h"
#include "game/heroes/AvatarController.h"
#include "game/heroes/HeroAttr.h"
#include "game/persistence/DataController.h"

namespace orvo::test {

// A fresh in-memory store, the run's statics reset, and (on request) a scene with a loot manager
// and so a catalog. Warnings and errors of the log are kept for the test to look at.
class LootFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = Debug::setSink([this](LogLevel level, std::string_view line) {
            if (level != LogLevel::Info) problems.emplace_back(line);
        });
    }
    void TearDown() override {
        scene.reset();
        Debug::setSink(previousSink_);
    }

    EquipmentManager& addManager() {
        auto& object = scene->createObject("loot" + std::to_string(++managers_));
        return object.addComponent<EquipmentManager>();
    }

    // Replaces the live catalog's items by the given ones, for sums with numbers of the test's own.
    static void useCatalog(const std::vector<EquipmentInstance>& items) {
        Equipment::me->equipmentsLab = EquipmentLab{};
        for (const auto& item : items) Equipment::me->equipmentsLab.add(item);
    }

    static SettingsStore& store() { return SettingsStore::current(); }

    bool logged(std::string_view part) const {
        for (const auto& line : problems)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> problems;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("loot");

private:
    Debug::Sink previousSink_;
    int managers_ = 0;
};

} // namespace orvo::test
