#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/heroes/HeroAttrCofficient.h"

namespace orvo {

// The hero looks: the bonus each of the 18 looks gives, and the portraits of the scene.
class AvatarController : public Component {
public:
    static constexpr std::int32_t kLookCount = 18;

    // The live component, set when it is created.
    static inline AvatarController* me = nullptr;

    // Portrait picture names, one per look index, from the scene data.
    std::vector<std::string> avatars;

    ~AvatarController() override;
    void describe(Fields& f) override;

    // The bonus of the stored look ("heroRoleAvata", 0 when missing); all 0 outside 0..17.
    static HeroAttrCofficient getHeroCofficient();
    static HeroAttrCofficient cofficientOfLook(std::int32_t look);
    // The stored look's portrait; empty (with an error line) without a live component or a
    // portrait at that index.
    static std::string getHeroAvata();
    static const std::vector<std::string>& getAllAvata();

protected:
    void awake() override;
};

} // namespace orvo
