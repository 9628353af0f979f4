// The generated asset folder against the asset catalogue (tools/asset_catalogue.json) and
// against what the game's screens load by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

const std::string kAssets = ZARVO_ASSET_DIR;
const std::string kCatalogue = std::string(ZARVO_SOURCE_DIR) + "/tools/asset_catalogue.json";
constexpr int kMaxPage = 2048;                            // texels per side
constexpr double kLevelSceneBudget = 96.0 * 1024 * 1024;  // bytes of RGBA per level scene
// The level view: camera size 8, so 16 world units high and 28.44 wide at 16:9.
constexpr double kLevelViewWidth = 16.0 * 16 / 9;
constexpr double kLeapfrogMargin = 2;     // world units a layer must exceed the view by
constexpr double kViewTop = 8;            // world y of the top edge of the view
constexpr double kViewCover = 8.6;        // world y a layer must reach above and below the centre
constexpr double kSkylinePlacedY = 5.35;  // where the level places the skyline
// Where the skyline's buildings stand, behind the far lane's riders.
constexpr double kFarPavementBack = 5.85;

json ReadJson(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return json::parse(in);
}

struct Region {
    int page, x, y, w, h;
    double pivotX, pivotY, ppu;
};

class AssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        catalogue = ReadJson(kCatalogue);
        manifest = ReadJson(kAssets + "/atlas/manifest.json");
        for (const auto& s : manifest["sprites"]) {
            const std::string name = s["name"];
            duplicates += sprites.count(name);
            sprites[name] = {s["page"], s["x"], s["y"], s["w"], s["h"], s["pivotX"], s["pivotY"], s["ppu"]};
        }
    }
    static std::vector<std::string> CatalogueNames() {
        std::vector<std::string> names;
        for (const auto& s : catalogue["sets"])
            for (int n = 1; n <= s["frames"].get<int>(); ++n)
                names.push_back("Sprites/" + s["stem"].get<std::string>() + "_" + std::to_string(n));
        for (const auto& p : catalogue["pictures"]) names.push_back(p["name"]);
        return names;
    }
    static const json* Set(const std::string& stem) {
        for (const auto& s : catalogue["sets"])
            if (s["stem"] == stem) return &s;
        return nullptr;
    }
    static bool Has(const std::string& name) { return sprites.count(name) > 0; }

    static json catalogue, manifest;
    static std::map<std::string, Region> sprites;
    static size_t duplicates;
};
json AssetsTest::catalogue, AssetsTest::manifest;
std::map<std::string, Region> AssetsTest::sprites;
size_t AssetsTest::duplicates = 0;

TEST_F(AssetsTest, EveryCatalogueNameIsInTheManifestOnceAndLiesOnItsPage) {
    EXPECT_EQ(duplicates, 0u);
    const auto& pages = manifest["pages"];
    for (const std::string& name : CatalogueNames()) {
        ASSERT_TRUE(Has(name)) << name;
        const Region& r = sprites[name];
        ASSERT_GE(r.page, 0) << name;
        ASSERT_LT(r.page, static_cast<int>(pages.size())) << name;
        EXPECT_GT(r.w, 0) << name;
        EXPECT_GT(r.h, 0) << name;
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.x + r.w, pages[r.page]["width"].get<int>()) << name;
        EXPECT_LE(r.y + r.h, pages[r.page]["height"].get<int>()) << name;
        EXPECT_GT(r.ppu, 0) << name;
    }
}

