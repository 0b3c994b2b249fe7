#pragma once

namespace orvo {

// Each engine folder lists its component types in one place; this registers them all, once.
void registerUiComponents();
void registerAnimComponents();
void registerAudioComponents();
void registerRenderComponents();
void registerVideoComponents();

void registerEngineComponents();

} // namespace orvo
