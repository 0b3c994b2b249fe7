// file:// package addresses, read in place by every platform's transport.
#pragma once
#include <string>
#include <string_view>

namespace orvo {

// Whether `url` starts with "file://", in any case.
bool isFileUrl(std::string_view url);

// The path of a file:// address ("file:///a%20b", "file://localhost/a"); empty when it is no path.
std::string pathOfFileUrl(std::string_view url);

} // namespace orvo
