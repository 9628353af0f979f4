#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

struct Sprite;
class Template;

/// Loads what the game needs by path. Loaded things belong to the resource cache and
/// stay valid until the process ends (they survive scene loads). A missing resource
/// returns nullptr / "" and logs one error per path; it never crashes.
class Resources {
public:
    /// The folder that holds levels.json, the atlas manifest, pictures and sounds (AudioClips).
    static void SetAssetDir(const std::string& dir);
    static const std::string& AssetDir();

    /// A sprite by path through the atlas manifest ("Sprites/rider_12", "Comic/2/1").
    static const Sprite* LoadSprite(const std::string& path);
    /// Numbered sprites "<prefix><first>" to "<prefix><last>", as LoadSprite gives each (nullptr
    /// where one is missing). Remembered per atlas: a set asked for again looks up no names.
    static std::vector<const Sprite*> LoadSpriteSet(const std::string& prefix, int first, int last);
    /// A text resource by name: "levels" is assets/levels.json.
    static std::string LoadText(const std::string& name);

    /// Templates by path ("Prefabs/points"), built on first use by the registered builder
    /// and then cached (changes made to the cached template carry into later copies).
    using TemplateBuilder = std::function<void(Template&)>;
    static void RegisterTemplate(const std::string& path, const std::string& rootName, TemplateBuilder build);
    static Template* LoadTemplate(const std::string& path);
    /// Every template directly in a folder ("Comic/2"), in natural order of names (1, 2, ..., 10).
    static std::vector<Template*> LoadTemplateFolder(const std::string& folder);

    /// Tests only: forget cached resources (not registrations).
    static void ClearCache();
};

}  // namespace platform
