#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace orvo {

// The run's log on disk: <folder>/orvo.log, with the runs before kept as orvo.log.1 (the last one)
// up to orvo.log.<runsKept - 1>. Every line is flushed, so a crash keeps what came before it.
// One run writes at most kMaxBytes; past that a single line says the rest was left out.
class LogFile {
public:
    static constexpr const char* kFileName = "orvo.log";
    static constexpr int kRunsKept = 5;
    static constexpr std::uintmax_t kMaxBytes = 8u << 20;

    // Rotates the older logs and starts a new one. On failure returns null and sets `error`.
    static std::unique_ptr<LogFile> open(const std::filesystem::path& folder, std::string& error,
                                         int runsKept = kRunsKept);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void write(LogLevel level, std::string_view line);
    const std::filesystem::path& path() const { return path_; }

private:
    LogFile(std::FILE* file, std::filesystem::path path) : file_(file), path_(std::move(path)) {}
    std::FILE* file_;
    std::filesystem::path path_;
    std::uintmax_t written_ = 0;
    bool full_ = false;
};

// The run's log from its first line, though its file is opened (and the runs before rotated) only
// once the run is sure to go on, its save locked: a start that is refused, a second instance on
// the same save, must not push the running game's log out. Lines until then are held and written
// first.
class RunLog {
public:
    void write(LogLevel level, std::string_view line);
    // Opens the file as LogFile::open does, with the held lines in it. Either way nothing is held
    // after it.
    bool open(const std::filesystem::path& folder, std::string& error, int runsKept = LogFile::kRunsKept);
    bool isOpen() const { return file_ != nullptr; }
    // Empty until open.
    std::filesystem::path path() const { return file_ ? file_->path() : std::filesystem::path(); }

private:
    std::unique_ptr<LogFile> file_;
    bool settled_ = false;
    std::vector<std::pair<LogLevel, std::string>> held_;
    std::uintmax_t heldBytes_ = 0;
};

} // namespace orvo
