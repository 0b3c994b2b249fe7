#include "support/RunState.h"

namespace orvo::test {

void resetMenuState() {}

} // namespace orvo::test
