/*
 * Polls a timer each frame and, whenever it comes due, plays one effect drawn at random from a
 * list.
 */
#include "game/presentation/MMFightParticle.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/scene/Fields.h"

namespace orvo {

void MMFightParticle::describe(Fields& f) { f.field("p", p); }

void MMFightParticle::update() {
    pTimer.ifTimerOkDoLoop([this] { pAction(); });
}

void MMFightParticle::pAction() {
    // An empty list would make the upper bound -1 and leave no valid index.
    if (p.empty()) return;
    const int i = Random::range(0, static_cast<int>(p.size()) - 1);
    if (ParticleSystem* effect = p[static_cast<std::size_t>(i)]) effect->play();
}

} // namespace orvo
