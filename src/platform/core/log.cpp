#include "platform/core/log.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>

namespace platform {

namespace {

// A run that never dumps keeps only the newest lines.
constexpr size_t kMaxRecentLines = 1000;

struct LogState {
    // Workers of the start-up and of page loading may log while the main thread does.
    std::recursive_mutex mutex;
    bool echo = true;
    std::ofstream file;
    std::string path;
    long long fileBytes = 0;
    long long maxFileBytes = Log::kDefaultMaxFileBytes;
    std::deque<std::string> recent;
    // Lines pushed out of recent since the last TakeRecent.
    std::size_t dropped = 0;
    std::set<std::string> seenOnce;
};

long long FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<long long>(size);
}

LogState& L() {
    static LogState* state = new LogState;
    return *state;
}

// Keeps one older log beside the current one.
void RollOver(LogState& s) {
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file.clear();
    s.file.open(s.path, ec ? std::ios::app : std::ios::trunc);
    s.fileBytes = ec ? FileSize(s.path) : 0;
}

void Write(const char* level, const std::string& line) {
    LogState& s = L();
    const std::lock_guard lock(s.mutex);
    const std::string text = std::string(level) + ": " + line;
    if (s.echo) std::cerr << text << '\n';
    if (s.file.is_open()) {
        if (s.fileBytes > 0 && s.fileBytes + static_cast<long long>(text.size()) + 1 > s.maxFileBytes)
            RollOver(s);
        s.file << text << '\n';
        s.file.flush();
        s.fileBytes += static_cast<long long>(text.size()) + 1;
    }
    s.recent.push_back(text);
    if (s.recent.size() > kMaxRecentLines) {
        s.recent.pop_front();
        ++s.dropped;
    }
}

}  // namespace

void Log::Info(const std::string& line) {
    Write("info", line);
}

void Log::Warning(const std::string& line) {
    Write("warning", line);
}

void Log::Error(const std::string& line) {
    Write("error", line);
}

void Log::ErrorOnce(const std::string& line) {
    const std::lock_guard lock(L().mutex);
    if (L().seenOnce.insert(line).second) Error(line);
}

void Log::OpenFile(const std::string& path, long long maxBytes) {
    LogState& s = L();
    const std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    s.path = path;
    s.maxFileBytes = maxBytes;
    s.file.open(path, std::ios::app);
    s.fileBytes = FileSize(path);
    if (!s.file.is_open()) Error("cannot open log file " + path);
}

void Log::SetEcho(bool toStderr) {
    const std::lock_guard lock(L().mutex);
    L().echo = toStderr;
}

std::vector<std::string> Log::TakeRecent() {
    LogState& s = L();
    const std::lock_guard lock(s.mutex);
    std::vector<std::string> out;
    out.reserve(s.recent.size() + 1);
    // A reader of the recent lines learns that some are missing, and where they still are.
    if (s.dropped > 0)
        out.push_back("warning: " + std::to_string(s.dropped) +
                      " older lines left out here (they went to standard error and the log file)");
    out.insert(out.end(), s.recent.begin(), s.recent.end());
    s.recent.clear();
    s.dropped = 0;
    return out;
}

}  // namespace platform
