#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Scene;
class Window;
struct Sprite;

/// An RGBA image, 8 bits a channel, rows from the top, straight (not premultiplied) alpha.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    void Resize(int w, int h) {
        width = w;
        height = h;
        rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    }
    std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

/// Encodes an image as PNG and writes it to path. False (and a logged error) when it cannot.
bool SavePng(const Image& image, const std::string& path);
/// Decodes an image file (PNG or any format SDL_image reads) into RGBA. False when it cannot.
bool LoadImageFile(const std::string& path, Image& out);

/// A texture made by a renderer; 0 is "no texture" (draws the plain colour).
using TextureId = std::uint32_t;

/// A rectangle on the logical screen, pixels from the bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

/// Texture coordinates: (u0, v0) at the image's top-left, (u1, v1) at its bottom-right, 0..1.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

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
};

/// Draws a scene: world sprites and meshes through the main camera, then the canvas.
/// All colours and images given to a renderer are straight alpha; the renderer premultiplies.
/// Everything runs on the main thread.
class Renderer {
public:
    /// Called during Render with the renderer and the scene being drawn.
    using Pass = std::function<void(Renderer&, Scene&)>;

    virtual ~Renderer() = default;

    /// Draws one frame: clears to the main camera's background (black bars outside the logical
    /// screen), runs the world passes, draws every enabled SpriteRenderer and MeshRenderer of
    /// active objects with the world quads in one order (sortingOrder, then depth, then
    /// creation), then runs the canvas passes in the order added. The frame stays readable by
    /// Capture until the next Render.
    virtual void Render(Scene& scene) = 0;
    /// Shows the drawn frame and, in a window, holds to Time::targetFrameRate() (when above 0).
    virtual void Present() = 0;
    /// Reads a rectangle of the last drawn frame (logical screen pixels from the bottom-left,
    /// clipped to the screen) into out, rows from the top, alpha 255. False when nothing can be
    /// read (the null renderer, no frame drawn yet, an empty rectangle).
    virtual bool Capture(int x, int y, int width, int height, Image& out) = 0;

    /// Makes a texture from an RGBA image (linear filtering, clamped edges); e.g. a label's text.
    virtual TextureId CreateTexture(const Image& image) = 0;
    /// Replaces a texture's pixels (its size may change).
    virtual void UpdateTexture(TextureId texture, const Image& image) = 0;
    virtual void DestroyTexture(TextureId texture) = 0;
    /// The atlas page texture of a sprite, loaded on first use; 0 when it cannot be loaded.
    virtual TextureId SpriteTexture(const Sprite& sprite) = 0;
    /// The sprite's region on its page (from the atlas page size); the whole page when unknown.
    static UvRect SpriteUv(const Sprite& sprite);

    /// Immediate drawing, only inside a canvas pass: a quad on the logical screen in pixels
    /// from the bottom-left, drawn in call order over the world. texture 0 draws plain colour.
    virtual void DrawQuad(TextureId texture, const ScreenRect& rect, const UvRect& uv, Color color) = 0;
    /// The same with free corners (bottom-left, bottom-right, top-right, top-left), for rotation.
    virtual void DrawQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color) = 0;
    /// Only inside a world pass: a quad in world units, sorted with the sprites by sortingOrder,
    /// then z (greater z farther, drawn first), then order (smaller first; use Object::id()).
    virtual void DrawWorldQuad(TextureId texture, const Vec2 corners[4], const UvRect& uv, Color color,
                               int sortingOrder, float z, std::uint64_t order) = 0;

    /// Passes live as long as the renderer.
    void AddWorldPass(Pass pass) { worldPasses_.push_back(std::move(pass)); }
    void AddCanvasPass(Pass pass) { canvasPasses_.push_back(std::move(pass)); }

    /// The window of a window or offscreen renderer; nullptr for the null renderer.
    virtual Window* window() { return nullptr; }
    /// Whether this renderer produces pixels (false for the null renderer).
    virtual bool drawsPixels() const = 0;
    /// Bytes of texture memory in use (atlas pages and made textures).
    virtual std::size_t textureBytes() const = 0;

    /// What the last Render drew.
    struct Stats {
        int quads = 0;      // sprites, world quads and canvas quads
        int triangles = 0;  // including mesh triangles
        int drawCalls = 0;
    };
    const Stats& lastFrame() const { return stats_; }

protected:
    void RunWorldPasses(Scene& scene) {
        for (auto& p : worldPasses_) p(*this, scene);
    }
    void RunCanvasPasses(Scene& scene) {
        for (auto& p : canvasPasses_) p(*this, scene);
    }
    Stats stats_;

private:
    std::vector<Pass> worldPasses_;
    std::vector<Pass> canvasPasses_;
};

/// Makes a renderer. DisplayKind::None gives the null renderer (keeps every renderer's state,
/// draws nothing, reads nothing). Window and Offscreen open SDL video (Offscreen sets the
/// "offscreen" video driver unless SDL_VIDEODRIVER is set) with an OpenGL ES 3.0 context.
/// Returns nullptr (and logs why) when the display or GL cannot start.
std::unique_ptr<Renderer> CreateRenderer(DisplayKind kind, const WindowOptions& options);

}  // namespace platform