// The rider's positions as the player animator's state table numbers them.
TEST_F(AssetsTest, RiderAndRivalSetsFollowTheStateTables) {
    struct Row {
        const char* stem;
        const char* state;
        int first, last;
    };
    const Row rows[] = {
        {"zarvo", "Move", 1, 25},          {"zarvo", "Hit Pothole", 26, 45},
        {"zarvo", "Hit", 46, 65},          {"zarvo", "Start", 66, 77},
        {"zarvo", "End", 78, 84},          {"zarvo", "Turbo", 85, 88},
        {"zarvo", "Turbo Move", 88, 119},  {"zarvo", "Turbo End", 120, 122},
        {"zarvo", "PsgJoin0", 123, 141},   {"zarvo", "PsgMove0", 142, 158},
        {"zarvo", "PsgTurbo0", 170, 185},  {"zarvo", "PsgTurbo End0", 186, 196},
        {"zarvo", "PsgJoin1", 197, 216},   {"zarvo", "PsgMove1", 217, 233},
        {"zarvo", "PsgTurbo1", 241, 263},  {"zarvo", "PsgTurbo End1", 264, 271},
        {"zarvo", "Jump", 272, 273},       {"zarvo", "PsgJump0", 274, 275},
        {"zarvo", "PsgJump1", 276, 277},   {"dravik", "Start", 26, 37},
        {"dravik", "Move", 1, 25},         {"dravik", "Turbo", 85, 88},
        {"dravik", "Turbo Move", 88, 119}, {"dravik", "Turbo End", 120, 122},
        {"dravik", "PsgJoin0", 123, 141},  {"dravik", "End", 78, 84},
    };
    for (const Row& row : rows) {
        const json* set = Set(row.stem);
        ASSERT_NE(set, nullptr) << row.stem;
        bool found = false;
        for (const auto& st : (*set)["states"])
            found |= st["name"] == row.state && st["first"] == row.first && st["last"] == row.last;
        EXPECT_TRUE(found) << row.stem << " " << row.state;
        EXPECT_GE((*set)["frames"].get<int>(), row.last) << row.stem;
    }
    // Unused positions repeat a drawn frame rather than costing texture memory.
    for (int n = 160; n <= 169; ++n) {
        const Region& a = sprites["Sprites/zarvo_159"];
        const Region& b = sprites["Sprites/zarvo_" + std::to_string(n)];
        EXPECT_TRUE(a.page == b.page && a.x == b.x && a.y == b.y) << n;
    }
}

// A road sprite's pivot is where it touches its lane; a pivot measured from the wrong edge or
// lost in trimming would make riders and traffic float or sink. (Display sprites may keep their
// pivot outside a trimmed region: the rival's marker sits away from the circuit's centre.)
TEST_F(AssetsTest, RoadSpritesStandOnTheirPivot) {
    int checked = 0;
    for (const auto& s : catalogue["sets"]) {
        if (s["pivot"] != "ground") continue;
        for (int n = 1; n <= s["frames"].get<int>(); ++n, ++checked) {
            const std::string name = "Sprites/" + s["stem"].get<std::string>() + "_" + std::to_string(n);
            const Region& r = sprites[name];
            EXPECT_GT(r.pivotX, 0) << name;
            EXPECT_LT(r.pivotX, 1) << name;
            // Height of the pivot above the region's bottom edge, in world units: shadows,
            // dust and holes in the road reach a little below the ground line, never above it.
            const double above = r.pivotY * r.h / r.ppu;
            EXPECT_GE(above, -0.01) << name;
            EXPECT_LE(above, 0.4) << name;
        }
    }
    EXPECT_GT(checked, 277);
}

TEST_F(AssetsTest, EveryImageSetTheLevelAndMenusLoadHasItsFrames) {
    struct Need {
        const char* stem;
        int atLeast, atMost;
    };
    const Need needs[] = {
        {"lives", 6, 6},         {"circuit", 16, 1000},   {"circuit-red", 16, 1000}, {"psg_icon", 1, 1000},
        {"boost_icon", 1, 1000}, {"psg_timer", 2, 1000},  {"boost_timer", 2, 1000},  {"lifelost", 2, 1000},
        {"boost_up", 2, 1000},   {"psg_up", 2, 1000},     {"level_stars", 4, 4},     {"crumbs", 2, 2},
        {"psg", 1, 1000},        {"boost", 1, 1000},      {"pothole", 1, 1000},      {"sewer", 1, 1000},
        {"ramp", 1, 1000},       {"circlemask", 2, 1000},
    };
    for (const Need& need : needs) {
        const json* set = Set(need.stem);
        ASSERT_NE(set, nullptr) << need.stem;
        const int frames = (*set)["frames"];
        EXPECT_GE(frames, need.atLeast) << need.stem;
        EXPECT_LE(frames, need.atMost) << need.stem;
        for (int n = 1; n <= frames; ++n)
            EXPECT_TRUE(Has("Sprites/" + std::string(need.stem) + "_" + std::to_string(n)));
    }
    // The rival's marker is drawn over the rider's circuit frame by frame.
    EXPECT_EQ((*Set("circuit"))["frames"], (*Set("circuit-red"))["frames"]);
}

