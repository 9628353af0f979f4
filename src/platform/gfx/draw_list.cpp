/*
 * Keeps one registry of renderers per renderer type and turns it into a sorted list of things to
 * draw. The registries are static and shared between lists, while the collected bands belong to
 * each DrawList. A frame empties the bands, collects renderers and adds quads, then sorts; a world
 * item added after Sort stays at the end until the next Sort. Items point at renderers, so they
 * must be drawn before those are freed.
 */
#include "platform/gfx/draw_list.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"

namespace platform {

namespace {

// Every renderer alive, in no particular order: the sort gives the drawing order.
template <class R>
std::vector<const R*>& Registered() {
    static std::vector<const R*> list;
    return list;
}

bool Drawable(const Component& c, const Scene& scene) {
    // Attachment is tested first, as object() is asked for only on an attached component.
    if (!c.enabled() || !c.attached()) return false;
    const Object& o = c.object();
    return o.scene() == &scene && !o.destroyed() && o.activeInHierarchy();
}

}  // namespace

template <class R>
void DrawList::Add(const R& r) {
    auto& list = Registered<R>();
    r.drawSlot_ = list.size();
    list.push_back(&r);
}

// Swap-remove: the last renderer takes the freed slot.
template <class R>
void DrawList::Remove(const R& r) {
    auto& list = Registered<R>();
    const std::size_t slot = r.drawSlot_;
    // The pointer check catches a stale slot. With A, B, C registered, removing A leaves C, B;
    // removing A again finds C in slot 0 and changes nothing.
    if (slot >= list.size() || list[slot] != &r) return;
    list[slot] = list.back();
    // When r is itself the last entry, this and the line above change nothing and the pop alone
    // removes it.
    list[slot]->drawSlot_ = slot;
    list.pop_back();
}

void DrawList::Register(const SpriteRenderer& r) {
    Add(r);
}
void DrawList::Register(const MeshRenderer& r) {
    Add(r);
}
void DrawList::Unregister(const SpriteRenderer& r) {
    Remove(r);
}
void DrawList::Unregister(const MeshRenderer& r) {
    Remove(r);
}

std::size_t DrawList::registeredCount() {
    return Registered<SpriteRenderer>().size() + Registered<MeshRenderer>().size();
}

std::vector<int> DrawList::PagesIn(const Scene& scene) {
    std::vector<int> pages;
    for (const SpriteRenderer* s : Registered<SpriteRenderer>())
        if (s->sprite && s->sprite->page >= 0 && Drawable(*s, scene)) pages.push_back(s->sprite->page);
    for (const MeshRenderer* m : Registered<MeshRenderer>())
        if (m->page >= 0 && m->mesh && Drawable(*m, scene)) pages.push_back(m->page);
    std::sort(pages.begin(), pages.end());
    // unique drops only equal neighbours, hence the sort before it: pages 3, 1, 3 become 1, 3.
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

void DrawList::Clear() {
    world_.clear();
    worldQuads_.clear();
    screen_.clear();
}

void DrawList::ClearWorld() {
    // Both are emptied together, since quad items hold indices into worldQuads_.
    world_.clear();
    worldQuads_.clear();
}

void DrawList::CollectRenderers(const Scene& scene) {
    for (const SpriteRenderer* s : Registered<SpriteRenderer>()) {
        if (!s->sprite || !Drawable(*s, scene)) continue;
        DrawItem item;
        item.sortingOrder = s->sortingOrder;
        item.z = s->object().transform().position().z;
        item.order = s->object().id();
        item.subOrder = s->order();
        item.kind = DrawKind::Sprite;
        item.sprite = s;
        world_.push_back(item);
    }
    for (const MeshRenderer* m : Registered<MeshRenderer>()) {
        if (!m->mesh || m->mesh->triangles.empty() || !Drawable(*m, scene)) continue;
        DrawItem item;
        item.sortingOrder = m->sortingOrder;
        item.z = m->object().transform().position().z;
        item.order = m->object().id();
        item.subOrder = m->order();
        item.kind = DrawKind::Mesh;
        item.mesh = m;
        world_.push_back(item);
    }
}

void DrawList::AddWorldQuad(const DrawQuadItem& quad, int sortingOrder, float z, std::uint64_t order) {
    DrawItem item;
    item.sortingOrder = sortingOrder;
    item.z = z;
    item.order = order;
    item.kind = DrawKind::Quad;
    // Taken before the push, so it is the index the quad is about to fill. Sort moves only the
    // items, so it stays valid.
    item.quad = static_cast<std::uint32_t>(worldQuads_.size());
    world_.push_back(item);
    worldQuads_.push_back(quad);
}

void DrawList::AddScreenQuad(const DrawQuadItem& quad) {
    screen_.push_back(quad);
}

void DrawList::Sort() {
    // Renderers sit in the registry in no useful order, so every tie is broken by a key.
    std::stable_sort(world_.begin(), world_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Farther first, so nearer items paint over it, but only within one sortingOrder: z 9 at
        // order 1 still comes after z 2 at order 0.
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        if (a.subOrder != b.subOrder) return a.subOrder < b.subOrder;
        return a.kind == DrawKind::Quad && b.kind == DrawKind::Quad && a.quad < b.quad;
    });
}

}  // namespace platform
