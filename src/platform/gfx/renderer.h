#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/texture.h"

namespace platform {

class Camera;
struct TextureShape;
enum class TexelOrder : std::uint8_t;
class Scene;
class TextureSource;
class Window;
struct Sprite;

/// A texture's storage, in texels, and whether it holds BC3 blocks (TextureShape::blocks).
struct TextureExtent {
    int width = 0;
    int height = 0;
    bool blocks = false;
    /// Bytes it holds: one a texel as blocks, else four.
    std::size_t bytes() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * (blocks ? 1 : 4);
    }
};

/// Whether storage of this extent takes a page of this shape as it is: blocks only in block
/// storage of exactly their size (blocks are not repeated past a picture's edge), texels in
/// texel storage at least as wide and as tall.
bool StorageFits(TextureExtent storage, TextureExtent need);
bool StorageFits(TextureExtent storage, const TextureShape& shape);

/// Where a renderer draws: nowhere, into a desktop window, or offscreen (EGL, no window).
enum class DisplayKind { None, Window, Offscreen };

/// How the window (or offscreen surface) is made.
struct WindowOptions {
    std::string title;
    /// The logical screen, pixels; it is letterboxed into the window.
    int screenWidth = 1920;
    int screenHeight = 1080;
    /// The window's first size in window points; 0 picks a size that fits the display.
    int windowWidth = 0;
    int windowHeight = 0;
    bool fullscreen = false;
    /// Wait for the display's refresh on present.
    bool vsync = true;
    /// Keep block-compressed pages as blocks where the GL samples them (S3TC); false has them
    /// decoded to texels as on a GL without it.
    bool blockTextures = true;
};

/// Draws a scene: world sprites and meshes through the main camera, then the canvas.
/// All colours and images given to a renderer are straight alpha; the renderer premultiplies.
/// Everything runs on the main thread.
class Renderer {
public:
    /// Called during Render with the renderer and the scene being drawn.
    using Pass = std::function<void(Renderer&, Scene&)>;

    virtual ~Renderer();

    /// Draws one frame: runs the world passes and collects every enabled SpriteRenderer and
    /// MeshRenderer of active objects of the scene with the world quads into the draw list,
    /// sorted by sortingOrder, then depth, then creation; runs the canvas passes in the order
    /// added; then the backend draws the list, cleared to the main camera's background (the
    /// world band only when the scene has a main camera). The frame stays readable by Capture
    /// until the next Render.
    void Render(Scene& scene);
    /// Shows the drawn frame and, in a window, holds to Time::targetFrameRate() (when above 0).
    virtual void Present() = 0;
    /// Reads a rectangle of the last drawn frame (logical screen pixels from the bottom-left,
    /// clipped to the screen) into out, rows from the top, alpha 255. False when nothing can be
    /// read (the null renderer, no frame drawn yet, an empty rectangle). A window whose frame
    /// has the logical size is drawn into directly; read after Present, the frame is drawn again
    /// into a buffer of its own to be read.
    virtual bool Capture(int x, int y, int width, int height, Image& out) = 0;

    /// Makes a texture from an RGBA image (linear filtering, clamped edges); e.g. a label's text.
    virtual TextureId CreateTexture(const Image& image) = 0;
    /// A texture of texels already premultiplied (an atlas page), of this size and cover, whose
    /// texels come a band of rows at a time (UploadTextureRows, or UploadTextureBlocks for a
    /// shape of blocks, which only a renderer that takesBlocks() is given), so that a page's
    /// texels never need to be in memory all at once.
    virtual TextureId BeginTexture(const TextureShape& shape) = 0;
    /// The same in the storage of spare, a texture no longer drawn, which goes: storage that
    /// StorageFits the shape is kept as it is, with no new memory to fill in (the texture then
    /// may hold more texels than its picture), other storage is freed first.
    virtual TextureId BeginTextureIn(TextureId spare, const TextureShape& shape);
    /// The texels a texture's storage holds across and down ({0, 0} for none).
    virtual TextureExtent textureStorage(TextureId texture) const;
    /// Rows [firstRow, firstRow + rows) of a texture made by BeginTexture, premultiplied and in
    /// texelOrder(), rows from the top.
    virtual void UploadTextureRows(TextureId texture, int firstRow, int rows, const std::uint8_t* texels) = 0;
    /// Whether pages of BC3 blocks are kept as blocks (the GPU samples them): else they are
    /// decoded to texels before they are given.
    virtual bool takesBlocks() const { return false; }
    /// Rows [firstRow, firstRow + rows) of a texture begun with a shape of blocks, as rows of
    /// blocks; firstRow a multiple of 4, and rows too unless they reach the last row.
    virtual void UploadTextureBlocks(TextureId, int, int, const std::uint8_t*) {}
    /// The order of the texel bytes UploadTextureRows takes, fixed once the renderer has started.
    virtual TexelOrder texelOrder() const = 0;
    /// Replaces a texture's pixels (its size may change).
    virtual void UpdateTexture(TextureId texture, const Image& image) = 0;
    /// A one-channel texture of glyph cover (linear filtering, clamped edges), drawn as white
    /// at each texel's cover times the quad's colour: the glyph atlas pages.
    virtual TextureId CreateCoverageTexture(const CoverageImage& image) = 0;
    /// Replaces the texels of a rectangle of a cover texture whose top-left texel is (x, y); a
    /// rectangle not wholly inside the texture changes nothing.
    virtual void UpdateTextureRect(TextureId texture, int x, int y, const CoverageImage& image) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;

