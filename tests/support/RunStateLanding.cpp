#include "support/RunState.h"

namespace orvo::test {

void resetLandingState() {}

} // namespace orvo::test
