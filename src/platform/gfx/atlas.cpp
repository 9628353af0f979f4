/*
 * Reads the sprite manifest in an asset folder's atlas directory and answers look-ups by name.
 * Load clears the old state, has Parse check the JSON into a Manifest, then moves the pages and
 * sprites into one shared AtlasState. Parse touches no shared state and reports through its
 * problems list: a bad page rejects the manifest, while a bad sprite is only left out. Sprites
 * from earlier loads are kept, so pointers from Find outlive a reload, and the generation number
 * shows that the contents were replaced.
 */
#include "platform/gfx/atlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.h"

namespace platform {

namespace {

struct AtlasState {
    std::string dir;
    bool loaded = false;
    std::vector<AtlasPage> pages;
    std::vector<std::unique_ptr<Sprite>> sprites;
    // Points into the objects owned by sprites, so both are cleared together.
    std::unordered_map<std::string, const Sprite*> byName;
    // Sprites of earlier loads: renderers may still point at them.
    std::vector<std::unique_ptr<Sprite>> retired;
    int generation = 0;
};

AtlasState& State() {
    static AtlasState state;
    return state;
}

// Moving the owners to retired keeps each sprite at its address. Look-ups no longer find it, and
// its page index still refers to the page list dropped here.
void Reset(AtlasState& s) {
    for (auto& sprite : s.sprites) s.retired.push_back(std::move(sprite));
    s.sprites.clear();
    s.byName.clear();
    s.pages.clear();
    ++s.generation;
}

// Pages larger than any GPU's texture limit are refused, and so every coordinate fits a float.
constexpr int kMaxPageSide = 16384;  // texels
constexpr double kMaxNumber = 1e7;   // the largest coordinate, pivot or pixels-per-unit taken

bool ReadNumber(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    // Checked as a double before narrowing, and with the test negated so that NaN, which fails
    // every ordered comparison, is refused too.
    const double v = it->get<double>();
    if (!(std::fabs(v) <= kMaxNumber)) return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadSide(const nlohmann::json& p, const char* key, int& out) {
    auto it = p.find(key);
    // A side written as 512.0 is read as a floating-point number and refused; 512 is taken.
    if (it == p.end() || !it->is_number_integer()) return false;
    // Non-negative numbers read as unsigned, so a side past an int is never wrapped.
    if (!it->is_number_unsigned() || it->get<std::uint64_t>() < 1 || it->get<std::uint64_t>() > kMaxPageSide)
        return false;
    out = static_cast<int>(it->get<std::uint64_t>());
    return true;
}

// A page's file lies in the atlas folder: a plain relative name, never one that climbs out of
// it ("../") or starts at the root.
bool StaysInFolder(const std::string& file) {
    if (file.empty() || file.front() == '/' || file.find('\0') != std::string::npos ||
        file.find('\\') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The <= gives a trailing slash one more round: in "pages/" the last part starts at 6, which
    // is the size, so it is empty and refused.
    while (start <= file.size()) {
        const std::size_t end = std::min(file.find('/', start), file.size());
        const std::string part = file.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// One sprite entry; returns "" when good, else what is wrong with it.
std::string ParseSprite(const nlohmann::json& j, const std::vector<AtlasPage>& pages, Sprite& out) {
    if (!j.is_object()) return "a sprite entry is not an object";
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
        return "a sprite has no name";
    out.name = name->get<std::string>();
    auto page = j.find("page");
    if (page == j.end() || !page->is_number_integer()) return "sprite \"" + out.name + "\" has no page";
    // An unsigned value above INT64_MAX does not fit the signed index, so it is mapped to -1 and
    // fails the range check below.
    const std::int64_t index =
        page->is_number_unsigned() && page->get<std::uint64_t>() > std::uint64_t(INT64_MAX)
            ? -1
            : page->get<std::int64_t>();
    if (index < 0 || index >= static_cast<std::int64_t>(pages.size()))
        return "sprite \"" + out.name + "\" names page " + page->dump() + ", which is not listed";
    out.page = static_cast<int>(index);
    if (!ReadNumber(j, "x", out.x) || !ReadNumber(j, "y", out.y) || !ReadNumber(j, "w", out.w) ||
        !ReadNumber(j, "h", out.h))
        return "sprite \"" + out.name + "\" lacks its rectangle";
    const AtlasPage& p = pages[out.page];
    // Edges may touch: on a page 256 wide, x 200 with w 56 fits and w 57 does not.
    if (out.x < 0 || out.y < 0 || out.w <= 0 || out.h <= 0 || out.x + out.w > p.width ||
        out.y + out.h > p.height)
        return "sprite \"" + out.name + "\" lies outside its page";
    // Pivot and pixels-per-unit fall back to the sprite defaults when left out.
    if (j.contains("pivotX") && !ReadNumber(j, "pivotX", out.pivot.x))
        return "sprite \"" + out.name + "\" has a bad pivotX";
    if (j.contains("pivotY") && !ReadNumber(j, "pivotY", out.pivot.y))
        return "sprite \"" + out.name + "\" has a bad pivotY";
    if (j.contains("ppu") && (!ReadNumber(j, "ppu", out.pixelsPerUnit) || out.pixelsPerUnit <= 0))
        return "sprite \"" + out.name + "\" has a bad ppu";
    return "";
}

}  // namespace

bool Atlas::Parse(std::string_view json, Manifest& out, std::vector<std::string>& problems) {
    out = {};
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw.
    nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        problems.push_back("the manifest is not valid JSON");
        return false;
    }
    if (!root.is_object() || !root.contains("pages") || !root["pages"].is_array() ||
        !root.contains("sprites") || !root["sprites"].is_array()) {
        problems.push_back("the manifest needs \"pages\" and \"sprites\" arrays");
        return false;
    }
    for (const auto& p : root["pages"]) {
        AtlasPage page;
        // page.file is set only when the file entry and both sides are good, so the test for an
        // empty file below covers bad sides as well.
        if (p.is_object() && p.contains("file") && p["file"].is_string() &&
            ReadSide(p, "width", page.width) && ReadSide(p, "height", page.height)) {
            page.file = p["file"].get<std::string>();
            // Only a file beside the manifest: a name cannot reach elsewhere.
            if (p.contains("pixels") && p["pixels"].is_string()) {
                // This name is optional: a bad one is reported and leaves pixels empty, but does
                // not reject the page.
                const std::string pixels = p["pixels"].get<std::string>();
                if (pixels.find('/') == std::string::npos && pixels.find('\\') == std::string::npos &&
                    pixels != ".." && !pixels.empty())
                    page.pixels = pixels;
                else
                    problems.push_back("page " + std::to_string(out.pages.size()) + ": pixels \"" + pixels +
                                       "\" is not a file name; the picture is used");
            }
        }
        if (page.file.empty()) {
            problems.push_back("page " + std::to_string(out.pages.size()) +
                               " needs a file, and a width and height from 1 to " +
                               std::to_string(kMaxPageSide));
            // Sprites refer to pages by index, so leaving out one page would shift the later ones;
            // the whole manifest is given up and out is emptied.
            out = {};
            return false;
        }
        if (!StaysInFolder(page.file)) {
            problems.push_back("page " + std::to_string(out.pages.size()) + " names the file \"" +
                               page.file.substr(0, 80) + "\", which is not inside the atlas folder");
            out = {};
            return false;
        }
        out.pages.push_back(std::move(page));
    }
    std::unordered_map<std::string, bool> seen;
    for (const auto& entry : root["sprites"]) {
        Sprite sprite;
        std::string problem = ParseSprite(entry, out.pages, sprite);
        // A name is recorded only once its entry has parsed, so a faulty first entry does not
        // block a later good one.
        if (problem.empty() && !seen.emplace(sprite.name, true).second)
            problem = "sprite \"" + sprite.name + "\" is listed twice; the first stays";
        if (!problem.empty()) {
            problems.push_back(std::move(problem));
            continue;
        }
        out.sprites.push_back(std::move(sprite));
    }
    return true;
}

void Atlas::Load(const std::string& assetDir) {
    AtlasState& s = State();
    Reset(s);
    s.dir = assetDir;
    // Set before the file is opened, so Loaded() is true even when the manifest is missing or
    // rejected; it tells that Load ran, not that sprites exist.
    s.loaded = true;
    const std::string path = assetDir + "/atlas/manifest.json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Atlas: no manifest at " + path + "; no sprites are available");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    Manifest manifest;
    std::vector<std::string> problems;
    const bool ok = Parse(text.str(), manifest, problems);
    if (!problems.empty()) {
        // One log line per load: the first problem and a count of the rest, so 3 problems give the
        // first followed by "(and 2 more problems)".
        std::string line = "Atlas: " + path + ": " + problems.front();
        if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more problems)";
        Log::Error(line);
    }
    if (!ok) return;
    s.pages = std::move(manifest.pages);
    for (Sprite& sprite : manifest.sprites) {
        // Each sprite gets its own heap object so that the pointer in byName stays valid while
        // s.sprites grows.
        auto owned = std::make_unique<Sprite>(std::move(sprite));
        s.byName.emplace(owned->name, owned.get());
        s.sprites.push_back(std::move(owned));
    }
}

const std::string& Atlas::LoadedDir() {
    return State().dir;
}

bool Atlas::Loaded() {
    return State().loaded;
}

const Sprite* Atlas::Find(const std::string& name) {
    auto& byName = State().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

const std::vector<AtlasPage>& Atlas::Pages() {
    return State().pages;
}

std::string Atlas::PagePath(int page) {
    const AtlasState& s = State();
    if (page < 0 || page >= static_cast<int>(s.pages.size())) return "";
    return s.dir + "/atlas/" + s.pages[page].file;
}

std::string Atlas::PixelsPath(int page) {
    const AtlasState& s = State();
    // An empty result means either a page out of range or a page without a pixels file.
    if (page < 0 || page >= static_cast<int>(s.pages.size()) || s.pages[page].pixels.empty()) return "";
    return s.dir + "/atlas/" + s.pages[page].pixels;
}

int Atlas::SpriteCount() {
    return static_cast<int>(State().sprites.size());
}

int Atlas::Generation() {
    return State().generation;
}

// Unlike a failed Load, this also turns Loaded() off. The generation still goes up, and retired
// sprites stay in memory for pointers already handed out.
void Atlas::Clear() {
    AtlasState& s = State();
    Reset(s);
    s.dir.clear();
    s.loaded = false;
}

}  // namespace platform
