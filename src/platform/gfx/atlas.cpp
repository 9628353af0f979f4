#include "platform/gfx/atlas.h"

#include <cmath>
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
    std::unordered_map<std::string, const Sprite*> byName;
    // Sprites of earlier loads: renderers may still point at them.
    std::vector<std::unique_ptr<Sprite>> retired;
    int generation = 0;
};

AtlasState& State() {
    static AtlasState state;
    return state;
}

void Reset(AtlasState& s) {
    for (auto& sprite : s.sprites) s.retired.push_back(std::move(sprite));
    s.sprites.clear();
    s.byName.clear();
    s.pages.clear();
    ++s.generation;
}

bool ReadNumber(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->get<float>();
    return std::isfinite(out);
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
    out.page = page->get<int>();
    if (out.page < 0 || out.page >= static_cast<int>(pages.size()))
        return "sprite \"" + out.name + "\" names page " + std::to_string(out.page) + ", which is not listed";
    if (!ReadNumber(j, "x", out.x) || !ReadNumber(j, "y", out.y) || !ReadNumber(j, "w", out.w) ||
        !ReadNumber(j, "h", out.h))
        return "sprite \"" + out.name + "\" lacks its rectangle";
    const AtlasPage& p = pages[out.page];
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
        if (p.is_object() && p.contains("file") && p["file"].is_string() && p.contains("width") &&
            p["width"].is_number_integer() && p.contains("height") && p["height"].is_number_integer()) {
            page.file = p["file"].get<std::string>();
            page.width = p["width"].get<int>();
            page.height = p["height"].get<int>();
            // Only a file beside the manifest: a name cannot reach elsewhere.
            if (p.contains("pixels") && p["pixels"].is_string()) {
                const std::string pixels = p["pixels"].get<std::string>();
                if (pixels.find('/') == std::string::npos && pixels.find('\\') == std::string::npos &&
                    pixels != ".." && !pixels.empty())
                    page.pixels = pixels;
                else
                    problems.push_back("page " + std::to_string(out.pages.size()) + ": pixels \"" + pixels +
                                       "\" is not a file name; the picture is used");
            }
        }
        if (page.file.empty() || page.width <= 0 || page.height <= 0) {
            problems.push_back("page " + std::to_string(out.pages.size()) +
                               " needs a file, width and height");
            out = {};
            return false;
        }
        out.pages.push_back(std::move(page));
    }
    std::unordered_map<std::string, bool> seen;
    for (const auto& entry : root["sprites"]) {
        Sprite sprite;
        std::string problem = ParseSprite(entry, out.pages, sprite);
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
        std::string line = "Atlas: " + path + ": " + problems.front();
        if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more problems)";
        Log::Error(line);
    }
    if (!ok) return;
    s.pages = std::move(manifest.pages);
    for (Sprite& sprite : manifest.sprites) {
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
    if (page < 0 || page >= static_cast<int>(s.pages.size()) || s.pages[page].pixels.empty()) return "";
    return s.dir + "/atlas/" + s.pages[page].pixels;
}

int Atlas::SpriteCount() {
    return static_cast<int>(State().sprites.size());
}

int Atlas::Generation() {
    return State().generation;
}

void Atlas::Clear() {
    AtlasState& s = State();
    Reset(s);
    s.dir.clear();
    s.loaded = false;
}

}  // namespace platform
