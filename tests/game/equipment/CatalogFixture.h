/*
 * Gives catalog tests a fresh scene with one built Equipment component, and reduces an item to a
 * plain record of its bonuses. SetUp captures the log and then builds; a test reads the items
 * through lab(), turns one into Bonuses with bonusesOf and compares whole records with ==, while
 * << prints both sides of a mismatch. TearDown drops the scene before it gives the old sink back.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "game/equipment/Equipment.h"

namespace orvo::test {

// The sixteen bonus numbers of an item, named short so that tables of rows stay readable.
struct Bonuses {
    float life = 0, energy = 0, atk = 0, def = 0, cri = 0, hp = 0, miss = 0, dmg = 0, arm = 0;
    float s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0;
    float speed = 0;
    friend bool operator==(const Bonuses&, const Bonuses&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Bonuses& b) {
        return os << "{life " << b.life << ", energy " << b.energy << ", atk " << b.atk << ", def " << b.def
                  << ", cri " << b.cri << ", hp " << b.hp << ", miss " << b.miss << ", dmg " << b.dmg << ", arm "
                  << b.arm << ", skills " << b.s1 << "/" << b.s2 << "/" << b.s3 << "/" << b.s4 << "/" << b.s5 << "/"
                  << b.s6 << ", speed " << b.speed << "}";
    }
};

inline Bonuses bonusesOf(const EquipmentInstance& e) {
    // The values fill the fields by position, so this order must follow the declaration order in
    // Bonuses; two swapped floats would still compile.
    return {e.getMaxLifeValue(),
            e.getMaxEnergyValue(),
            e.getATK(),
            e.getDef(),
            e.getCriticalProbability(),
            e.getLifeGenerationRate(),
            e.getAddMissRate(),
            e.getAdditionalDamage(),
            e.getAdditionalDef(),
            static_cast<float>(e.getSkillPoint_1()),
            static_cast<float>(e.getSkillPoint_2()),
            static_cast<float>(e.getSkillPoint_3()),
            static_cast<float>(e.getSkillPoint_4()),
            static_cast<float>(e.getSkillPoint_5()),
            static_cast<float>(e.getSkillPoint_6()),
            e.getAtkSpeed()};
}

// A scene holding one freshly built catalog; log lines are captured instead of printed.
class CatalogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Hooked up before the build, so that lines logged while the catalog is built land in log
        // too.
        previousSink_ = Debug::setSink([this](LogLevel level, std::string_view line) {
            log.push_back({level, std::string(line)});
        });
        catalog = &buildCatalog();
    }
    void TearDown() override {
        scene.reset();
        Debug::setSink(previousSink_);
    }

    Equipment& buildCatalog() {
        // The counter gives a second catalog in the same scene its own object name: catalog1, then
        // catalog2.
        auto& object = scene->createObject("catalog" + std::to_string(++built_));
        return object.addComponent<Equipment>();
    }
    const EquipmentLab& lab() const { return catalog->equipmentsLab; }

    struct LogLine {
        LogLevel level;
        std::string text;
    };
    std::vector<LogLine> log;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("catalog");
    Equipment* catalog = nullptr;

private:
    Debug::Sink previousSink_;
    int built_ = 0;
};

} // namespace orvo::test
