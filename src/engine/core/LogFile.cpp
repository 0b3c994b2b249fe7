/*
 * Keeps the log of a run on disk and shifts the logs of earlier runs along numbered names before a
 * new one starts. RunLog holds lines in memory until its open is called, then replays them in
 * order into the LogFile and forwards later lines straight to it. LogFile flushes after each line
 * and counts the bytes it wrote, which is how it knows when to stop.
 */
#include "engine/core/LogFile.h"

#include <system_error>

namespace orvo {
namespace {

std::filesystem::path numbered(const std::filesystem::path& log, int n) {
    return log.string() + "." + std::to_string(n);
}

// orvo.log.(k) → orvo.log.(k+1), oldest dropped, orvo.log → orvo.log.1. Missing files are skipped.
void rotate(const std::filesystem::path& log, int runsKept) {
    std::error_code ec;
    if (runsKept <= 1) {
        std::filesystem::remove(log, ec);
        return;
    }
    std::filesystem::remove(numbered(log, runsKept - 1), ec);
    // Goes from the highest number down so that each rename finds its target name already vacated.
    // With runsKept at 5 the file 4 is removed, then 3 becomes 4, 2 becomes 3 and 1 becomes 2;
    // going upwards would overwrite them one after another.
    for (int n = runsKept - 2; n >= 1; --n) std::filesystem::rename(numbered(log, n), numbered(log, n + 1), ec);
    std::filesystem::rename(log, numbered(log, 1), ec);
}

} // namespace

std::unique_ptr<LogFile> LogFile::open(const std::filesystem::path& folder, std::string& error, int runsKept) {
    if (folder.empty()) {
        error = "no folder for the log (neither XDG_STATE_HOME nor HOME is set)";
        return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create the log folder " + folder.string() + ": " + ec.message();
        return nullptr;
    }
    const auto log = folder / kFileName;
    rotate(log, runsKept);
    std::FILE* file = std::fopen(log.c_str(), "w");
    if (!file) {
        error = "cannot write the log " + log.string() + ": " + std::error_code(errno, std::generic_category()).message();
        return nullptr;
    }
    return std::unique_ptr<LogFile>(new LogFile(file, log));
}

LogFile::~LogFile() { std::fclose(file_); }

void LogFile::write(LogLevel level, std::string_view line) {
    if (full_) return;
    const char* tag = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // The extra byte is the newline that fprintf adds below.
    const std::uintmax_t size = std::char_traits<char>::length(tag) + line.size() + 1;
    if (written_ + size > kMaxBytes) {
        std::fputs("(log full: the rest of this run is not kept)\n", file_);
        std::fflush(file_);
        full_ = true;
        return;
    }
    // The view need not end in a zero, so its length goes in as the precision. The size check
    // above bounds it by kMaxBytes, which fits an int.
    std::fprintf(file_, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    std::fflush(file_);
    written_ += size;
}

void RunLog::write(LogLevel level, std::string_view line) {
    if (file_) {
        file_->write(level, line);
        return;
    }
    // One run's file takes no more than LogFile::kMaxBytes either.
    if (settled_ || heldBytes_ + line.size() > LogFile::kMaxBytes) return;
    heldBytes_ += line.size();
    held_.emplace_back(level, std::string(line));
}

bool RunLog::open(const std::filesystem::path& folder, std::string& error, int runsKept) {
    // Set even when opening fails: from then on write discards lines instead of holding them.
    settled_ = true;
    file_ = LogFile::open(folder, error, runsKept);
    if (file_)
        for (const auto& [level, line] : held_) file_->write(level, line);
    held_.clear();
    held_.shrink_to_fit();
    return file_ != nullptr;
}

} // namespace orvo
