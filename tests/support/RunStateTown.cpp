#include "support/RunState.h"

namespace orvo::test {

void resetTownState() {}

} // namespace orvo::test
