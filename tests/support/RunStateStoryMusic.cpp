#include "support/RunState.h"

namespace orvo::test {

void resetStoryMusicState() {}

} // namespace orvo::test
