#pragma once
#include <cstdint>

namespace orvo {

// The small bonus a hero look gives. Each field is added to one attribute of the hero's record:
// atk_in to additionalDamage, def_in to additionalDef, hp to lifeGenerationRate, life to both
// lifeValue and maxLifeValue, energy to maxEnergyValue, speed to atkSpeed, sk1..sk6 to the skill
// point fields; the others to the field of their own name.
struct HeroAttrCofficient {
    float atk = 0;
    float atk_in = 0;
    float def = 0;
    float def_in = 0;
    float hp = 0;
    float life = 0;
    float energy = 0;
    float speed = 0;
    float cri = 0;
    float miss = 0;
    std::int32_t sk1 = 0;
    std::int32_t sk2 = 0;
    std::int32_t sk3 = 0;
    std::int32_t sk4 = 0;
    std::int32_t sk5 = 0;
    std::int32_t sk6 = 0;

    HeroAttrCofficient& setAtk(float v) { atk = v; return *this; }
    HeroAttrCofficient& setAtkIn(float v) { atk_in = v; return *this; }
    HeroAttrCofficient& setDef(float v) { def = v; return *this; }
    HeroAttrCofficient& setDefIn(float v) { def_in = v; return *this; }
    HeroAttrCofficient& setHp(float v) { hp = v; return *this; }
    HeroAttrCofficient& setLife(float v) { life = v; return *this; }
    HeroAttrCofficient& setEnergy(float v) { energy = v; return *this; }
    HeroAttrCofficient& setSpeed(float v) { speed = v; return *this; }
    HeroAttrCofficient& setCri(float v) { cri = v; return *this; }
    HeroAttrCofficient& setMiss(float v) { miss = v; return *this; }
    HeroAttrCofficient& setSk1(std::int32_t v) { sk1 = v; return *this; }
    HeroAttrCofficient& setSk2(std::int32_t v) { sk2 = v; return *this; }
    HeroAttrCofficient& setSk3(std::int32_t v) { sk3 = v; return *this; }
    HeroAttrCofficient& setSk4(std::int32_t v) { sk4 = v; return *this; }
    HeroAttrCofficient& setSk5(std::int32_t v) { sk5 = v; return *this; }
    HeroAttrCofficient& setSk6(std::int32_t v) { sk6 = v; return *this; }

    friend bool operator==(const HeroAttrCofficient&, const HeroAttrCofficient&) = default;
};

} // namespace orvo
