#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/EnumNames.h"

namespace orvo {

class Image;

// The bosses' portraits, in fighting order.
enum class avaBoss : std::int32_t { b1 = 0, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11 };

template <> struct EnumNameTable<avaBoss> {
    static const std::vector<std::string>& names();
};

// Shows the portraits of the hero and of the boss being fought.
class PlayAvaC : public Component {
public:
    // Set on creation.
    static inline PlayAvaC* me = nullptr;
    Image* heroImg = nullptr;
    Image* bossImg = nullptr;
    // Picture names indexed by avaBoss.
    std::vector<std::string> bossSprites;

    void describe(Fields& f) override;

    void setHeroSprite();
    static void setBossSprite(avaBoss bossName);

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

} // namespace orvo
