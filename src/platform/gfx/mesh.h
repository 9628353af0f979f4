#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/gfx/material.h"

namespace platform {

struct Sprite;

/// Triangles in an object's local space (world units), textured from an atlas page.
class Mesh {
public:
    std::vector<Vec3> vertices;
    /// Three indices into vertices per triangle, counter-clockwise.
    std::vector<int> triangles;
    /// One texture coordinate per vertex, 0..1 of the page, v from the page's top.
    std::vector<Vec2> uv;
    /// Local-space box around the vertices; set by RecalculateBounds.
    Bounds bounds;

    void RecalculateBounds();
    /// Whether every triangle index names a vertex and uv is empty or matches the vertices.
    bool IsValid() const;
};

/// Draws a mesh at its object's transform, textured by an atlas page (or plain colour when
/// page is -1), sorted with the sprites by sortingOrder, then depth, then creation.
class MeshRenderer : public Cloneable<MeshRenderer, Component> {
public:
    MeshRenderer();
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    /// Shared with whoever made it; copies of the renderer share the same mesh.
    std::shared_ptr<Mesh> mesh;
    /// The atlas page the uv refer to (Sprite::page); -1 for none.
    int page = -1;
    Color color;
    int sortingOrder = 0;

    /// This renderer's own material (copied from the shared default on first access).
    Material& material();
    const Material& sharedMaterial() const;
    bool hasOwnMaterial() const { return material_ != nullptr; }
    /// World-space bounds of the mesh (transform applied).
    Bounds bounds() const;
    std::uint64_t order() const { return order_; }

    ZARVO_DESCRIBE(MeshRenderer, page, color, sortingOrder)

private:
    friend class DrawList;
    std::unique_ptr<Material> material_;
    std::uint64_t order_;
    mutable std::size_t drawSlot_ = 0;  // place in the draw list's registry
};

}  // namespace platform
