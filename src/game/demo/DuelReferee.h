#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace orvo {

class DuelFighter;

// Watches the duel: announces it, calls the winner, and records the win as rank 1.
class DuelReferee : public Component {
public:
    std::vector<DuelFighter*> fighters;
    bool quitWhenDecided = true;

    void describe(Fields& f) override;
    bool decided() const { return decided_; }

protected:
    void start() override;
    void update() override;

private:
    bool decided_ = false;
};

} // namespace orvo
