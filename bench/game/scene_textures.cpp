// The texture memory each screen holds, offscreen (EGL) at 1920x1080: the title, level select
// and every level, each loaded from the title as a player reaches it and then ridden (or shown)
// for a few seconds, so that pages a frame had to load late count too. One line a scene:
//   scene_textures SCENE texture_bytes=... mib=... (atlas pages=... MiB, text=... MiB)
//
//   bench_scene_textures [--seconds S] [--assets DIR]   (seconds of each scene; default 5)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/game_bench.h"
#include "platform/app/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/gfx/renderer.h"
#include "platform/ui/glyph_cache.h"
#include "scenes/register_scenes.h"
#include "support/temp_folder.h"

namespace {

void Show(platform::Engine& engine, const std::string& scene, double seconds) {
    platform::SceneManager::LoadScene(scene);
    const int frames = std::max(2, static_cast<int>(seconds / engine.frameSeconds()));
    for (int i = 0; i < frames; ++i) engine.Frame(engine.frameSeconds());
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets = ZARVO_ASSET_DIR;
    double seconds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::max(0.0, std::atof(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: bench_scene_textures [--seconds S] [--assets DIR]\n");
            return 2;
        }
    }
    platform::Log::SetEcho(false);
    zarvo::RegisterScenes();
    const testsupport::TempFolder data("scene-textures");
    const platform::EngineOptions options = gamebench::DrawnOptions(assets, data.str());
    platform::Engine engine;
    if (!gamebench::Start(engine, options, "scene_textures")) return 1;
    std::vector<std::string> scenes = {"IntroScene", "LevelSelectScene"};
    for (int level = 1; level <= 8; ++level) scenes.push_back("Level" + std::to_string(level) + "Scene");
    for (const std::string& scene : scenes) {
        if (scene != "IntroScene") Show(engine, "IntroScene", 0);
        Show(engine, scene, seconds);
        const std::size_t bytes = engine.renderer().textureBytes();
        // The text's glyph pages are textures too; the rest are the scene's atlas pages.
        std::size_t text = 0;
        const platform::GlyphAtlas& glyphs = platform::GlyphCache::Atlas();
        for (int p = 0; p < glyphs.pageCount(); ++p)
            text += static_cast<std::size_t>(glyphs.pixels(p).width) * glyphs.pixels(p).height * 4;
        constexpr double kMib = 1024 * 1024;
        std::printf("scene_textures %s texture_bytes=%zu mib=%.1f (atlas pages=%.1f MiB, text=%.1f MiB)\n",
                    scene.c_str(), bytes, static_cast<double>(bytes) / kMib,
                    static_cast<double>(bytes - std::min(bytes, text)) / kMib,
                    static_cast<double>(text) / kMib);
    }
    engine.Shutdown();
    return 0;
}
