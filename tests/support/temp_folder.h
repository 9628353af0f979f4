#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

/// A fresh empty folder under the system's temporary folder, named after the process and a
/// label, and removed with everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }
    /// Writes bytes to a file under the folder, making its folders; returns its path.
    std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

/// The whole content of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& path);

}  // namespace testsupport
