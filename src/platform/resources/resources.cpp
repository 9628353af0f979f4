/*
 * Hands out sprites, texts and templates by path from one process-wide cache that fills on
 * request. Sprite and template requests also report to ScenePages, on a cache hit as well as on a
 * first load, so the scene being built learns its atlas pages. A template needs a registered
 * builder, which runs at the first load and whose result is kept. Sprite requests first make sure
 * that the atlas of the current asset folder is loaded.
 */
#include "platform/resources/resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/atlas.h"
#include "platform/gfx/sprite.h"
#include "platform/resources/natural_order.h"
#include "platform/resources/scene_pages.h"

namespace platform {

namespace {

struct Registration {
    std::string rootName;
    Resources::TemplateBuilder build;
};

// A numbered sprite set as the atlas of one generation gave it, and one sprite of each page it
// touches (what the scene being built must be told of when the set is handed out again).
struct SpriteSet {
    int generation = -1;
    std::vector<const Sprite*> sprites;
    std::vector<const Sprite*> onePerPage;
};

struct Cache {
    std::string assetDir = "assets";
    // Keyed by prefix, first and last number, so overlapping ranges are kept as separate sets.
    std::map<std::tuple<std::string, int, int>, SpriteSet> spriteSets;
    std::unordered_map<std::string, std::string> texts;
    // Ordered so a folder's templates are a contiguous range of paths.
    std::map<std::string, Registration> registry;
    // Held by pointer so that a Template keeps its address when the map grows or the entry moves
    // to retired.
    std::unordered_map<std::string, std::unique_ptr<Template>> templates;
    // Templates replaced by a new registration: copies and pointers may still refer to them.
    std::vector<std::unique_ptr<Template>> retired;
};

// Never freed: cached templates hold renderers and labels that would leave the engine's lists
// during the exit, after those lists are gone.
Cache& C() {
    static auto* cache = new Cache;
    return *cache;
}

std::string ParentOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TrimSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// The Begin and End calls bracket the builder, so the sprites it loads are noted for this path; a
// builder that loads another template nests a second pair. The template is cached only after its
// builder returns, so a builder must not load its own path: LoadTemplate would find nothing cached
// and build again.
Template* Build(const std::string& path, const Registration& reg) {
    auto made = std::make_unique<Template>(reg.rootName);
    ScenePages::BeginTemplate(path);
    if (reg.build) reg.build(*made);
    ScenePages::EndTemplate();
    Template* out = made.get();
    C().templates[path] = std::move(made);
    return out;
}

}  // namespace

void Resources::SetAssetDir(const std::string& dir) {
    C().assetDir = TrimSlashes(dir);
    // Trimming leaves nothing in two cases: "" becomes the working folder ".", while "/" was the
    // root and stays "/".
    if (C().assetDir.empty()) C().assetDir = dir.empty() ? "." : "/";
}

const std::string& Resources::AssetDir() {
    return C().assetDir;
}

namespace {
void EnsureAtlas() {
    // A changed asset folder takes effect here, at the next sprite request, not in SetAssetDir.
    if (!Atlas::Loaded() || Atlas::LoadedDir() != Resources::AssetDir()) Atlas::Load(Resources::AssetDir());
}
}  // namespace

const Sprite* Resources::LoadSprite(const std::string& path) {
    EnsureAtlas();
    const Sprite* sprite = Atlas::Find(path);
    if (!sprite) {
        Log::ErrorOnce("Resources: no sprite \"" + path + "\" in the atlas manifest");
        return nullptr;
    }
    ScenePages::NoteSprite(*sprite);
    return sprite;
}

std::vector<const Sprite*> Resources::LoadSpriteSet(const std::string& prefix, int first, int last) {
    EnsureAtlas();
    SpriteSet& set = C().spriteSets[{prefix, first, last}];
    if (set.generation == Atlas::Generation()) {
        // LoadSprite is skipped on this path, so the pages are noted here; one sprite of each page
        // is enough.
        for (const Sprite* s : set.onePerPage) ScenePages::NoteSprite(*s);
        return set.sprites;
    }
    set = {};
    std::string name = prefix;
    for (int n = first; n <= last; ++n) {
        // Cuts the previous number off before adding the next: "rider_9" goes back to "rider_",
        // then becomes "rider_10".
        name.resize(prefix.size());
        name += std::to_string(n);
        const Sprite* sprite = LoadSprite(name);
        // A missing sprite is stored as nullptr, so number n stays at index n - first.
        set.sprites.push_back(sprite);
        if (sprite && std::none_of(set.onePerPage.begin(), set.onePerPage.end(),
                                   [&](const Sprite* s) { return s->page == sprite->page; }))
            set.onePerPage.push_back(sprite);
    }
    set.generation = Atlas::Generation();
    return set.sprites;
}

std::string Resources::LoadText(const std::string& name) {
    Cache& c = C();
    // The full path is the key, so the same name under another asset folder is a separate entry.
    const std::string file = c.assetDir + "/" + name + ".json";
    auto it = c.texts.find(file);
    if (it != c.texts.end()) return it->second;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::ErrorOnce("Resources: no text resource \"" + name + "\" (" + file + ")");
        return "";
    }
    std::stringstream text;
    text << in.rdbuf();
    return c.texts[file] = text.str();
}

void Resources::RegisterTemplate(const std::string& path, const std::string& rootName,
                                 TemplateBuilder build) {
    Cache& c = C();
    c.registry[path] = Registration{rootName, std::move(build)};
    // Taking the old template out of the cache makes the next LoadTemplate run the new builder.
    if (auto it = c.templates.find(path); it != c.templates.end()) {
        c.retired.push_back(std::move(it->second));
        c.templates.erase(it);
    }
}

Template* Resources::LoadTemplate(const std::string& path) {
    Cache& c = C();
    if (auto it = c.templates.find(path); it != c.templates.end()) {
        ScenePages::UsedTemplate(path);
        return it->second.get();
    }
    auto reg = c.registry.find(path);
    if (reg == c.registry.end()) {
        Log::ErrorOnce("Resources: no template \"" + path + "\"");
        return nullptr;
    }
    return Build(path, reg->second);
}

std::vector<Template*> Resources::LoadTemplateFolder(const std::string& folder) {
    Cache& c = C();
    const std::string dir = TrimSlashes(folder);
    std::vector<std::string> paths;
    // The slash belongs to the prefix: for "Comic/2" the scan takes "Comic/2/1" but not
    // "Comic/20/1".
    for (auto it = c.registry.lower_bound(dir + "/"); it != c.registry.end(); ++it) {
        const std::string& path = it->first;
        if (path.compare(0, dir.size() + 1, dir + "/") != 0) break;
        // Leaves out deeper paths: "Comic/2/a/1" has the prefix, but its parent is "Comic/2/a".
        if (ParentOf(path) == dir) paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end(),
              [](const std::string& a, const std::string& b) { return NaturalLess(LeafOf(a), LeafOf(b)); });
    std::vector<Template*> out;
    // The paths were copied out first, so a builder that registers templates does not disturb the
    // walk over the registry.
    for (const std::string& path : paths) out.push_back(LoadTemplate(path));
    if (out.empty()) Log::ErrorOnce("Resources: no templates in folder \"" + folder + "\"");
    return out;
}

// Frees the retired templates too, so no template pointer handed out earlier may be used after
// this. Registrations and the asset folder stay, so templates can be built again.
void Resources::ClearCache() {
    Cache& c = C();
    c.texts.clear();
    c.spriteSets.clear();
    c.templates.clear();
    c.retired.clear();
    ScenePages::Clear();
    Atlas::Clear();
}

}  // namespace platform
