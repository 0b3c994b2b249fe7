#include "engine/net/FileUrl.h"

#include <algorithm>
#include <cctype>

namespace orvo {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // Only `text` is lowered, so `prefix` must be given in lower case.
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

bool isFileUrl(std::string_view url) { return startsWithNoCase(url, "file://"); }

std::string pathOfFileUrl(std::string_view url) {
    if (!isFileUrl(url)) return {};
    std::string_view rest = url.substr(7);
    // Drops nine of the ten characters, because the slash begins the path.
    if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return {};
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path.push_back(rest[i]);
            continue;
        }
        const int high = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(rest[i + 2]) : -1;
        // "%20" gives 2 * 16 + 0 = 32, a space; "%00" is refused because a zero byte would end the
        // path early in C calls.
        if (low < 0 || (high == 0 && low == 0)) return {};
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return path;
}

} // namespace orvo
