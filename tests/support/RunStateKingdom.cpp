#include "support/RunState.h"

namespace orvo::test {

void resetKingdomState() {}

} // namespace orvo::test
