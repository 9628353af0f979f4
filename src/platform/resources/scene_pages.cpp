/*
 * Collects atlas page numbers while a scene is built, then merges them under the scene's name, so
 * a later load adds to what earlier ones learnt. A load runs BeginLoad, the notes, then
 * FinishLoad. Templates being built form a stack, so their Begin and End calls must pair up.
 */
#include "platform/resources/scene_pages.h"

#include <map>
#include <set>

#include "platform/gfx/atlas.h"
#include "platform/gfx/sprite.h"

namespace platform {

namespace {

struct Learnt {
    int generation = -1;     // Atlas::Generation() the page numbers belong to
    std::string scene;       // the scene whose frames are drawn now
    std::set<int> building;  // asked for since the load began
    std::map<std::string, std::set<int>> byScene;
    std::map<std::string, std::set<int>> byTemplate;
    std::vector<std::string> templates;  // templates being built, outermost first
};

Learnt& L() {
    static Learnt learnt;
    // Page numbers of another atlas mean nothing for this one.
    if (learnt.generation != Atlas::Generation()) {
        // The scene name and the template stack are kept, since the atlas can change in the middle
        // of a build.
        learnt.building.clear();
        learnt.byScene.clear();
        learnt.byTemplate.clear();
        learnt.generation = Atlas::Generation();
    }
    return learnt;
}

void Note(Learnt& l, const std::set<int>& pages) {
    l.building.insert(pages.begin(), pages.end());
    // An inner template's pages go to the outer ones too, so a later cached use of the outer one
    // reports them as well.
    for (const std::string& t : l.templates) l.byTemplate[t].insert(pages.begin(), pages.end());
}

}  // namespace

void ScenePages::BeginLoad() {
    L().building.clear();
}

std::vector<int> ScenePages::FinishLoad(const std::string& sceneName) {
    Learnt& l = L();
    l.scene = sceneName;
    std::set<int>& pages = l.byScene[sceneName];
    pages.insert(l.building.begin(), l.building.end());
    l.building.clear();
    return {pages.begin(), pages.end()};
}

void ScenePages::BeginTemplate(const std::string& path) {
    Learnt& l = L();
    l.templates.push_back(path);
    l.byTemplate[path];
}

void ScenePages::EndTemplate() {
    Learnt& l = L();
    if (!l.templates.empty()) l.templates.pop_back();
}

void ScenePages::UsedTemplate(const std::string& path) {
    Learnt& l = L();
    auto it = l.byTemplate.find(path);
    if (it != l.byTemplate.end()) Note(l, it->second);
}

void ScenePages::NoteSprite(const Sprite& sprite) {
    if (sprite.page >= 0) Note(L(), {sprite.page});
}

void ScenePages::NoteLatePage(int page) {
    // Goes straight into the active scene's set, past building, so that scene's next FinishLoad
    // returns it.
    if (page >= 0) L().byScene[L().scene].insert(page);
}

void ScenePages::Clear() {
    Learnt& l = L();
    l.building.clear();
    l.byScene.clear();
    l.byTemplate.clear();
    l.templates.clear();
    l.scene.clear();
}

}  // namespace platform
