/*
 * Gives each object a folder of its own on disk, and reads and writes whole files in binary mode
 * so their bytes stay unchanged.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <iterator>

namespace testsupport {

TempFolder::TempFolder(const std::string& label) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zarvo-" + label + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a folder left by an earlier run is emptied first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempFolder::Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