TEST_F(AssetsTest, TrafficHasDrivingAndHitRangesAndTheRoadBlockTruck) {
    int kinds = 0;
    bool lastma = false, ramptruck = false;
    for (const auto& s : catalogue["sets"]) {
        if (s["draw"] != "vehicle" && s["draw"] != "ramptruck") continue;
        const std::string stem = s["stem"];
        const std::vector<int> move = s["move"], hit = s["hit"];
        ASSERT_EQ(move.size(), 2u) << stem;
        ASSERT_EQ(hit.size(), 2u) << stem;
        // Positions move[0]..move[1] drive; hit[0]+1..hit[1] crash; both lie inside the set.
        EXPECT_GE(move[0], 1) << stem;
        EXPECT_GT(move[1], move[0]) << stem;
        EXPECT_GT(hit[1], hit[0] + 1) << stem;
        EXPECT_LE(hit[1], s["frames"].get<int>()) << stem;
        lastma |= stem.find("lastma") != std::string::npos;
        ramptruck |= stem == "ramptruck";
        kinds += s["draw"] == "vehicle";
    }
    EXPECT_GE(kinds, 4);
    EXPECT_TRUE(lastma);
    EXPECT_TRUE(ramptruck);
    EXPECT_TRUE(Has("Road/finishline"));
}

TEST_F(AssetsTest, StoryPicturesAndBackdropsForEveryLevel) {
    const std::vector<std::string> districts = {"Oshodi Express", "Lagos Island", "Victoria Island",
                                                "Lekki",          "Ikorodu",      "3rd Mainland",
                                                "Allen Avenue",   "Magodo"};
    EXPECT_EQ(catalogue["districts"].get<std::vector<std::string>>(), districts);
    for (int level = 1; level <= 8; ++level) {
        int panels = 0;
        while (Has("Comic/" + std::to_string(level) + "/" + std::to_string(panels + 1))) ++panels;
        EXPECT_GE(panels, 2) << level;
        EXPECT_LE(panels, 4) << level;
        for (const char* outcome : {"Success", "Fail"})
            EXPECT_TRUE(Has("LevelEnd/" + std::to_string(level) + "/" + outcome)) << level << outcome;
        for (const char* layer : {"sky", "skyline", "street"}) {
            const std::string name = "Backdrops/" + districts[level - 1] + "/" + layer;
            ASSERT_TRUE(Has(name)) << name;
            // Two copies of a layer leapfrog unseen only if one is wider than the view and its margin.
            const Region& r = sprites[name];
            EXPECT_GE(r.w / r.ppu, kLevelViewWidth + kLeapfrogMargin) << name;
            EXPECT_LE(r.w + 4, kMaxPage) << name << " leaves no room for its extruded edges";
        }
        // World y of each layer's top and bottom edges where the level places it.
        auto span = [&](const char* layer, double placedAt) {
            const Region& r = sprites["Backdrops/" + districts[level - 1] + "/" + layer];
            return std::pair{placedAt + (1 - r.pivotY) * r.h / r.ppu, placedAt - r.pivotY * r.h / r.ppu};
        };
        const auto [skyTop, skyBottom] = span("sky", 0);
        EXPECT_GE(skyTop, kViewCover) << districts[level - 1];
        EXPECT_LE(skyBottom, -kViewCover) << districts[level - 1];
        // The street runs from below the bottom of the view up to the back of the far pavement.
        const auto [streetTop, streetBottom] = span("street", 0);
        EXPECT_NEAR(streetTop, kFarPavementBack + 0.05, 0.05) << districts[level - 1];
        EXPECT_LE(streetBottom, -kViewCover) << districts[level - 1];
        // The skyline stands on the back of the far pavement; its tallest parts rise out of the
        // view, the sky showing over the rest.
        const auto [skylineTop, skylineBottom] = span("skyline", kSkylinePlacedY);
        EXPECT_NEAR(skylineBottom, kFarPavementBack, 0.05) << districts[level - 1];
        EXPECT_GT(skylineTop, kViewTop) << districts[level - 1];
    }
    int strips = 0;
    while (Has("LevelEnd/8/End/" + std::to_string(strips + 1))) ++strips;
    EXPECT_GE(strips, 4);
    for (const char* ui :
         {"UI/logo", "UI/help1", "UI/help2", "UI/lock", "UI/disabled", "UI/container", "UI/points-back",
          "UI/header", "UI/next", "UI/previous", "UI/home", "UI/sound_on", "UI/sound_off",
          "UI/difficulty_notice", "UI/share_card", "UI/pause_overlay", "UI/countdown_overlay"})
        EXPECT_TRUE(Has(ui)) << ui;
    for (int level = 1; level <= 8; ++level) EXPECT_TRUE(Has("UI/card_" + std::to_string(level)));
}

