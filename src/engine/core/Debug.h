#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace orvo {

enum class LogLevel { Info, Warning, Error };

// The engine's log. Lines go to the installed sink (stderr by default).
class Debug {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void log(std::string_view message);
    static void logWarning(std::string_view message);
    static void logError(std::string_view message);

    // Returns the previous sink so a caller can restore it.
    static Sink setSink(Sink sink);
    static void write(LogLevel level, std::string_view message);
};

} // namespace orvo
