#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/sprite.h"

namespace platform {

/// One texture page of the atlas, as the manifest lists it.
struct AtlasPage {
    std::string file;    // image file name, relative to <assets>/atlas/
    std::string pixels;  // the same page premultiplied with its row table (page_file.h), or ""
    int width = 0;       // texels
    int height = 0;      // texels
};

/// The sprite atlas of the asset folder: <assets>/atlas/manifest.json parsed into sprite
/// records with an index by name, and the list of pages the renderer uploads. Sprite
/// pointers stay valid until the process ends, even across a reload.
class Atlas {
public:
    /// What a manifest holds once parsed.
    struct Manifest {
        std::vector<AtlasPage> pages;
        std::vector<Sprite> sprites;
    };
    /// Parses manifest text. Malformed sprite entries are left out and described in problems;
    /// returns false (and an empty manifest) when the text is not a manifest at all.
    static bool Parse(std::string_view json, Manifest& out, std::vector<std::string>& problems);

    /// Reads <assetDir>/atlas/manifest.json, replacing what was loaded before. A missing or
    /// unreadable manifest leaves no sprites and logs one error.
    static void Load(const std::string& assetDir);
    /// The asset folder of the last Load ("" before any).
    static const std::string& LoadedDir();
    /// Whether Load has been called since start or the last Clear.
    static bool Loaded();
    /// A sprite by its resource path ("Sprites/rider_1"); nullptr when the manifest has none.
    static const Sprite* Find(const std::string& name);
    /// Pages of the loaded manifest, indexed by Sprite::page.
    static const std::vector<AtlasPage>& Pages();
    /// Full path of a page's image file ("" when out of range).
    static std::string PagePath(int page);
    /// Full path of a page's premultiplied file ("" when out of range or the page has none).
    static std::string PixelsPath(int page);
    /// Number of sprites loaded.
    static int SpriteCount();
    /// Grows by one on each Load or Clear, so the renderer can tell its textures are stale.
    static int Generation();
    /// Tests only: forget the loaded manifest (earlier sprite pointers stay valid).
    static void Clear();
};

}  // namespace platform
