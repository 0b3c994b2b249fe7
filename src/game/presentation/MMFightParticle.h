#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/combat/VsTimer.h"

namespace orvo {

class ParticleSystem;

// Fires a random decorative effect at a steady rhythm.
class MMFightParticle : public Component {
public:
    std::vector<ParticleSystem*> p;
    VsTimer pTimer{0.85f};

    void describe(Fields& f) override;

    // Plays one entry chosen from all but the last: the draw's upper bound is the count - 1,
    // exclusive, so the last entry never fires.
    void pAction();

protected:
    void update() override;
};

} // namespace orvo
