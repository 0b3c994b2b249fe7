#pragma once
#include <string>
#include <vector>

namespace orvo {

// Lines the engine shows the player on top of whatever scene is up, for trouble no scene of the
// game can tell about (progress that could not be saved). Each line belongs to a named source and
// stays until that source withdraws it; posting again replaces the source's line.
class Notice {
public:
    static void post(const std::string& source, const std::string& text);
    static void withdraw(const std::string& source);

    // The lines shown now, oldest first; empty when there is nothing to show.
    static std::vector<std::string> lines();
    // The line of one source, or "" when it shows none.
    static std::string of(const std::string& source);

    static void reset();
};

} // namespace orvo
