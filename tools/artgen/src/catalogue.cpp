#include "catalogue.h"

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
    for (const auto& st : set.states)
        if (position >= st.first && position <= st.last)
            at = {st.name, position - st.first, st.last - st.first + 1};
    return at;
}

}  // namespace artgen
