/*
 * Keeps the objects of the active scene, swaps scenes on request and deep-copies object trees into
 * the active scene. LoadScene only records a name; ApplyPendingLoad later unloads the old scene,
 * builds the new one and wakes its objects. The scene's live_ flag ties this together:
 * CreateObject stamps it on each new object, so objects made while a builder runs wait until the
 * build is done. Instantiate works in the same two stages, first copying the tree as not live,
 * then marking and waking it.
 */
#include "platform/core/scene.h"

#include <chrono>

#include "platform/core/core_internal.h"
#include "platform/core/log.h"

namespace platform {

using Core = Lifecycle::Core;

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() = default;

// The object lives on the heap, so the returned reference stays good when objects_ grows; it ends
// when the scene frees the object. The scene is set before SetParent because SetParent refuses a
// parent whose scene differs.
Object& Scene::CreateObject(const std::string& name, Object* parent) {
    auto owned = std::make_unique<Object>(name);
    Object& o = *owned;
    Core::SceneOf(o) = this;
    Core::Live(o) = live_;
    objects_.push_back(std::move(owned));
    Core::StructureChanged();
    if (parent) o.transform().SetParent(&parent->transform(), false);
    return o;
}

Object* Scene::Find(const std::string& nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (const auto& o : objects_) {
            if (!o->destroyed() && o->name == nameOrPath && o->activeInHierarchy()) return o.get();
        }
        return nullptr;
    }
    // "a/b" starts at any object named a; "/a/b" only at a root.
    const bool rootOnly = slash == 0;
    std::string_view path(nameOrPath);
    if (rootOnly) path.remove_prefix(1);
    const size_t first = path.find('/');
    const std::string_view head = path.substr(0, first);
    // "a/b/c" splits into head "a" and rest "b/c". With "/a" or "a/" the rest is empty and the
    // object named a is itself the match.
    const std::string_view rest =
        first == std::string_view::npos ? std::string_view() : path.substr(first + 1);
    for (const auto& o : objects_) {
        if (o->destroyed() || o->name != head) continue;
        if (rootOnly && o->transform().parent()) continue;
        Object* found = rest.empty() ? o.get() : nullptr;
        if (!found) {
            if (Transform* t = o->transform().Find(rest)) found = &t->object();
        }
        // An inactive match does not end the search: a later object with the same head name may
        // still lead to an active one.
        if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
}

std::vector<Object*> Scene::Objects() const {
    std::vector<Object*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (!o->destroyed()) out.push_back(o.get());
    return out;
}

std::vector<Object*> Scene::RootObjects() const {
    std::vector<Object*> out;
    for (const auto& o : objects_)
        if (!o->destroyed() && !o->transform().parent()) out.push_back(o.get());
    return out;
}

namespace {

// Milliseconds of real time between laps.
class LoadClock {
public:
    double Lap() {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        last_ = now;
        return ms;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

Scene& EnsureActiveScene() {
    auto& st = State();
    if (!st.activeScene) st.activeScene = std::make_unique<Scene>("");
    return *st.activeScene;
}

}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    State().builders[name] = std::move(builder);
}

bool SceneManager::IsRegistered(const std::string& name) {
    return State().builders.count(name) != 0;
}

std::vector<std::string> SceneManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& [name, builder] : State().builders) names.push_back(name);
    return names;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("LoadScene: no scene named \"" + name + "\"");
        return;
    }
    // Only one name is held, so a later request made before the load is applied replaces this one.
    State().pendingLoad = name;
}

Scene& SceneManager::ActiveScene() {
    return EnsureActiveScene();
}

const std::string& SceneManager::ActiveSceneName() {
    return EnsureActiveScene().name();
}

bool SceneManager::ApplyPendingLoad() {
    auto& st = State();
    if (!st.pendingLoad) return false;
    const std::string name = *st.pendingLoad;
    // Cleared before any scene code runs, so a LoadScene called during the unload, build or Awake
    // is kept for the next ApplyPendingLoad.
    st.pendingLoad.reset();
    // A copy, so the running builder is unaffected if the registration under this name is replaced
    // meanwhile.
    const SceneBuilder builder = st.builders[name];

    LoadClock clock;
    SceneLoadTimes& times = st.loadTimes;
    times = {};
    Lifecycle::DispatchScope scope;
    Core::UnloadScene(EnsureActiveScene());
    times.unloadMs = clock.Lap();
    // The new scene is active before its builder runs, so an Instantiate inside the builder copies
    // into it.
    st.activeScene = std::make_unique<Scene>(name);
    Scene& scene = *st.activeScene;
    scene.live_ = false;
    if (builder) builder(scene);
    scene.live_ = true;
    times.buildMs = clock.Lap();
    // Taken before the first Awake: objects that an Awake creates are not in this list, as live_
    // is true again and CreateObject makes them live at once.
    const std::vector<Object*> made = scene.Objects();
    for (Object* o : made) Core::Live(*o) = true;
    Core::AwakeObjects(made);
    times.awakeMs = clock.Lap();
    Core::NotifySceneLoaded(scene);
    times.loadedMs = clock.Lap();
    st.timingStarts = true;
    return true;
}