    /// Where atlas page textures come from (the resources' cache); nullptr draws no sprites.
    /// The source must outlive the renderer or be replaced first; it hears of the renderer's end.
    void SetTextureSource(TextureSource* source) { textureSource_ = source; }
    TextureSource* textureSource() const { return textureSource_; }
    /// The atlas page texture of a sprite, from the texture source; 0 when it cannot be loaded.
    TextureId SpriteTexture(const Sprite& sprite);
    /// The texture of atlas page page (Sprite::page); 0 for none.
    TextureId PageTexture(int page);
    /// The sprite's region on its page (from the atlas page size); the whole page when unknown.
    static UvRect SpriteUv(const Sprite& sprite);

    /// Only inside a canvas pass: a quad on the logical screen in pixels from the bottom-left,
    /// drawn in call order over the world. texture 0 draws plain colour.
    void DrawQuad(TextureId texture, const ScreenRect& rect, const UvRect& uv, Color color);
    /// The same with free corners (bottom-left, bottom-right, top-right, top-left), for rotation.
    void DrawQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color);
    /// Only inside a world pass: a quad in world units, sorted with the sprites by sortingOrder,
    /// then z (greater z farther, drawn first), then order (smaller first; use Object::id()).
    void DrawWorldQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color,
                       int sortingOrder, float z, std::uint64_t order);

    /// What the last Render collected, in drawing order (valid until the next Render).
    const DrawList& lastDrawList() const { return drawList_; }

    /// Passes live as long as the renderer.
    void AddWorldPass(Pass pass) { worldPasses_.push_back(std::move(pass)); }
    void AddCanvasPass(Pass pass) { canvasPasses_.push_back(std::move(pass)); }

    /// The window of a window or offscreen renderer; nullptr for the null renderer.
    virtual Window* window() { return nullptr; }
    /// Whether this renderer produces pixels (false for the null renderer).
    virtual bool drawsPixels() const = 0;
    /// Whether Render collects a draw list. One that collects none (the null renderer of a run
    /// that nobody looks at) still runs the canvas passes, which lay the canvases out, and
    /// counts no quads.
    virtual bool collectsDrawList() const { return true; }
    /// Bytes of texture memory in use (atlas pages and made textures).
    virtual std::size_t textureBytes() const = 0;
    /// Bytes of the copy of the frame that blends reading what lies under them draw from: none
    /// while no frame draws such a blend.
    virtual std::size_t frameCopyBytes() const { return 0; }

    /// What the last Render drew.
    struct Stats {
        int quads = 0;      // sprites, world quads and canvas quads
        int triangles = 0;  // including mesh triangles
        int drawCalls = 0;
    };
    const Stats& lastFrame() const { return stats_; }

protected:
    /// Before the passes run (a GL backend makes its context current).
    virtual void BeginFrame() {}
    /// Draws the collected frame. camera is the scene's main camera, or nullptr: then the
    /// world band is left out. clear is the background colour.
    virtual void DrawFrame(const DrawList& list, const Camera* camera, Color clear) = 0;
    Stats stats_;

private:
    DrawList drawList_;
    TextureSource* textureSource_ = nullptr;
    bool inWorldPass_ = false;
    bool inCanvasPass_ = false;
    std::vector<Pass> worldPasses_;
    std::vector<Pass> canvasPasses_;
};

/// Makes a renderer. DisplayKind::None gives the null renderer (keeps every renderer's state,
/// draws nothing, reads nothing). Window and Offscreen open SDL video (Offscreen sets the
/// "offscreen" video driver unless SDL_VIDEODRIVER is set) with an OpenGL ES 3.0 context.
/// Returns nullptr (and logs why) when the display or GL cannot start.
std::unique_ptr<Renderer> CreateRenderer(DisplayKind kind, const WindowOptions& options);

}  // namespace platform
