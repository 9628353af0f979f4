#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace artgen {

/// A picture to place: its resource name, the scenes that may show it (sorted, no repeats),
/// whether it fills a page alone, and whether it may sit on a page of BC3 blocks (a frame drawn
/// over a small part of the screen, where a quarter of the memory is worth blurrier texels and
/// slower sampling).
struct AtlasInput {
    std::string name;
    std::vector<std::string> scenes;
    bool fullscreen = false;
    const Image* image = nullptr;
    bool blocks = false;
};

struct AtlasPage {
    int width = 0, height = 0;
    std::string file;
    std::vector<uint32_t> pixels;
    bool blocks = false;  // its page file holds BC3 blocks
};

struct AtlasSprite {
    std::string name;
    int page = 0, x = 0, y = 0, w = 0, h = 0;
    double pivotX = 0.5, pivotY = 0.5, ppu = 100;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasSprite> sprites;  // in input order
    int uniqueRegions = 0;
};

constexpr int kMaxPageSize = 2048;  // texels, both sides
constexpr int kPadding =
    1;  // texels of extruded edge around each region: what a linear sample at its edge reads

/// Trims every image to its visible box and stores identical trimmed images once (all their
/// names on one region, shown by every scene of any of them). Regions shown by the same scenes
/// share pages, and only they do, so a scene's pages hold nothing it cannot show; full-screen
/// pictures get a page each. Regions that may be blocks (every name of theirs may) get pages
/// of their own, written as blocks.
Atlas BuildAtlas(const std::vector<AtlasInput>& inputs);

/// Writes the pages (threads over pages) and manifest.json into dir.
void WriteAtlas(const Atlas& atlas, const std::string& dir, int threads);

}  // namespace artgen
