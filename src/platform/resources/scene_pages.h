#pragma once

#include <string>
#include <vector>

namespace platform {

struct Sprite;

/// Which atlas pages each scene may show, learnt as it is built: every sprite asked for by
/// path while the scene (or a template it uses) is built, and every page a frame of the scene
/// had to load late. The next load of a scene of that name brings in all of them, so a page
/// first shown mid-run (a rider's crash frames, a pop-up) is not read on a frame. Main thread.
class ScenePages {
public:
    /// A scene is about to be built: what is asked for from now on belongs to it.
    static void BeginLoad();
    /// The scene has been built: the pages it may show, in ascending order (what it asked for
    /// now and on its earlier loads, and what its frames loaded late).
    static std::vector<int> FinishLoad(const std::string& sceneName);
    /// A template is being built (calls nest); its sprites are noted for it as well.
    static void BeginTemplate(const std::string& path);
    static void EndTemplate();
    /// A cached template was handed out: its pages belong to the scene being built.
    static void UsedTemplate(const std::string& path);
    /// A sprite was handed out by path.
    static void NoteSprite(const Sprite& sprite);
    /// A page was loaded while a frame of the active scene drew it.
    static void NoteLatePage(int page);
    /// Tests only: forget everything learnt.
    static void Clear();
};

}  // namespace platform
