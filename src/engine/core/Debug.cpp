/*
 * Sends log lines through one replaceable sink shared by the whole process.
 */
#include "engine/core/Debug.h"

#include <cstdio>

namespace orvo {
namespace {
void stderrSink(LogLevel level, std::string_view message) {
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null, so the length is passed along with the data.
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(message.size()), message.data());
}
Debug::Sink& sink() {
    static Debug::Sink s = stderrSink;
    return s;
}
} // namespace

void Debug::write(LogLevel level, std::string_view message) {
    if (sink()) sink()(level, message);
}
void Debug::log(std::string_view message) { write(LogLevel::Info, message); }
void Debug::logWarning(std::string_view message) { write(LogLevel::Warning, message); }
void Debug::logError(std::string_view message) { write(LogLevel::Error, message); }

Debug::Sink Debug::setSink(Sink s) {
    Sink previous = std::move(sink());
    // An empty function puts the stderr sink back instead of silencing the log.
    sink() = s ? std::move(s) : Sink(stderrSink);
    return previous;
}

} // namespace orvo
