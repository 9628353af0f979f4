/*
 * Computes and checks mesh data, and keeps each mesh renderer registered with the draw list from
 * construction to destruction. Renderers read one shared default material until the mutable
 * accessor is first called, which gives that renderer a copy of its own.
 */
#include "platform/gfx/mesh.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/gfx/draw_geometry.h"
#include "platform/gfx/draw_list.h"

namespace platform {

namespace {

const Material& DefaultMeshMaterial() {
    static const Material m;
    return m;
}

}  // namespace

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    Vec3 lo = vertices[0];
    Vec3 hi = lo;
    for (const Vec3& v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // Centre and half size: x running from 1 to 5 gives centre 3 and extent 2.
    bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

bool Mesh::IsValid() const {
    if (triangles.size() % 3 != 0) return false;
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    const int n = static_cast<int>(vertices.size());
    return std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
}

MeshRenderer::MeshRenderer() : order_(NextDrawOrder()) {
    DrawList::Register(*this);
}

// The copy shares the mesh but gets its own material, so changing one renderer's material leaves
// the other alone. It takes a new draw order and registers itself, as the source's place belongs
// to the source.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Cloneable(other),
      mesh(other.mesh),
      page(other.page),
      color(other.color),
      sortingOrder(other.sortingOrder),
      material_(other.material_ ? std::make_unique<Material>(*other.material_) : nullptr),
      order_(NextDrawOrder()) {
    DrawList::Register(*this);
}

MeshRenderer::~MeshRenderer() {
    DrawList::Unregister(*this);
}

Material& MeshRenderer::material() {
    if (!material_) material_ = std::make_unique<Material>(DefaultMeshMaterial());
    return *material_;
}

const Material& MeshRenderer::sharedMaterial() const {
    return material_ ? *material_ : DefaultMeshMaterial();
}

Bounds MeshRenderer::bounds() const {
    const Affine2 a = WorldAffine(transform());
    // With no vertices to enclose, the bounds shrink to a point at the object's origin.
    if (!mesh || mesh->vertices.empty()) return {a.origin, {0, 0, 0}};
    std::vector<Vec2> local;
    local.reserve(mesh->vertices.size());
    for (const Vec3& v : mesh->vertices) local.push_back(v.xy());
    return BoundsOf(a, local.data(), static_cast<int>(local.size()));
}

}  // namespace platform
