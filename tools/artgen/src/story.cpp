/*
 * Reads the story JSON into plain structs. LoadStory walks the comics and then the closing strips,
 * and ActorsOf builds the cast for both.
 */
#include "story.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace artgen {
namespace {

// Only who is required, as at() throws on a missing key; value() falls back to the default given.
std::vector<Actor> ActorsOf(const nlohmann::json& list) {
    std::vector<Actor> out;
    for (const auto& j : list) {
        Actor a;
        a.who = j.at("who").get<std::string>();
        a.state = j.value("state", "");
        a.frame = j.value("frame", 0);
        a.frames = j.value("frames", 1);
        a.passenger = j.value("passenger", -1);
        a.x = j.value("x", 0.5);
        a.scale = j.value("scale", 1.0);
        a.mirror = j.value("mirror", false);
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace

Story LoadStory(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read story " + path);
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        Story story;
        // JSON keys are strings: stoi turns "3" into level 3 and throws on a key that is no
        // number.
        for (const auto& [level, panels] : j.at("comics").items())
            for (const auto& p : panels)
                story.comics[std::stoi(level)].push_back({p.at("caption").get<std::string>(),
                                                          p.value("speech", ""), ActorsOf(p.at("actors")),
                                                          p.value("speaker", 0)});
        for (const auto& s : j.at("closing")) {
            const int district = s.at("district").get<int>();
            // The file counts districts from 1, the struct from 0, so 8 is stored as 7.
            if (district < 1 || district > 8)
                throw std::runtime_error("a closing strip's district must be 1..8");
            story.closing.push_back(
                {s.at("caption").get<std::string>(), district - 1, ActorsOf(s.at("actors"))});
        }
        return story;
    } catch (const std::exception& e) {
        // This also catches the district error above, so it gets the path too.
        throw std::runtime_error(path + ": " + e.what());
    }
}

}  // namespace artgen
