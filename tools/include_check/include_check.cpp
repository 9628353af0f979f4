// Checks that every #include "..." of the tree follows a link of the build: a file of one library
// may include its own files and those of the libraries that library links, nothing else, and a
// library's *_internal.h headers only from that library.
//
//   include_check SOURCE_ROOT LAYERS_FILE
//
// LAYERS_FILE is written by CMake (zarvo_write_layers), one entry a line:
//   root DIR          an include folder, relative to SOURCE_ROOT (searched after the file's own folder)
//   whole DIR         a folder every source file of which must belong to a layer
//   layer NAME        a library or program
//   path PATH         a folder or file of the last layer, relative to SOURCE_ROOT
//   uses NAME         a library the last layer links
// Exit code 0 when every include is allowed, 1 with one line per crossing, 2 on bad input.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kExitClean = 0;
constexpr int kExitCrossings = 1;
constexpr int kExitBadInput = 2;

struct Layer {
    std::string name;
    std::vector<std::string> paths;
    std::set<std::string> uses;
};

struct Layers {
    std::vector<std::string> roots;
    std::vector<std::string> wholes;
    std::vector<Layer> layers;
};

std::optional<Layers> ReadLayers(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    Layers out;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string key, value;
        if (!(words >> key)) continue;
        std::getline(words >> std::ws, value);
        if (key == "root") {
            out.roots.push_back(value);
        } else if (key == "whole") {
            out.wholes.push_back(value);
        } else if (key == "layer") {
            out.layers.push_back({value, {}, {}});
        } else if ((key == "path" || key == "uses") && !out.layers.empty()) {
            if (key == "path")
                out.layers.back().paths.push_back(value);
            else
                out.layers.back().uses.insert(value);
        } else {
            std::cerr << file.string() << ":" << number << ": cannot read \"" << line << "\"\n";
            return std::nullopt;
        }
    }
    return out;
}

// Paths relative to the source root, with forward slashes and no "." or "..".
std::string Relative(const fs::path& path, const fs::path& root) {
    return path.lexically_normal().lexically_relative(root).generic_string();
}

bool Within(const std::string& file, const std::string& path) {
    if (file == path) return true;
    return file.size() > path.size() && file.compare(0, path.size(), path) == 0 && file[path.size()] == '/';
}

// The layer that holds a file: the one with the longest path that contains it.
const Layer* Owner(const Layers& all, const std::string& file) {
    const Layer* best = nullptr;
    std::size_t bestLength = 0;
    for (const Layer& layer : all.layers) {
        for (const std::string& path : layer.paths) {
            if (Within(file, path) && (!best || path.size() > bestLength)) {
                best = &layer;
                bestLength = path.size();
            }
        }
    }
    return best;
}

bool IsSource(const fs::path& path) {
    static const std::set<std::string> kExtensions{".h", ".hpp", ".cpp", ".cc", ".inl"};
    return kExtensions.count(path.extension().string()) > 0;
}

struct Include {
    int line;
    std::string text;
};

// Every #include "..." outside comments, with its line number.
std::vector<Include> QuotedIncludes(const fs::path& file) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    bool inComment = false;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string code;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (inComment) {
                if (line.compare(i, 2, "*/") == 0) {
                    inComment = false;
                    ++i;
                }
            } else if (line.compare(i, 2, "/*") == 0) {
                inComment = true;
                ++i;
            } else if (line.compare(i, 2, "//") == 0) {
                break;
            } else {
                code += line[i];
            }
        }
        std::smatch match;
        if (std::regex_search(code, match, kInclude)) out.push_back({number, match[1]});
    }
    return out;
}

// Where the compiler finds a quoted include: beside the file, then in the include folders.
std::optional<fs::path> Resolve(const fs::path& includer, const std::string& text, const fs::path& root,
                                const std::vector<std::string>& roots) {
    std::error_code ec;
    fs::path beside = includer.parent_path() / text;
    if (fs::is_regular_file(beside, ec)) return beside;
    for (const std::string& dir : roots) {
        fs::path found = root / dir / text;
        if (fs::is_regular_file(found, ec)) return found;
    }
    return std::nullopt;
}

bool IsInternal(const std::string& file) {
    const std::string stem = fs::path(file).stem().string();
    const std::string suffix = "_internal";
    return stem.size() > suffix.size() &&
           stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: include_check SOURCE_ROOT LAYERS_FILE\n";
        return kExitBadInput;
    }
    const fs::path root = fs::absolute(argv[1]).lexically_normal();
    const std::optional<Layers> layers = ReadLayers(argv[2]);
    if (!layers) {
        std::cerr << "include_check: cannot read the layers file " << argv[2] << "\n";
        return kExitBadInput;
    }

    // Each file once, under the layer that owns it.
    std::set<std::string> files;
    for (const Layer& layer : layers->layers) {
        for (const std::string& path : layer.paths) {
            const fs::path full = root / path;
            std::error_code ec;
            if (fs::is_regular_file(full, ec)) {
                files.insert(Relative(full, root));
                continue;
            }
            if (!fs::is_directory(full, ec)) {
                std::cerr << "include_check: " << layer.name << " lists " << path << ", which is not there\n";
                return kExitBadInput;
            }
            for (const auto& entry : fs::recursive_directory_iterator(full))
                if (entry.is_regular_file() && IsSource(entry.path()))
                    files.insert(Relative(entry.path(), root));
        }
    }
    if (files.empty()) {
        std::cerr << "include_check: no source files under " << root.string() << "\n";
        return kExitBadInput;
    }

    int crossings = 0;
    // A file of no library is checked by nobody: a new folder needs its zarvo_library line.
    for (const std::string& whole : layers->wholes) {
        std::error_code ec;
        if (!fs::is_directory(root / whole, ec)) continue;
        std::set<std::string> strays;
        for (const auto& entry : fs::recursive_directory_iterator(root / whole)) {
            const std::string file = Relative(entry.path(), root);
            if (entry.is_regular_file() && IsSource(entry.path()) && !Owner(*layers, file))
                strays.insert(file);
        }
        for (const std::string& file : strays) {
            std::cout << file << ": belongs to no library\n";
            ++crossings;
        }
    }
    for (const std::string& file : files) {
        const Layer* from = Owner(*layers, file);
        for (const Include& inc : QuotedIncludes(root / file)) {
            const std::optional<fs::path> target = Resolve(root / file, inc.text, root, layers->roots);
            // Headers of installed packages are the build's business, not the layers'.
            if (!target) continue;
            const std::string to = Relative(*target, root);
            const Layer* owner = Owner(*layers, to);
            std::string why;
            if (!owner) {
                why = "which belongs to no library";
            } else if (owner != from && IsInternal(to)) {
                why = "an internal header of " + owner->name;
            } else if (owner != from && !from->uses.count(owner->name)) {
                why = "of " + owner->name + ", but " + from->name + " does not link " + owner->name;
            } else {
                continue;
            }
            std::cout << file << ":" << inc.line << ": " << from->name << " includes \"" << inc.text << "\" ("
                      << to << "), " << why << "\n";
            ++crossings;
        }
    }
    if (crossings == 0) {
        std::cout << "include_check: " << files.size() << " files, every include follows a link\n";
        return kExitClean;
    }
    std::cout << crossings
              << " file(s) or include(s) outside the layers the build links: add the library or the link "
                 "(zarvo_library in CMakeLists.txt) or move the code\n";
    return kExitCrossings;
}
