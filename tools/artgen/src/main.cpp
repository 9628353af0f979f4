// artgen: draws every sprite set and picture of the asset catalogue into atlas pages,
// and optionally a contact sheet to judge the art by.
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "atlas.h"
#include "catalogue.h"
#include "contact_sheet.h"
#include "drawers.h"
#include "preview.h"

using namespace artgen;

namespace {

// Cairo's captions load fonts through fontconfig, which keeps its caches until told to let go;
// releasing them at exit keeps the build's leak check quiet about the art we drew.
struct FontCaches {
    // Cairo goes first because its cached fonts still use fontconfig objects, which FcFini then
    // frees.
    ~FontCaches() {
        cairo_debug_reset_static_data();
        FcFini();
    }
};

}  // namespace

// Parses the options, loads the catalogue and story, draws the images in parallel, checks that the
// backdrops tile, then writes the atlas, the preview and the contact sheet, whichever were asked
// for. It returns 2 when no output was named and 1 when an exception reaches the catch at the end.
int main(int argc, char** argv) {
    // Declared first so that it is destroyed last, after the other locals of main, on each way out
    // by return.
    const FontCaches fontCaches;
    CLI::App app{"Draws the game's sprites and pictures into atlas pages"};
    std::string cataloguePath, storyPath, outDir, sheetPath, only;
    // hardware_concurrency may report 0 when the count is unknown, so two threads is the least
    // default.
    int threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    app.add_option("--catalogue", cataloguePath, "asset catalogue (JSON)")->required();
    app.add_option("--story", storyPath, "the comics' and closing strips' captions and casting (JSON)")
        ->required();
    app.add_option("--out", outDir, "asset folder to write atlas/ into");
    app.add_option("--contact-sheet", sheetPath, "also draw every set as a labelled grid into this PNG");
    app.add_option("--only", only,
                   "contact sheet of the sets and pictures whose name starts with this, at full size");
    double zoom = 1;
    std::string previewPath;
    int previewDistrict = 1;
    app.add_option("--preview", previewPath, "also draw a mock level view into this PNG");
    app.add_option("--district", previewDistrict, "district of the mock view, 1..8")->check(CLI::Range(1, 8));
    app.add_option("--zoom", zoom, "magnification of the --only sheet")->check(CLI::Range(0.125, 16.0));
    app.add_option("--threads", threads, "drawing threads")->check(CLI::Range(1, 256));
    // This macro returns from main by itself after a parse error or a help request.
    CLI11_PARSE(app, argc, argv);
    // Drawing every set takes a while: a run that would write none of it is a mistake.
    if (outDir.empty() && sheetPath.empty() && previewPath.empty()) {
        std::fprintf(stderr, "artgen: nothing to write: give --out, --contact-sheet or --preview\n");
        return 2;
    }

    try {
        Catalogue cat = LoadCatalogue(cataloguePath);
        cat.story = LoadStory(storyPath);
        // Each level the catalogue lists must have exactly its number of panels in the story. A
        // level absent from the story counts as 0 told, so it throws unless the catalogue wants
        // none.
        for (const auto& [level, panels] : cat.comicPanels) {
            const auto it = cat.story.comics.find(level);
            const size_t told = it == cat.story.comics.end() ? 0 : it->second.size();
            if (told != static_cast<size_t>(panels))
                throw std::runtime_error("the story tells " + std::to_string(told) + " panels for level " +
                                         std::to_string(level) + ", the catalogue wants " +
                                         std::to_string(panels));
        }
        // One index runs over sets first and pictures after them: with 3 sets and 2 pictures,
        // index 4 is picture 1.
        const size_t tasks = cat.sets.size() + cat.pictures.size();
        // Both vectors get their full size before the threads start, so each task writes its own
        // slot without a lock and nothing is reallocated meanwhile.
        std::vector<std::vector<Image>> setImages(cat.sets.size());
        std::vector<Image> pictureImages(cat.pictures.size());
        // Drops anything from the first colon on, so "boost:3" filters by "boost"; without a colon
        // the whole text is kept. The contact sheet later receives the uncut text.
        const std::string onlyName = only.substr(0, only.find(':'));
        // rfind from position 0 can match only at the start, which makes it a prefix test. An
        // empty filter accepts every name.
        auto wanted = [&](const std::string& name) {
            return onlyName.empty() || name.rfind(onlyName, 0) == 0;
        };
        const bool anyWanted = std::any_of(cat.sets.begin(), cat.sets.end(),
                                           [&](const SetEntry& e) { return wanted(e.stem); }) ||
                               std::any_of(cat.pictures.begin(), cat.pictures.end(),
                                           [&](const PictureEntry& e) { return wanted(e.name); });
        if (!anyWanted)
            throw std::runtime_error("no set or picture of the catalogue starts with '" + onlyName + "'");
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The atomic counter hands every index to exactly one thread, so slow drawings do not
            // hold up the rest. A thread leaves once it draws an index past the end.
            for (size_t i = next++; i < tasks; i = next++) {
                if (i < cat.sets.size()) {
                    // The filter skips work only when no atlas is written, because the atlas needs
                    // every image. Skipped slots stay empty.
                    if (outDir.empty() && !wanted(cat.sets[i].stem)) continue;
                    setImages[i] = DrawSet(cat.sets[i], cat);
                } else {
                    const PictureEntry& p = cat.pictures[i - cat.sets.size()];
                    if (outDir.empty() && !wanted(p.name)) continue;
                    pictureImages[i - cat.sets.size()] = DrawPicture(p, cat);
                }
            }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
        // No image may be read before this point; joining also makes the threads' writes visible
        // here.
        for (auto& t : pool) t.join();

        // A backdrop layer tiles: its last column must run on into its first like any two
        // neighbouring columns do, or the leapfrogging copies would show a seam.
        for (size_t p = 0; p < cat.pictures.size(); ++p) {
            // The width test also passes over backdrops that the filter left undrawn, whose width
            // is 0.
            if (cat.pictures[p].draw != "backdrop" || pictureImages[p].width < 3) continue;
            const Image& img = pictureImages[p];
            // Sums the absolute differences of the four 8-bit channels between columns a and b,
            // averaged over the rows, so the result lies between 0 and 1020.
            auto columnGap = [&](int a, int b) {
                double sum = 0;
                for (int y = 0; y < img.height; ++y)
                    for (int c = 0; c < 32; c += 8) {
                        const int va = (img.pixels[static_cast<size_t>(y) * img.width + a] >> c) & 255;
                        const int vb = (img.pixels[static_cast<size_t>(y) * img.width + b] >> c) & 255;
                        sum += std::abs(va - vb);
                    }
                return sum / img.height;
            };
            // The largest step between two neighbouring columns inside the layer.
            double usual = 0;
            for (int x = 0; x + 1 < img.width; ++x) usual = std::max(usual, columnGap(x, x + 1));
            const double seam = columnGap(img.width - 1, 0);
            // The seam may exceed the layer's own sharpest step by 1 at most: with a usual step of
            // 12, a seam of 13 passes and 13.5 throws.
            if (seam > usual + 1)
                throw std::runtime_error(cat.pictures[p].name + " does not tile: seam " +
                                         std::to_string(seam) + " against " + std::to_string(usual));
        }
        if (!outDir.empty()) {
            std::vector<AtlasInput> inputs;
            for (size_t s = 0; s < cat.sets.size(); ++s) {
                if (static_cast<int>(setImages[s].size()) != cat.sets[s].frames)
                    throw std::runtime_error("set " + cat.sets[s].stem + " drew the wrong number of frames");
                const bool blocks = DrawnSmallAndMoving(cat.sets[s]);
                // Sprite names and scene positions count frames from 1, so f = 0 becomes "_1". The
                // inputs keep pointers into setImages and pictureImages, so neither may be resized
                // while inputs is in use.
                for (size_t f = 0; f < setImages[s].size(); ++f)
                    inputs.push_back({"Sprites/" + cat.sets[s].stem + "_" + std::to_string(f + 1),
                                      ScenesAt(cat.sets[s], static_cast<int>(f) + 1), false, &setImages[s][f],
                                      blocks});
            }
            for (size_t p = 0; p < cat.pictures.size(); ++p) {
                std::vector<std::string> scenes = cat.pictures[p].scenes;
                // std::unique removes only neighbouring duplicates, so the names are sorted first:
                // b, a, b becomes a, b.
                std::sort(scenes.begin(), scenes.end());
                scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
                inputs.push_back(
                    {cat.pictures[p].name, scenes, cat.pictures[p].fullscreen, &pictureImages[p]});
            }
            const Atlas atlas = BuildAtlas(inputs);
            std::filesystem::create_directories(outDir + "/atlas");
            // Pages of an earlier, larger atlas would linger unused in the asset folder.
            for (const auto& entry : std::filesystem::directory_iterator(outDir + "/atlas")) {
                const std::string file = entry.path().filename().string();
                // Only PNG files whose names start with "page" go; other files in the folder stay.
                // This has to run before WriteAtlas, or it would delete the new pages.
                if (file.rfind("page", 0) == 0 && entry.path().extension() == ".png")
                    std::filesystem::remove(entry.path());
            }
            WriteAtlas(atlas, outDir + "/atlas", threads);

            // Texture memory of each scene: every page that holds one of its sprites, as RGBA or
            // BC3 blocks (a byte a texel).
            std::map<std::string, std::set<int>> pagesOf;
            // Matches inputs to atlas sprites by index, so both must keep the same order. The set
            // counts a page once per scene, however many of its sprites lie there.
            for (size_t k = 0; k < inputs.size(); ++k)
                for (const auto& scene : inputs[k].scenes) pagesOf[scene].insert(atlas.sprites[k].page);
            std::printf("artgen: %zu names, %d unique regions, %zu pages\n", atlas.sprites.size(),
                        atlas.uniqueRegions, atlas.pages.size());
            for (const auto& [scene, pages] : pagesOf) {
                // A 2048 by 2048 page adds 16 MiB as RGBA and 4 MiB as blocks. A page shared by
                // several scenes counts in full for each, so the lines do not add up to the
                // atlas's total.
                double bytes = 0;
                for (int p : pages)
                    bytes +=
                        (atlas.pages[p].blocks ? 1.0 : 4.0) * atlas.pages[p].width * atlas.pages[p].height;
                std::printf("  %-18s %2zu pages %6.1f MiB\n", scene.c_str(), pages.size(),
                            bytes / (1024 * 1024));
            }
        }
        if (!previewPath.empty()) {
            // The option counts districts from 1 to 8 and DrawPreview gets 0 to 7. With a filter
            // and no atlas output, the images that were not matched arrive here empty.
            const Image view =
                DrawPreview(cat, setImages, pictureImages, std::clamp(previewDistrict, 1, 8) - 1);
            if (!WritePng(view, previewPath)) throw std::runtime_error("cannot write " + previewPath);
        }
        if (!sheetPath.empty()) {
            const Image sheet = DrawContactSheet(cat, setImages, pictureImages, only, zoom);
            if (!WritePng(sheet, sheetPath)) throw std::runtime_error("cannot write " + sheetPath);
        }
    } catch (const std::exception& e) {
        // Files written before the exception stay on disk, such as a finished atlas when the
        // preview cannot be written.
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
