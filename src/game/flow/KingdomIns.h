#pragma once
#include <cstdint>

#include "engine/core/Component.h"

namespace orvo {

class GameObject;

// The town's introduction: shown on entry until the player has closed it once.
class KingdomIns : public Component {
public:
    static constexpr const char* kSeenKey = "indrodKingdom";
    static constexpr std::int32_t kSeen = 99;

    GameObject* introduceObj = nullptr;

    void describe(Fields& f) override;
    void closeIntrodBtn();

protected:
    void start() override;
};

} // namespace orvo
