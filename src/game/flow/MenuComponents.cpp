#include "engine/scene/ComponentRegistry.h"
#include "game/GameComponents.h"

namespace orvo {

// The main menu, hero choice and the back-key question.
void registerMenuComponents() {}

} // namespace orvo
