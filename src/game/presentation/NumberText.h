#pragma once
#include <string>

namespace orvo {

// A float in its shortest decimal form, without trailing zeros: 3 -> "3", 2.5 -> "2.5".
std::string shortDecimal(float value);

} // namespace orvo
