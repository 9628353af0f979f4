#pragma once

#include <string>
#include <vector>

namespace platform {

/// The debug log: lines go to stderr, to the log file in the data folder (once opened),
/// and to a buffer the scenario runner's dump drains. Any thread may log.
class Log {
public:
    static void Info(const std::string& line);
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    /// Logs only the first time this exact line is given (missing resources).
    static void ErrorOnce(const std::string& line);
    /// Opens (appends to) the log file; stderr stays. Once the file holds maxBytes it is
    /// renamed to "<path>.1" (replacing the older one) and a fresh file starts, so the log
    /// never holds more than about twice maxBytes on disk.
    static constexpr long long kDefaultMaxFileBytes = 1 << 20;
    static void OpenFile(const std::string& path, long long maxBytes = kDefaultMaxFileBytes);
    /// Whether lines also go to stderr (tests may silence it).
    static void SetEcho(bool toStderr);
    /// Lines logged since the last call, oldest first: at most the newest 1000, after a first
    /// line that counts the older ones left out when there were more.
    static std::vector<std::string> TakeRecent();
};

}  // namespace platform
