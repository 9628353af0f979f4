#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/texture.h"

namespace platform {

class Component;
class Scene;
class SpriteRenderer;
class MeshRenderer;

/// What one entry of the world band draws.
enum class DrawKind : std::uint8_t { Sprite, Mesh, Quad };

/// A quad handed in by a pass: world units in the world band, screen pixels in the canvas band.
/// Corners run bottom-left, bottom-right, top-right, top-left.
struct DrawQuadItem {
    TextureId texture = 0;
    Vec2 corners[4];
    UvRect uv;
    Color color;
};

/// One entry of the world band, in drawing order once the list is sorted.
struct DrawItem {
    int sortingOrder = 0;
    float z = 0;                 // greater z is farther and drawn first
    std::uint64_t order = 0;     // the object's creation (Object::id())
    std::uint64_t subOrder = 0;  // the renderer's creation, for two renderers on one object
    DrawKind kind = DrawKind::Quad;
    const SpriteRenderer* sprite = nullptr;  // kind Sprite
    const MeshRenderer* mesh = nullptr;      // kind Mesh
    std::uint32_t quad = 0;                  // kind Quad: index into worldQuads()
};

/// One frame's drawing, whatever draws it: the world band (sprites, meshes and world quads of
/// passes, sorted by sortingOrder, then z, then creation) and then the canvas band (screen
/// quads in the order the passes gave them). Sprite and mesh renderers join the list of
/// candidates when they are made and leave it when they are freed, so a frame visits only
/// renderers, never every component. Main thread only.
class DrawList {
public:
    /// Renderers call these from their constructors and destructors.
    static void Register(const SpriteRenderer& r);
    static void Register(const MeshRenderer& r);
    static void Unregister(const SpriteRenderer& r);
    static void Unregister(const MeshRenderer& r);
    /// How many renderers are registered (in any scene or template).
    static std::size_t registeredCount();
    /// The atlas pages the scene's first frame will show: those of its enabled sprite and mesh
    /// renderers on active objects, ascending.
    static std::vector<int> PagesIn(const Scene& scene);

    /// Empties both bands.
    void Clear();
    /// Empties the world band only (a scene without a camera shows no world).
    void ClearWorld();
    /// Adds every enabled sprite renderer with a sprite and mesh renderer with triangles whose
    /// object is in scene, alive and active in the hierarchy.
    void CollectRenderers(const Scene& scene);
    void AddWorldQuad(const DrawQuadItem& quad, int sortingOrder, float z, std::uint64_t order);
    void AddScreenQuad(const DrawQuadItem& quad);
    /// Puts the world band in drawing order (stable for equal keys).
    void Sort();

    const std::vector<DrawItem>& world() const { return world_; }
    const std::vector<DrawQuadItem>& worldQuads() const { return worldQuads_; }
    const std::vector<DrawQuadItem>& screen() const { return screen_; }

private:
    template <class R>
    static void Add(const R& r);
    template <class R>
    static void Remove(const R& r);

    std::vector<DrawItem> world_;
    std::vector<DrawQuadItem> worldQuads_;
    std::vector<DrawQuadItem> screen_;
};

}  // namespace platform
