#include "platform/core/log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <set>

namespace platform {

namespace {

// A run that never dumps keeps only the newest lines.
constexpr size_t kMaxRecentLines = 1000;

struct LogState {
    bool echo = true;
    std::ofstream file;
    std::deque<std::string> recent;
    std::set<std::string> seenOnce;
};

LogState& L() {
    static LogState* state = new LogState;
    return *state;
}

void Write(const char* level, const std::string& line) {
    LogState& s = L();
    const std::string text = std::string(level) + ": " + line;
    if (s.echo) std::cerr << text << '\n';
    if (s.file.is_open()) {
        s.file << text << '\n';
        s.file.flush();
    }
    s.recent.push_back(text);
    if (s.recent.size() > kMaxRecentLines) s.recent.pop_front();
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
    if (L().seenOnce.insert(line).second) Error(line);
}

void Log::OpenFile(const std::string& path) {
    LogState& s = L();
    if (s.file.is_open()) s.file.close();
    s.file.clear();
    s.file.open(path, std::ios::app);
    if (!s.file.is_open()) Error("cannot open log file " + path);
}

void Log::SetEcho(bool toStderr) {
    L().echo = toStderr;
}

std::vector<std::string> Log::TakeRecent() {
    LogState& s = L();
    std::vector<std::string> out(s.recent.begin(), s.recent.end());
    s.recent.clear();
    return out;
}

}  // namespace platform
