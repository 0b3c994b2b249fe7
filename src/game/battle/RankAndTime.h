#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace orvo {

class Text;

// The number of the boss being fought and the running fight clock, which stops when the
// hero dies.
class RankAndTime : public Component {
public:
    Text* rank = nullptr;
    Text* time = nullptr;
    std::int32_t totalSec = 0;
    std::int32_t sec = 0;
    std::int32_t min = 0;
    std::int32_t hr = 0;
    static inline RankAndTime* me = nullptr;
    float timer = 0.f;
    bool isStopTimer = false;

    void describe(Fields& f) override;

    static void showRank(std::int32_t rankNumber);
    // Freezes the clock for the rest of the scene.
    static void stopTime();

    // "RANK 01" ... "RANK 09", then "RANK 10" on.
    static std::string rankText(std::int32_t rankNumber);
    // Hours (within a day), minutes and seconds, two digits each: "01:02:05".
    static std::string clockText(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void showClock();

    // What the clock label was last given, and for which second.
    std::string shownClock_;
    const Text* shownOn_ = nullptr;
    std::int32_t shownTotalSec_ = 0;
};

} // namespace orvo
