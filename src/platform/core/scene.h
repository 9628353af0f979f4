#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {

/// A set of objects that live together; loading another scene frees them all.
/// Objects are kept in creation order, which is also the order of Update and FixedUpdate.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();

    const std::string& name() const { return name_; }

    /// Makes an object in this scene, optionally under a parent (local position 0).
    Object& CreateObject(const std::string& name, Object* parent = nullptr);
    /// Active objects by name, or by a path "a/b"; the first made wins.
    Object* Find(const std::string& nameOrPath) const;
    /// Every live object, in creation order.
    std::vector<Object*> Objects() const;
    /// The first live object, in creation order, for which pred(Object&) holds; nullptr if none.
    /// Asks without copying the object list, for look-ups made every frame.
    template <class Pred>
    Object* FirstObject(Pred&& pred) const {
        for (const auto& o : objects_)
            if (o && !o->destroyed() && pred(*o)) return o.get();
        return nullptr;
    }
    /// Objects without a parent, in creation order.
    std::vector<Object*> RootObjects() const;

    /// The orthographic size of the main camera (half the view height in world units).
    float cameraSize = 5;
    /// Colour the view is cleared to.
    Color background{0, 0, 0, 1};

private:
    friend class SceneManager;
    friend class Lifecycle;
    friend class Template;
    friend void DestroyImmediate(Object&);
    std::string name_;
    std::vector<std::unique_ptr<Object>> objects_;
    bool live_ = true;  // false while its builder runs: behaviours wait for the build to finish
};

/// Builds a scene's content: objects, components and their field values.
using SceneBuilder = std::function<void(Scene&)>;

/// Where the last scene load's time went, milliseconds of real time.
struct SceneLoadTimes {
    double unloadMs = 0;  // the old scene's OnDisable/OnDestroy and the engine's unload hooks
    double buildMs = 0;   // the new scene's builder: its objects, components and templates
    double awakeMs = 0;   // Awake and OnEnable of the new objects
    double loadedMs = 0;  // the scene-loaded hooks (atlas pages, canvas layout)
    double startMs = 0;   // every Start pass of the scene's first frame
    /// The scene's own set-up, without its pages and its drawing.
    double SetUpMs() const { return unloadMs + buildMs + awakeMs + startMs; }
};

/// Scenes by name. A load takes effect at the end of the frame: the old scene's objects
/// get OnDisable/OnDestroy and are freed, the new scene is built (Awake for each object
/// once the builder has returned, in creation order), and Start runs before first Update.
class SceneManager {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);
    static std::vector<std::string> RegisteredNames();
    /// Requests a load at the end of this frame. An unknown name logs an error and changes nothing.
    static void LoadScene(const std::string& name);
    /// The scene being played; an empty scene named "" before the first load.
    static Scene& ActiveScene();
    static const std::string& ActiveSceneName();
    /// Main loop only: performs a requested load now. Returns whether one happened.
    static bool ApplyPendingLoad();
    /// The last load's times; startMs grows through the new scene's first frame.
    static const SceneLoadTimes& LastLoadTimes();
    /// Tests only: frees the active scene and forgets the registered builders.
    static void Reset();
};

/// An object tree kept outside any scene, copied by Instantiate. It may be changed at run
/// time; later copies carry the change. Template objects never run their behaviours.
class Template {
public:
    explicit Template(const std::string& rootName);
    ~Template();
    Object& root() { return *root_; }
    /// The root's name, which every copy carries with "(Clone)" appended.
    const std::string& name() const { return root_->name; }
    /// Adds an object to the tree (under root when parent is nullptr).
    Object& CreateObject(const std::string& name, Object* parent = nullptr);

private:
    friend class Lifecycle;
    std::vector<std::unique_ptr<Object>> objects_;
    Object* root_;
};

/// Deep-copies a template (or a live object) into the active scene, names the copy
/// name + "(Clone)", runs Awake/OnEnable at once; Start runs before its first update.
Object& Instantiate(const Template& original, Object* parent = nullptr);
Object& Instantiate(const Template& original, Vec3 position, float rotation = 0);
Object& Instantiate(const Object& original, Object* parent = nullptr);

}  // namespace platform