// PNG keeps its size in the IHDR chunk: bytes 16..23, big-endian.
std::pair<int, int> PngSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {-1, -1};
    auto be = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    return {be(16), be(20)};
}

TEST_F(AssetsTest, PagesAreWithinLimitsAndFullScreenPicturesFillTheirOwnPage) {
    const auto& pages = manifest["pages"];
    for (const auto& p : pages) {
        const auto [w, h] = PngSize(kAssets + "/atlas/" + p["file"].get<std::string>());
        EXPECT_EQ(w, p["width"].get<int>()) << p["file"];
        EXPECT_EQ(h, p["height"].get<int>()) << p["file"];
        EXPECT_LE(w, kMaxPage);
        EXPECT_LE(h, kMaxPage);
    }
    std::map<int, int> spritesOnPage;
    for (const auto& [name, r] : sprites) ++spritesOnPage[r.page];
    for (const auto& p : catalogue["pictures"]) {
        if (!p.value("fullscreen", false)) continue;
        const Region& r = sprites[p["name"]];
        EXPECT_EQ(r.x, 0);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.w, 1920) << p["name"];
        EXPECT_EQ(r.h, 1080) << p["name"];
        EXPECT_EQ(pages[r.page]["width"], 1920);
        EXPECT_EQ(pages[r.page]["height"], 1080);
        EXPECT_EQ(spritesOnPage[r.page], 1) << p["name"];
    }
}

// Names with the same picture share one region; different regions, with the edge texels
// extruded around each, must never overlap, or one sprite would show a strip of another.
TEST_F(AssetsTest, DistinctRegionsAndTheirEdgesNeverOverlap) {
    constexpr int kEdge = 1;  // extruded texels around a region
    std::map<int, std::set<std::tuple<int, int, int, int>>> regionsOn;
    for (const auto& [name, r] : sprites) regionsOn[r.page].insert({r.x, r.y, r.w, r.h});
    for (const auto& [page, regions] : regionsOn) {
        const std::vector<std::tuple<int, int, int, int>> list(regions.begin(), regions.end());
        for (size_t i = 0; i < list.size(); ++i) {
            const auto [ax, ay, aw, ah] = list[i];
            for (size_t j = i + 1; j < list.size(); ++j) {
                const auto [bx, by, bw, bh] = list[j];
                const bool apart = bx - kEdge >= ax + aw + kEdge || ax - kEdge >= bx + bw + kEdge ||
                                   by - kEdge >= ay + ah + kEdge || ay - kEdge >= by + bh + kEdge;
                EXPECT_TRUE(apart) << "page " << page << ": " << ax << "," << ay << " " << aw << "x" << ah
                                   << " and " << bx << "," << by << " " << bw << "x" << bh;
            }
        }
    }
}

