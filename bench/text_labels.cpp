// What a changing label costs on the CPU: seven 40-pixel labels on a canvas, as workload W shows
// them, one a score counter whose number changes every frame; each frame lays the canvas out
// into its quads with text, as the renderer's canvas pass does (no GL: the upload of new glyphs
// is timed by W itself). Prints the median time per frame and the glyphs rasterised while
// measuring (0 once the counter's digits are in the glyph atlas).
//
//   bench_text_labels          instructions: valgrind --tool=callgrind bench_text_labels --frames 2000
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/app/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/glyph_cache.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_cache.h"
#include "platform/ui/ui.h"

namespace {

constexpr int kStaticLabels = 6;
constexpr float kFontSize = 40;  // pixels
constexpr int kWarmupFrames = 100;
constexpr int kRepeats = 5;  // the median is reported, the machine being shared
std::size_t sink = 0;

platform::Label* counter = nullptr;

void Build(platform::Scene& scene) {
    platform::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<platform::Canvas>();
    const char* texts[kStaticLabels] = {"FARE 350", "TIME 02:45", "LEVEL 3",
                                        "LIVES 5",  "BOOST 2",    "BEST 12000"};
    for (int i = 0; i <= kStaticLabels; ++i) {
        platform::Object& o = scene.CreateObject(i < kStaticLabels ? texts[i] : "counter", &canvas);
        auto& rect = o.AddComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {24.0f + 400 * (i % 3), 16.0f + 60 * (i / 3)};
        rect.sizeDelta = {600, kFontSize * 1.25f};
        auto& label = o.AddComponent<platform::Label>();
        label.text = i < kStaticLabels ? texts[i] : "SCORE 00000000";
        label.fontSize = kFontSize;
        label.alignment = platform::TextAlignment::Left;
        if (i == kStaticLabels) counter = &label;
    }
}

void Frame(long n) {
    char text[32];
    std::snprintf(text, sizeof text, "SCORE %08ld", n * 37);
    counter->text = text;
    sink += platform::Ui::Quads(true).size();
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 20000;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    platform::SceneManager::Register("TextLabels", Build);
    platform::Engine engine;
    platform::EngineOptions options;
    options.renderer = platform::RendererKind::Null;
    // The game's asset folder carries the labels' font.
    options.assetsDir = ZARVO_ASSET_DIR;
    if (!engine.Init(options)) return 1;
    platform::SceneManager::LoadScene("TextLabels");
    engine.Frame(engine.frameSeconds());
    long n = 0;
    for (int i = 0; i < kWarmupFrames; ++i) Frame(n++);
    const long rasterised = platform::GlyphCache::rasterisations();
    const long layouts = platform::TextCache::layouts();
    std::vector<double> perFrame;
    for (int r = 0; r < kRepeats; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) Frame(n++);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        perFrame.push_back(seconds / frames * 1e6);
    }
    std::sort(perFrame.begin(), perFrame.end());
    std::printf(
        "text: %.2f us a frame, 7 labels with a counter changing every frame (layout and quads, median of %d "
        "runs of %d frames); %ld layouts, %ld glyphs rasterised while measuring\n",
        perFrame[perFrame.size() / 2], kRepeats, frames, platform::TextCache::layouts() - layouts,
        platform::GlyphCache::rasterisations() - rasterised);
    engine.Shutdown();
    return sink == 0 ? 2 : 0;
}