const SceneLoadTimes& SceneManager::LastLoadTimes() {
    return State().loadTimes;
}

void SceneManager::Reset() {
    auto& st = State();
    {
        Lifecycle::DispatchScope scope;
        if (st.activeScene) Core::UnloadScene(*st.activeScene);
        st.activeScene = std::make_unique<Scene>("");
    }
    st.builders.clear();
    st.pendingLoad.reset();
    Lifecycle::Reset();
}

Template::Template(const std::string& rootName) {
    objects_.push_back(std::make_unique<Object>(rootName));
    root_ = objects_.back().get();
}

Template::~Template() = default;

Object& Template::CreateObject(const std::string& name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(name));
    Object& o = *objects_.back();
    // A null parent means the root, so objects added without one are still reached by CopyTree.
    o.transform().SetParent(&(parent ? parent : root_)->transform(), false);
    return o;
}

namespace {

// Copies depth first and lists each parent in made before its children, which is the order
// AwakeObjects receives.
Object& CopyTree(const Object& src, Scene& scene, Object* parent, std::vector<Object*>& made) {
    Object& copy = scene.CreateObject(src.name, parent);
    // In a running scene CreateObject has just made the copy live; it is switched back so the tree
    // can be completed before it wakes.
    Core::Live(copy) = false;
    copy.tag = src.tag;
    Core::Active(copy) = src.activeSelf();
    copy.transform().SetLocalPosition(src.transform().localPosition());
    copy.transform().SetLocalRotation(src.transform().localRotation());
    copy.transform().SetLocalScale(src.transform().localScale());
    for (const auto& c : src.components()) {
        std::unique_ptr<Component> clone = c->clone();
        Core::Attached(*clone, copy);
        Core::Components(copy).push_back(std::move(clone));
    }
    made.push_back(&copy);
    for (const Transform* child : src.transform().children()) {
        if (!child->object().destroyed()) CopyTree(child->object(), scene, &copy, made);
    }
    return copy;
}

// The copy's behaviours wake at once in a running scene; in a scene being built they wait
// for the build to finish like every other object.
Object& FinishCopy(Object& root, const std::vector<Object*>& made, Scene& scene) {
    root.name += "(Clone)";
    // Left not live here, the copies are picked up by ApplyPendingLoad, which wakes the scene's
    // objects after the build.
    if (!Core::IsLiveScene(scene)) return root;
    for (Object* o : made) Core::Live(*o) = true;
    Core::AwakeObjects(made);
    return root;
}

}  // namespace

Object& Instantiate(const Template& original, Object* parent) {
    return Instantiate(*Core::Root(const_cast<Template&>(original)), parent);
}

Object& Instantiate(const Template& original, Vec3 position, float rotation) {
    Scene& scene = SceneManager::ActiveScene();
    std::vector<Object*> made;
    Lifecycle::DispatchScope scope;
    Object& root = CopyTree(*Core::Root(const_cast<Template&>(original)), scene, nullptr, made);
    // Placed before FinishCopy, so Awake already sees the final position and rotation.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return FinishCopy(root, made, scene);
}

Object& Instantiate(const Object& original, Object* parent) {
    Scene& scene = SceneManager::ActiveScene();
    std::vector<Object*> made;
    Lifecycle::DispatchScope scope;
    Object& root = CopyTree(original, scene, parent, made);
    // With a parent given, the copied local values are kept and apply under it. Without one, world
    // values replace them: a child at local x 1 under an unrotated, unscaled parent at x 10 is
    // copied to x 11.
    if (!parent) {
        // A copy of a child object lands at the original's place in the world.
        root.transform().SetPosition(original.transform().position());
        root.transform().SetRotation(original.transform().rotation());
        root.transform().SetLocalScale(original.transform().lossyScale());
    }
    return FinishCopy(root, made, scene);
}

}  // namespace platform