TEST_F(AssetsTest, EveryLevelSceneFitsTheTextureBudget) {
    std::map<std::string, std::set<int>> pagesOf;
    for (const auto& s : catalogue["sets"])
        for (int n = 1; n <= s["frames"].get<int>(); ++n) {
            const int page =
                sprites["Sprites/" + s["stem"].get<std::string>() + "_" + std::to_string(n)].page;
            for (const auto& scene : s["scenes"]) pagesOf[scene].insert(page);
            for (const auto& also : s.value("alsoShown", json::array()))
                if (n >= also["first"].get<int>() && n <= also["last"].get<int>())
                    for (const auto& scene : also["scenes"]) pagesOf[scene].insert(page);
        }
    for (const auto& p : catalogue["pictures"])
        for (const auto& scene : p["scenes"]) pagesOf[scene].insert(sprites[p["name"]].page);
    for (int level = 1; level <= 8; ++level) {
        const std::string scene = "Level" + std::to_string(level) + "Scene";
        ASSERT_TRUE(pagesOf.count(scene)) << scene;
        double bytes = 0;
        for (int page : pagesOf[scene])
            bytes += 4.0 * manifest["pages"][page]["width"].get<int>() *
                     manifest["pages"][page]["height"].get<int>();
        EXPECT_LT(bytes, kLevelSceneBudget) << scene << " needs " << bytes / (1024 * 1024) << " MB";
    }
}

struct Wav {
    int rate = 0, channels = 0, bits = 0;
    std::vector<int16_t> samples;
};

Wav ReadWav(const std::string& path) {
    Wav w;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    auto u32 = [&](size_t at) {
        uint32_t v;
        std::copy_n(&bytes[at], 4, reinterpret_cast<char*>(&v));
        return v;
    };
    auto u16 = [&](size_t at) {
        uint16_t v;
        std::copy_n(&bytes[at], 2, reinterpret_cast<char*>(&v));
        return v;
    };
    if (bytes.size() < 44 || std::string(bytes.data(), 4) != "RIFF") return w;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(&bytes[at], 4);
        const uint32_t size = u32(at + 4);
        if (id == "fmt ") {
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (id == "data") {
            w.samples.resize(std::min<size_t>(size, bytes.size() - at - 8) / 2);
            std::copy_n(&bytes[at + 8], w.samples.size() * 2, reinterpret_cast<char*>(w.samples.data()));
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

TEST_F(AssetsTest, SoundsArePlayableLoopsJoinAndEffectsStartAndEndSilently) {
    std::set<std::string> names;
    for (const auto& s : catalogue["sounds"]) {
        const std::string name = s["name"];
        names.insert(name);
        const Wav w = ReadWav(kAssets + "/audio/" + name + ".wav");
        ASSERT_EQ(w.rate, 22050) << name;
        ASSERT_EQ(w.channels, 1) << name;
        ASSERT_EQ(w.bits, 16) << name;
        ASSERT_GT(w.samples.size(), 100u) << name;
        EXPECT_NEAR(w.samples.size() / 22050.0, s["seconds"].get<double>(), 0.02) << name;
        int peak = 0;
        std::vector<int> steps;
        for (size_t i = 0; i + 1 < w.samples.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(w.samples[i])));
            steps.push_back(std::abs(w.samples[i + 1] - w.samples[i]));
        }
        EXPECT_GT(peak, 8000) << name << " is nearly silent";
        std::sort(steps.begin(), steps.end());
        const int usualStep = steps[steps.size() * 995 / 1000];
        const int seam = std::abs(w.samples.back() - w.samples.front());
        if (s["loop"].get<bool>()) {
            // Going from the last sample back to the first is no bigger a jump than the clip makes itself.
            EXPECT_LE(seam, usualStep) << name;
        } else {
            EXPECT_LE(std::abs(w.samples.front()), 330) << name << " starts with a click";
            EXPECT_LE(std::abs(w.samples.back()), 330) << name << " ends with a click";
        }
    }
    for (const char* need :
         {"title",  "level1", "level2", "level3",  "level4",         "level5",        "level6",
          "level7", "level8", "tamvel", "closing", "beep",           "letsgo",        "crash",
          "turbo",  "ching",  "engine", "ride",    "vehicle_crash1", "vehicle_crash2"})
        EXPECT_TRUE(names.count(need)) << need;
}

}  // namespace
