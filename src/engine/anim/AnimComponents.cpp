#include "engine/EngineComponents.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorTransition.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"

namespace orvo {

// After the game's scripts (order 1000), so a state or a particle system played in a frame already moves in it.
void registerAnimComponents() {
    defineComponent<Animator>("Animator")
        .order(1000)
        .method("play", &Animator::play)
        .method("setTrigger", &Animator::setTrigger)
        .method("resetTrigger", &Animator::resetTrigger);
    defineComponent<AnimatorState>("AnimatorState");
    defineComponent<AnimatorTransition>("AnimatorTransition");
    defineComponent<ParticleSystem>("ParticleSystem")
        .order(1000)
        .method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop)
        .method("clear", &ParticleSystem::clear);
}

} // namespace orvo
