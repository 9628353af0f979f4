/*
 * Reads the asset catalogue from JSON into plain structs and answers questions about single
 * positions of a frame set. LoadCatalogue refuses unseen states that do not exist and picture
 * counts that cannot be spaced over the positions. PicturedPosition builds on StateOf, as a
 * position in an unseen state falls back to the first picture. The queries only read the set they
 * are given, so once it is loaded they can be called in any order.
 */
#include "catalogue.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace artgen {

Catalogue LoadCatalogue(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read catalogue " + path);
    const nlohmann::json j = nlohmann::json::parse(in);
    Catalogue c;
    c.districts = j.at("districts").get<std::vector<std::string>>();
    for (auto& [k, v] : j.at("comicPanels").items()) c.comicPanels[std::stoi(k)] = v.get<int>();
    for (const auto& s : j.at("sets")) {
        SetEntry e;
        e.stem = s.at("stem");
        e.frames = s.at("frames");
        e.ppu = s.at("ppu");
        e.group = s.at("group");
        e.scenes = s.at("scenes").get<std::vector<std::string>>();
        e.draw = s.at("draw");
        e.pivot = s.at("pivot");
        if (s.contains("states"))
            for (const auto& st : s["states"])
                e.states.push_back({st.at("name"), st.at("first"), st.at("last")});
        if (s.contains("alsoShown"))
            for (const auto& a : s["alsoShown"])
                e.alsoShown.push_back(
                    {a.at("first"), a.at("last"), a.at("scenes").get<std::vector<std::string>>()});
        e.pictures = s.value("pictures", 0);
        e.unseen = s.value("unseen", std::vector<std::string>{});
        // The states have to be read before this check; a misspelt name would otherwise match no
        // position and quietly do nothing.
        for (const std::string& state : e.unseen)
            if (std::none_of(e.states.begin(), e.states.end(),
                             [&](const StateRange& r) { return r.name == state; }))
                throw std::runtime_error("set " + e.stem + " has no state " + state);
        // A count of 1 is refused because PicturedPosition takes 0 and 1 alike to mean one picture
        // for each position.
        if (e.pictures < 0 || e.pictures > e.frames || e.pictures == 1)
            throw std::runtime_error("set " + e.stem + " wants " + std::to_string(e.pictures) +
                                     " pictures over " + std::to_string(e.frames) + " positions");
        c.sets.push_back(std::move(e));
    }
    for (const auto& p : j.at("pictures")) {
        PictureEntry e;
        e.name = p.at("name");
        e.group = p.at("group");
        e.scenes = p.at("scenes").get<std::vector<std::string>>();
        e.draw = p.at("draw");
        e.ppu = p.at("ppu");
        e.pivot = p.at("pivot");
        e.fullscreen = p.value("fullscreen", false);
        c.pictures.push_back(std::move(e));
    }
    return c;
}

StateAt StateOf(const SetEntry& set, int position) {
    StateAt at{"filler", 0, 1};
    // The loop runs on after a match so that a later row can overwrite an earlier one: with rows 1
    // to 4 and 4 to 6, position 4 gets index 0 and count 3.
    for (const auto& st : set.states)
        if (position >= st.first && position <= st.last)
            at = {st.name, position - st.first, st.last - st.first + 1};
    return at;
}

std::vector<std::string> ScenesAt(const SetEntry& set, int position) {
    std::vector<std::string> scenes = set.scenes;
    for (const auto& a : set.alsoShown)
        if (position >= a.first && position <= a.last)
            scenes.insert(scenes.end(), a.scenes.begin(), a.scenes.end());
    // unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(scenes.begin(), scenes.end());
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    return scenes;
}

int PicturedPosition(const SetEntry& set, int position) {
    const std::string state = StateOf(set, position).name;
    if (std::find(set.unseen.begin(), set.unseen.end(), state) != set.unseen.end()) return 1;
    const int n = set.frames, p = set.pictures;
    // Past this line p is at least 2 and n is larger, so neither divisor below can be zero.
    if (p <= 1 || p >= n) return position;
    // The picture k of p nearest in time, then the position drawn for it.
    const long k = std::lround(static_cast<double>(position - 1) * (p - 1) / (n - 1));
    // With n = 10 and p = 4, position 5 gives k = lround(1.33) = 1 and shows position 4, while
    // position 6 gives k = 2 and shows position 7.
    return 1 + static_cast<int>(std::lround(static_cast<double>(k) * (n - 1) / (p - 1)));
}

bool DrawnSmallAndMoving(const SetEntry& set) {
    for (const char* draw : {"rider", "rival", "vehicle", "ramptruck", "item"})
        if (set.draw == draw) return true;
    return false;
}

}  // namespace artgen
