#pragma once
#include <string>

namespace orvo {

// A float as players read it: plain decimal, never an exponent, no trailing zeros, and the fewest
// digits that still read back as the same float. 3 -> "3", 2.5 -> "2.5", 100000 -> "100000",
// 0.0001 -> "0.0001". A whole number shows every digit it holds.
std::string shortDecimal(float value);

} // namespace orvo
