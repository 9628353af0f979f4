#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/time.h"
#include "platform/gfx/blend_state.h"
#include "platform/gfx/camera.h"
#include "platform/gfx/draw_geometry.h"
#include "platform/gfx/draw_list.h"
#include "platform/gfx/gl_shader.h"
#include "platform/gfx/gl_texture.h"
#include "platform/gfx/mesh.h"
#include "platform/gfx/motion_smoothing.h"
#include "platform/gfx/null_renderer.h"
#include "platform/gfx/page_file.h"
#include "platform/gfx/raster_threads.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_renderer.h"
#include "platform/gfx/texture_rows.h"
#include "platform/gfx/window.h"

namespace platform {

namespace {

struct Vertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
    float depth;  // 0 nearest .. 1 farthest: the item's place in the drawing order
};
static_assert(sizeof(Vertex) == 24);

enum class Space : std::uint8_t { World, Screen };
enum class Program : std::uint8_t { Sprite, Blocks, Blend, Coverage };

struct BatchKey {
    GLuint texture = 0;
    GlBlend blend;
    Program program = Program::Sprite;
    int sourceForm = 0;
    Space space = Space::World;
    ShaderBlend shaderBlend;
    std::uint32_t serial = 0;  // a draw that reads the frame under it is a batch of its own
    bool exact = false;        // texels land one to one on whole pixels: sampled nearest
    bool operator==(const BatchKey&) const = default;
};

struct Batch {
    BatchKey key;
    std::uint32_t first = 0;  // index of the first index
    std::uint32_t count = 0;
    FrameBox under;  // a draw that reads the frame: the pixels under it
};

// An opaque texture rectangle copied onto the window's frame: GL framebuffer coordinates,
// source from its first texel row, destination from the bottom.
struct FrameCopy {
    GLuint readFbo = 0;
    GLint srcX0 = 0, srcY0 = 0, srcX1 = 0, srcY1 = 0;
    GLint dstX0 = 0, dstY0 = 0, dstX1 = 0, dstY1 = 0;
};

struct GlTexture {
    GLuint name = 0;
    int width = 0;
    int height = 0;
    // The storage may be larger than the picture (kept from a page no longer shown): the
    // picture sits at its top-left, and uv of the picture are scaled by these into the storage.
    int storageWidth = 0;
    int storageHeight = 0;
    float uScale = 1, vScale = 1;
    bool opaque = false;
    bool coverage = false;  // one channel of glyph cover, drawn as white at that alpha
    bool blocks = false;    // BC3 blocks, storage of exactly the picture's size
    // Texels in the window frame's own order (blue first) where GL has it: Mesa's software
    // rasteriser samples only such textures on its fast path, and an opaque one drawn unscaled
    // onto whole pixels can be copied onto the frame instead of shaded.
    GLuint readFbo = 0;           // the texture as a frame to copy from (opaque bgra textures only)
    std::vector<RowCover> rows;   // per row from the top, across the whole width
    std::vector<RowCover> tiles;  // per kCoverTile square, rows of tiles from the top; may be empty
    RowCover TileCover(int i, int j) const {
        const int across = (width + kCoverTile - 1) / kCoverTile;
        return tiles[static_cast<std::size_t>(j) * across + i];
    }
};

// A sprite drawn over at least this share of the frame is worth drawing in bands.
constexpr float kLargeSpriteShare = 0.25f;

// Tint times the material's colour, as the sprite shaders multiply them.
Color Tinted(Color c, const Material& m) {
    return {c.r * m.color.r, c.g * m.color.g, c.b * m.color.b, c.a * m.color.a};
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Straight colour in, premultiplied bytes out.
void Premultiplied(Color c, std::uint8_t out[4]) {
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    out[0] = ToByte(c.r * a);
    out[1] = ToByte(c.g * a);
    out[2] = ToByte(c.b * a);
    out[3] = ToByte(a);
}

class GlRenderer final : public Renderer {
public:
    GlRenderer(const WindowOptions& options, bool offscreen)
        : window_(std::make_unique<Window>(options, offscreen)),
          screenW_(window_->options().screenWidth),
          screenH_(window_->options().screenHeight) {}

    ~GlRenderer() override {
        if (!started_) return;
        window_->MakeCurrent();
        for (auto& [id, t] : textures_) {
            glDeleteTextures(1, &t.name);
            if (t.readFbo) glDeleteFramebuffers(1, &t.readFbo);
        }
        glDeleteTextures(1, &white_);
        glDeleteSamplers(1, &nearestSampler_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
        glDeleteVertexArrays(1, &vao_);
        if (fbo_) {
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colour_);
            glDeleteRenderbuffers(1, &depth_);
        }
        glDeleteProgram(spriteProgram_.name);
        glDeleteProgram(coverageProgram_.name);
        if (blocksProgram_.name) glDeleteProgram(blocksProgram_.name);
        blendShader_.Stop();
        glDeleteProgram(blendProgram_.name);
    }

    bool Start() {
        if (!window_->ok()) return false;
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
            Log::Error(std::string("OpenGL ES 3 is needed, the context is ") +
                       (version ? version : "unknown"));
            return false;
        }
        spriteProgram_ = MakeProgram(kSpriteFragment);
        coverageProgram_ = MakeProgram(kCoverageFragment);
        if (!spriteProgram_.name || !coverageProgram_.name) return false;
        if (window_->options().blockTextures && TakesS3tc()) blocksProgram_ = MakeProgram(kBlocksFragment);

        // A window's frame of another size than the logical screen needs the separate buffer from
        // the first frame; made now, a failure stops the start.
        if (!DrawsDirect() && !SeparateFrame()) return false;

        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, u)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, r)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, depth)));

        glGenSamplers(1, &nearestSampler_);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        bgraTextures_ = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
        const std::uint8_t white[4] = {255, 255, 255, 255};
        // In the frame's order too, so plain-colour quads (a screen's dimming panel) stay on the
        // software rasteriser's fast path with the sprites.
        white_ = MakeGlTexture(white, 1, 1);
        glDisable(GL_CULL_FACE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        SpreadRasteriserThreads();
        WarmUpSprites();
        lastPresent_ = SDL_GetPerformanceCounter();
        started_ = true;
        return true;
    }

    // Draws one small sprite that leaves no mark, so that the software rasteriser makes its code
    // for blended sprites now, while the first screen's pages upload, not in that screen's first
    // frame (which then took twice a steady frame). The frame clears it all before drawing.
    void WarmUpSprites() {
        constexpr float kSide = 64;  // pixels: one of the rasteriser's tiles
        const Vertex quad[4] = {{0, 0, 0, 0, 0, 0, 0, 0, 0},
                                {kSide, 0, 1, 0, 0, 0, 0, 0, 0},
                                {kSide, kSide, 1, 1, 0, 0, 0, 0, 0},
                                {0, kSide, 0, 1, 0, 0, 0, 0, 0}};
        const std::uint32_t corners[6] = {0, 1, 2, 0, 2, 3};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screenW_, screenH_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(spriteProgram_.name);
        glUniform4f(spriteProgram_.xform, 2.0f / static_cast<float>(screenW_),
                    2.0f / static_cast<float>(screenH_), -1, -1);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white_);
        boundTexture_ = white_;
        ApplyBlend(GlBlend{});
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        // Started, not waited for: the rasteriser's threads work on it beside the uploads.
        glFlush();
    }

    void BeginFrame() override { window_->MakeCurrent(); }

    void DrawFrame(const DrawList& list, const Camera* camera, Color clear) override {
        direct_ = DrawsDirect();
        copies_.clear();
        copiesOpen_ = direct_;
        vertices_.clear();
        indices_.clear();
        opaqueIndices_.clear();
        batches_.clear();
        opaqueBatches_.clear();
        list_ = &list;
        if (camera) {
            const Vec3 c = MotionSmoothing::DrawPosition(camera->object());
            const float halfH = camera->orthographicSize;
            const float halfW = halfH * static_cast<float>(screenW_) / static_cast<float>(screenH_);
            worldXform_[0] = 1 / halfW;
            worldXform_[1] = 1 / halfH;
            worldXform_[2] = -c.x / halfW;
            worldXform_[3] = -c.y / halfH;
            const std::size_t n = list.world().size();
            for (std::size_t i = 0; i < n; ++i) {
                itemDepth_ = 1 - static_cast<float>(i + 1) / static_cast<float>(n + 1);
                EmitItem(list.world()[i]);
            }
        }
        for (const DrawQuadItem& q : list.screen()) {
            const GlTexture* t = Texture(q.texture);
            if (q.texture && !t) continue;
            EmitQuad(DefaultKey(t, q.color, Space::Screen), q.corners, q.uv, q.color, t);
        }
        list_ = nullptr;

        presented_ = false;
        clear_ = clear;
        blendShader_.BeginFrame();
        DrawInto(direct_ ? 0 : SeparateFrame());
        drawn_ = true;
        if (blendShader_.EndFrame()) LetGoOfDeletedTextures();
    }

    void Present() override {
        if (!started_) return;
        window_->MakeCurrent();
        if (window_->offscreen()) {
            // Nobody sees an offscreen frame: finish it, so a frame's time is its drawing.
            glFinish();
        } else if (direct_) {
            window_->Swap();
            presented_ = true;
            HoldFrameRate();
        } else {
            const ScreenRect box = window_->Letterbox();
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glViewport(0, 0, window_->drawableWidth(), window_->drawableHeight());
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            const GLint x0 = static_cast<GLint>(box.x + 0.5f);
            const GLint y0 = static_cast<GLint>(box.y + 0.5f);
            const GLint x1 = static_cast<GLint>(box.x + box.width + 0.5f);
            const GLint y1 = static_cast<GLint>(box.y + box.height + 0.5f);
            const bool sameSize = x1 - x0 == screenW_ && y1 - y0 == screenH_;
            glBlitFramebuffer(0, 0, screenW_, screenH_, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT,
                              sameSize ? GL_NEAREST : GL_LINEAR);
            window_->Swap();
            HoldFrameRate();
        }
    }

    bool Capture(int x, int y, int width, int height, Image& out) override {
        if (!drawn_) return false;
        window_->MakeCurrent();
        const int x0 = std::max(0, x), y0 = std::max(0, y);
        const int x1 = std::min(screenW_, x + width), y1 = std::min(screenH_, y + height);
        if (x1 <= x0 || y1 <= y0) return false;
        const int w = x1 - x0, h = y1 - y0;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
        // After a swap the window's own frame may no longer hold the picture: the frame's
        // batches are still here, so it is drawn again into the separate buffer and read there.
        const bool fromWindow = direct_ && !presented_;
        if (direct_ && presented_) {
            if (!SeparateFrame()) return false;
            const Stats drawn = stats_;
            DrawInto(fbo_);
            stats_ = drawn;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fromWindow ? 0 : fbo_);
        glReadPixels(x0, y0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        out.Resize(w, h);
        // GL rows run from the bottom; images from the top.
        for (int row = 0; row < h; ++row)
            std::memcpy(out.Pixel(0, h - 1 - row), rows.data() + static_cast<std::size_t>(row) * w * 4,
                        static_cast<std::size_t>(w) * 4);
        for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
        return true;
    }

    TextureId CreateTexture(const Image& image) override {
        PremultipliedImage p = PremultiplyPicture(image.rgba, image.width, image.height);
        const TextureId id = BeginTexture(p);
        if (p.order != texelOrder()) SwapRedBlue(p.rgba.data(), p.rgba.size() / 4);
        UploadTextureRows(id, 0, p.height, p.rgba.data());
        return id;
    }

    TextureId CreateCoverageTexture(const CoverageImage& image) override {
        window_->MakeCurrent();
        GlTexture t;
        t.coverage = true;
        t.width = t.storageWidth = image.width;
        t.height = t.storageHeight = image.height;
        t.name = MakeGlTexture(image.texels.empty() ? nullptr : image.texels.data(), image.width,
                               image.height, GL_R8, GL_RED);
        const TextureId id = nextTexture_++;
        textures_[id] = std::move(t);
        return id;
    }

    TextureId BeginTexture(const TextureShape& shape) override {
        window_->MakeCurrent();
        GlTexture t;
        if (shape.blocks) {
            if (!takesBlocks()) return 0;
            t.name = MakeBlockTexture(shape.width, shape.height);
            t.blocks = true;
        } else {
            t.name = MakeGlTexture(nullptr, shape.width, shape.height);
        }
        t.storageWidth = shape.width;
        t.storageHeight = shape.height;
        return AddTexture(std::move(t), shape);
    }

    TextureId BeginTextureIn(TextureId spare, const TextureShape& shape) override {
        auto it = textures_.find(spare);
        // A glyph page's storage holds one byte a texel: too little for a colour page.
        if (it == textures_.end() || it->second.coverage || !StorageFits(Extent(it->second), shape))
            return Renderer::BeginTextureIn(spare, shape);
        window_->MakeCurrent();
        GlTexture t = std::move(it->second);
        textures_.erase(it);
        return AddTexture(std::move(t), shape);
    }

    TextureExtent textureStorage(TextureId texture) const override {
        const GlTexture* t = Texture(texture);
        return t ? Extent(*t) : TextureExtent{};
    }

    bool takesBlocks() const override { return blocksProgram_.name != 0; }

    void UploadTextureBlocks(TextureId texture, int firstRow, int rows, const std::uint8_t* blocks) override {
        auto it = textures_.find(texture);
        if (it == textures_.end() || !it->second.blocks || firstRow < 0 || firstRow % 4 || rows <= 0 ||
            firstRow + rows > it->second.height || (rows % 4 && firstRow + rows != it->second.height))
            return;
        window_->MakeCurrent();
        const GlTexture& t = it->second;
        glBindTexture(GL_TEXTURE_2D, t.name);
        boundTexture_ = t.name;
        const GLsizei bytes = static_cast<GLsizei>((t.width + 3) / 4) * ((rows + 3) / 4) * 16;
        glCompressedTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, t.width, rows, kBc3, bytes, blocks);
    }

    void UploadTextureRows(TextureId texture, int firstRow, int rows, const std::uint8_t* texels) override {
        auto it = textures_.find(texture);
        if (it == textures_.end() || it->second.blocks || firstRow < 0 || rows <= 0 ||
            firstRow + rows > it->second.height)
            return;
        window_->MakeCurrent();
        const GlTexture& t = it->second;
        glBindTexture(GL_TEXTURE_2D, t.name);
        boundTexture_ = t.name;
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, t.width, rows, TexelFormat(), GL_UNSIGNED_BYTE,
                        texels);
        // In larger storage the picture's last column and row are repeated just outside it, so
        // that filtering at its edges reads what clamping to a picture-sized texture would.
        const std::size_t rowBytes = static_cast<std::size_t>(t.width) * 4;
        const std::uint8_t* lastRow = texels + (rows - 1) * rowBytes;
        const bool bottom = firstRow + rows == t.height && t.storageHeight > t.height;
        if (t.storageWidth > t.width) {
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.width);
            glTexSubImage2D(GL_TEXTURE_2D, 0, t.width, firstRow, 1, rows, TexelFormat(), GL_UNSIGNED_BYTE,
                            texels + rowBytes - 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            if (bottom)
                glTexSubImage2D(GL_TEXTURE_2D, 0, t.width, t.height, 1, 1, TexelFormat(), GL_UNSIGNED_BYTE,
                                lastRow + rowBytes - 4);
        }
        if (bottom)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, t.height, t.width, 1, TexelFormat(), GL_UNSIGNED_BYTE,
                            lastRow);
    }

    TexelOrder texelOrder() const override {
        return bgraTextures_ ? TexelOrder::BlueFirst : TexelOrder::RedFirst;
    }

    void UpdateTexture(TextureId texture, const Image& image) override {
        window_->MakeCurrent();
        auto it = textures_.find(texture);
        // Made textures only; a page of blocks keeps its picture.
        if (it == textures_.end() || it->second.blocks) return;
        std::vector<std::uint8_t> pixels = image.rgba;
        it->second.opaque = PremultiplyImage(pixels);
        it->second.rows = ClassifyRows(pixels, image.width, image.height);
        glBindTexture(GL_TEXTURE_2D, it->second.name);
        boundTexture_ = it->second.name;
        if (bgraTextures_) SwapRedBlue(pixels.data(), pixels.size() / 4);
        if (image.width == it->second.width && image.height == it->second.height) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, TexelFormat(),
                            GL_UNSIGNED_BYTE, pixels.data());
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, TexelStorage(), image.width, image.height, 0, TexelFormat(),
                         GL_UNSIGNED_BYTE, pixels.data());
            it->second.width = it->second.storageWidth = image.width;
            it->second.height = it->second.storageHeight = image.height;
            it->second.uScale = it->second.vScale = 1;
        }
    }

    void UpdateTextureRect(TextureId texture, int x, int y, const CoverageImage& image) override {
        auto it = textures_.find(texture);
        if (it == textures_.end() || !it->second.coverage || image.width <= 0 || image.height <= 0 || x < 0 ||
            y < 0 || x + image.width > it->second.width || y + image.height > it->second.height)
            return;
        window_->MakeCurrent();
        glBindTexture(GL_TEXTURE_2D, it->second.name);
        boundTexture_ = it->second.name;
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, image.width, image.height, GL_RED, GL_UNSIGNED_BYTE,
                        image.texels.data());
    }

    void DestroyTexture(TextureId texture) override {
        window_->MakeCurrent();
        auto it = textures_.find(texture);
        if (it == textures_.end()) return;
        glDeleteTextures(1, &it->second.name);
        if (it->second.readFbo) glDeleteFramebuffers(1, &it->second.readFbo);
        textures_.erase(it);
        LetGoOfDeletedTextures();
    }

    Window* window() override { return window_.get(); }
    bool drawsPixels() const override { return true; }

    std::size_t frameCopyBytes() const override { return blendShader_.copyBytes(); }

    std::size_t textureBytes() const override {
        std::size_t total = 0;
        for (const auto& [id, t] : textures_)
            total +=
                t.coverage ? static_cast<std::size_t>(t.storageWidth) * t.storageHeight : Extent(t).bytes();
        return total;
    }

private:
    // GL_EXT_texture_format_BGRA8888: blue, green, red, alpha in memory.
    static constexpr GLenum kBgra = 0x80E1;
    // Every texture takes the renderer's one texel order.
    GLenum TexelFormat() const { return bgraTextures_ ? kBgra : GL_RGBA; }
    GLint TexelStorage() const { return bgraTextures_ ? kBgra : GL_RGBA8; }
    // GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: BC3 blocks.
    static constexpr GLenum kBc3 = 0x83F3;

    // Whether the context samples BC3 blocks as they are: desktop and ANGLE GLs name it one
    // way, the browser (listed with a GL_ prefix) another.
    static bool TakesS3tc() {
        const char* listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        if (!listed) return false;
        const std::string extensions = std::string(" ") + listed + " ";
        for (const char* name : {"GL_EXT_texture_compression_s3tc", "GL_ANGLE_texture_compression_dxt5",
                                 "GL_WEBGL_compressed_texture_s3tc", "WEBGL_compressed_texture_s3tc"})
            if (extensions.find(std::string(" ") + name + " ") != std::string::npos) return true;
        return false;
    }

    static TextureExtent Extent(const GlTexture& t) { return {t.storageWidth, t.storageHeight, t.blocks}; }

    // Immutable storage of BC3 blocks, its bands to come.
    GLuint MakeBlockTexture(int w, int h) {
        boundTexture_ = NewGlTexture(GL_LINEAR);
        glTexStorage2D(GL_TEXTURE_2D, 1, kBc3, w, h);
        return boundTexture_;
    }

    // The software rasteriser frees a deleted texture's texels only when a draw binds others in
    // its place, which would keep an old scene's last drawn page while the new scene's come in.
    // A draw of one point that is never rasterised binds the plain white texture instead.
    void LetGoOfDeletedTextures() {
        glUseProgram(spriteProgram_.name);
        glBindVertexArray(vao_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white_);
        boundTexture_ = white_;
        glEnable(GL_RASTERIZER_DISCARD);
        glDrawArrays(GL_POINTS, 0, 1);
        glDisable(GL_RASTERIZER_DISCARD);
    }

    // Storage only when pixels is null (its texels come later by bands).
    GLuint MakeGlTexture(const std::uint8_t* pixels, int w, int h) {
        return MakeGlTexture(pixels, w, h, TexelStorage(), TexelFormat());
    }
    GLuint MakeGlTexture(const std::uint8_t* pixels, int w, int h, GLint storage, GLenum format) {
        boundTexture_ = platform::MakeGlTexture(pixels, w, h, storage, format, GL_LINEAR);
        return boundTexture_;
    }

    // A texture with its storage made (or kept) takes the picture's shape.
    TextureId AddTexture(GlTexture t, const TextureShape& shape) {
        t.coverage = false;
        t.opaque = shape.opaque;
        t.rows = shape.rows;
        t.tiles = shape.tiles;
        t.width = shape.width;
        t.height = shape.height;
        t.uScale = static_cast<float>(t.width) / static_cast<float>(t.storageWidth);
        t.vScale = static_cast<float>(t.height) / static_cast<float>(t.storageHeight);
        // Only opaque textures are copied onto the frame (blocks cannot be read as one).
        const bool copied = bgraTextures_ && t.opaque && !t.blocks;
        if (t.readFbo && !copied) {
            glDeleteFramebuffers(1, &t.readFbo);
            t.readFbo = 0;
        } else if (copied && !t.readFbo) {
            glGenFramebuffers(1, &t.readFbo);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, t.readFbo);
            glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
            if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                glDeleteFramebuffers(1, &t.readFbo);
                t.readFbo = 0;
            }
            glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        }
        const TextureId id = nextTexture_++;
        textures_[id] = std::move(t);
        return id;
    }

    const GlTexture* Texture(TextureId id) const {
        auto it = textures_.find(id);
        return it == textures_.end() ? nullptr : &it->second;
    }

    BatchKey DefaultKey(const GlTexture* t, Color color, Space space) const {
        BatchKey key;
        key.texture = t ? t->name : white_;
        key.space = space;
        if (t && t->coverage) key.program = Program::Coverage;
        if (t && t->blocks) key.program = Program::Blocks;
        // Opaque texels at full alpha need no blending: the sky layer costs a plain copy.
        key.blend.enabled = !((t ? t->opaque : true) && color.a >= 1);
        return key;
    }

    // Keys for one draw: one for ordinary shaders, the two passes for the blending shader.
    int KeysFor(const Material& material, const GlTexture* t, Color color, BatchKey keys[2]) const {
        if (material.shader != kBlendShaderName) {
            keys[0] = DefaultKey(t, color, Space::World);
            return 1;
        }
        if (const ShaderBlend shader = ReadShaderBlend(material); shader.readsDestination()) {
            BatchKey& key = keys[0];
            key.texture = t ? t->name : white_;
            key.space = Space::World;
            key.program = Program::Blend;
            key.blend.enabled = false;
            key.shaderBlend = shader;
            key.serial = ++blendSerial_;
            return 1;
        }
        BlendPass passes[2];
        const int n = BlendPassesToDraw(material, passes);
        for (int i = 0; i < n; ++i) {
            BatchKey& key = keys[i];
            key.texture = t ? t->name : white_;
            key.space = Space::World;
            key.program = Program::Blend;
            key.blend = passes[i].gl;
            key.sourceForm = static_cast<int>(passes[i].sourceForm);
        }
        return n;
    }

    void EmitItem(const DrawItem& item) {
        switch (item.kind) {
            case DrawKind::Sprite:
                EmitSprite(*item.sprite);
                break;
            case DrawKind::Mesh:
                EmitMesh(*item.mesh);
                break;
            case DrawKind::Quad: {
                const DrawQuadItem& q = list_->worldQuads()[item.quad];
                const GlTexture* t = Texture(q.texture);
                if (q.texture && !t) return;
                EmitQuad(DefaultKey(t, q.color, Space::World), q.corners, q.uv, q.color, t);
                break;
            }
        }
    }

    void EmitSprite(const SpriteRenderer& r) {
        const Sprite& s = *r.sprite;
        const GlTexture* t = Texture(PageTexture(s.page));
        if (!t) return;
        Affine2 a = WorldAffine(r.transform());
        const Vec3 offset = MotionSmoothing::DrawOffset(r.object());
        a.origin = a.origin + offset;
        Vec2 local[4];
        SpriteCorners(s, r.flipX, r.flipY, local);
        Vec2 world[4];
        for (int i = 0; i < 4; ++i) world[i] = a.Apply(local[i]);
        const float tw = static_cast<float>(t->width), th = static_cast<float>(t->height);
        const UvRect uv{s.x / tw, s.y / th, (s.x + s.w) / tw, (s.y + s.h) / th};
        const Material& material = r.sharedMaterial();
        const Color color = Tinted(r.color, material);
        if (material.shader != kBlendShaderName && EmitBands(s, *t, world, uv, color)) return;
        BatchKey keys[2];
        const int n = KeysFor(material, t, color, keys);
        for (int i = 0; i < n; ++i) EmitQuad(keys[i], world, uv, color, t);
    }

    // A sprite as wide as its page (a backdrop, a full-screen picture) is drawn in bands of
    // rows: clear rows not at all, opaque rows without blending. So is a narrower one that covers
    // much of the screen (a cover over the whole screen), its rows' cover read from the page's tiles
    // under it: the rasteriser then skips what its opaque bands hide. False when it has no bands.
    bool EmitBands(const Sprite& s, const GlTexture& t, const Vec2 world[4], const UvRect& uv, Color color) {
        const int top = static_cast<int>(s.y), count = static_cast<int>(s.h);
        if (static_cast<float>(top) != s.y || static_cast<float>(count) != s.h || top < 0 ||
            top + count > static_cast<int>(t.rows.size()))
            return false;
        const bool fullWidth = s.x == 0 && static_cast<int>(s.w) == t.width;
        std::vector<RowCover> narrowRows;
        if (!fullWidth) {
            if (t.tiles.empty() || color.a < 1 || s.x < 0 || s.x + s.w > static_cast<float>(t.width) ||
                PixelArea(world) < kLargeSpriteShare * static_cast<float>(screenW_ * screenH_))
                return false;
            narrowRows = RowsUnder(t, s);
        }
        const std::vector<Band> bands = fullWidth ? Bands(t.rows, top, count) : Bands(narrowRows, 0, count);
        if (bands.size() == 1 && bands[0].cover == RowCover::Partial) return false;
        auto lerp = [](Vec2 a, Vec2 b, float f) {
            return Vec2{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        };
        for (const Band& b : bands) {
            if (b.cover == RowCover::Clear) continue;
            // Fractions down from the texture's top edge (world[3] to world[0] on the left).
            const float f0 = static_cast<float>(b.first) / static_cast<float>(count);
            const float f1 = static_cast<float>(b.end) / static_cast<float>(count);
            const Vec2 corners[4] = {lerp(world[3], world[0], f1), lerp(world[2], world[1], f1),
                                     lerp(world[2], world[1], f0), lerp(world[3], world[0], f0)};
            const UvRect bandUv{uv.u0, uv.v0 + (uv.v1 - uv.v0) * f0, uv.u1, uv.v0 + (uv.v1 - uv.v0) * f1};
            if (b.cover == RowCover::Partial && fullWidth &&
                EmitTileRuns(t, top + b.first, top + b.end, corners, bandUv, color))
                continue;
            BatchKey key = DefaultKey(&t, color, Space::World);
            key.blend.enabled = !(b.cover == RowCover::Opaque && color.a >= 1);
            EmitQuad(key, corners, bandUv, color, &t);
        }
        return true;
    }

    // The cover of each of the sprite's rows across its columns, from the page's tiles.
    static std::vector<RowCover> RowsUnder(const GlTexture& t, const Sprite& s) {
        const int top = static_cast<int>(s.y), count = static_cast<int>(s.h);
        const int first = static_cast<int>(s.x) / kCoverTile;
        const int last = (static_cast<int>(std::ceil(s.x + s.w)) - 1) / kCoverTile;
        std::vector<RowCover> rows(static_cast<std::size_t>(count));
        for (int y = 0; y < count;) {
            const int j = (top + y) / kCoverTile;
            const int end = std::min(count, (j + 1) * kCoverTile - top);
            RowCover c = t.TileCover(first, j);
            for (int i = first + 1; i <= last && c != RowCover::Partial; ++i)
                if (t.TileCover(i, j) != c) c = RowCover::Partial;
            std::fill(rows.begin() + y, rows.begin() + end, c);
            y = end;
        }
        return rows;
    }

    // The frame pixels a world quad covers.
    float PixelArea(const Vec2 world[4]) const {
        const float sx = worldXform_[0] * 0.5f * static_cast<float>(screenW_);
        const float sy = worldXform_[1] * 0.5f * static_cast<float>(screenH_);
        float twice = 0;
        for (int i = 0; i < 4; ++i) {
            const Vec2& a = world[i];
            const Vec2& b = world[(i + 1) % 4];
            twice += a.x * b.y - b.x * a.y;
        }
        return std::fabs(twice * 0.5f * sx * sy);
    }

    // A band of partly covered rows, split into its rows of tiles and each across: runs of clear
    // tiles are left out, runs of opaque ones drawn without blending (and hide what lies behind
    // them). False when the texture has no tile cover.
    bool EmitTileRuns(const GlTexture& t, int rowFirst, int rowEnd, const Vec2 corners[4], const UvRect& uv,
                      Color color) {
        if (t.tiles.empty()) return false;
        const int across = (t.width + kCoverTile - 1) / kCoverTile;
        const float rows = static_cast<float>(rowEnd - rowFirst);
        auto lerp = [](Vec2 a, Vec2 b, float f) {
            return Vec2{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
        };
        for (int j = rowFirst / kCoverTile; j * kCoverTile < rowEnd; ++j) {
            // Fractions down the band (corners[3] is its top-left, corners[0] its bottom-left).
            const float f0 = static_cast<float>(std::max(rowFirst, j * kCoverTile) - rowFirst) / rows;
            const float f1 = static_cast<float>(std::min(rowEnd, (j + 1) * kCoverTile) - rowFirst) / rows;
            const Vec2 left0 = lerp(corners[3], corners[0], f0), left1 = lerp(corners[3], corners[0], f1);
            const Vec2 right0 = lerp(corners[2], corners[1], f0), right1 = lerp(corners[2], corners[1], f1);
            const float v0 = uv.v0 + (uv.v1 - uv.v0) * f0, v1 = uv.v0 + (uv.v1 - uv.v0) * f1;
            for (int i = 0; i < across;) {
                const RowCover c = t.TileCover(i, j);
                // Drawn back to front into the window's frame, an opaque run would only spare a
                // read of what lies under it: runs there split only where the band is clear, so
                // a band is a few draws, not hundreds.
                auto sameRun = [&](RowCover d) {
                    return direct_ ? (d == RowCover::Clear) == (c == RowCover::Clear) : d == c;
                };
                int end = i + 1;
                while (end < across && sameRun(t.TileCover(end, j))) ++end;
                if (c != RowCover::Clear) {
                    const float g0 = static_cast<float>(i * kCoverTile) / static_cast<float>(t.width);
                    const float g1 =
                        std::min(1.0f, static_cast<float>(end * kCoverTile) / static_cast<float>(t.width));
                    const Vec2 piece[4] = {lerp(left1, right1, g0), lerp(left1, right1, g1),
                                           lerp(left0, right0, g1), lerp(left0, right0, g0)};
                    const UvRect pieceUv{uv.u0 + (uv.u1 - uv.u0) * g0, v0, uv.u0 + (uv.u1 - uv.u0) * g1, v1};
                    BatchKey key = DefaultKey(&t, color, Space::World);
                    key.blend.enabled = direct_ || !(c == RowCover::Opaque && color.a >= 1);
                    EmitQuad(key, piece, pieceUv, color, &t);
                }
                i = end;
            }
        }
        return true;
    }

    void EmitMesh(const MeshRenderer& r) {
        const Mesh& mesh = *r.mesh;
        if (!mesh.IsValid()) {
            Log::ErrorOnce("mesh on \"" + r.object().name + "\" has triangles outside its vertices");
            return;
        }
        const GlTexture* t = nullptr;
        if (r.page >= 0) {
            t = Texture(PageTexture(r.page));
            if (!t) return;
        }
        Affine2 a = WorldAffine(r.transform());
        a.origin = a.origin + MotionSmoothing::DrawOffset(r.object());
        const Color color = Tinted(r.color, r.sharedMaterial());
        std::uint8_t colour[4];
        Premultiplied(color, colour);
        BatchKey keys[2];
        const int n = KeysFor(r.sharedMaterial(), t, color, keys);
        for (int k = 0; k < n; ++k) {
            const auto base = static_cast<std::uint32_t>(vertices_.size());
            for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
                const Vec2 p = a.Apply(mesh.vertices[i].xy());
                Vec2 uv = mesh.uv.empty() ? Vec2{} : mesh.uv[i];
                if (t) uv = {uv.x * t->uScale, uv.y * t->vScale};
                vertices_.push_back(
                    {p.x, p.y, uv.x, uv.y, colour[0], colour[1], colour[2], colour[3], Depth(keys[k])});
            }
            std::vector<std::uint32_t> idx;
            idx.reserve(mesh.triangles.size());
            for (int i : mesh.triangles) idx.push_back(base + static_cast<std::uint32_t>(i));
            AppendIndices(keys[k], idx.data(), idx.size());
            stats_.triangles += static_cast<int>(mesh.triangles.size() / 3);
        }
    }

    // t: the quad's texture, nullptr for plain colour.
    void EmitQuad(BatchKey key, const Vec2 corners[4], const UvRect& uv, Color color, const GlTexture* t) {
        if (t && key.program != Program::Blend) {
            PixelRect texels, pixels;
            key.exact = TexelsOnPixels(key.space, corners, uv, *t, texels, pixels);
            // The first opaque pictures at the back of the frame are copied, not drawn.
            const bool untinted = color.r >= 1 && color.g >= 1 && color.b >= 1;
            if (key.exact && copiesOpen_ && !key.blend.enabled && untinted && t->readFbo &&
                key.space == Space::World && texels.x1 > texels.x0 && texels.y1 > texels.y0 &&
                pixels.x1 > pixels.x0 && pixels.y1 > pixels.y0) {
                AddCopy(t->readFbo, texels, pixels);
                return;
            }
        }
        std::uint8_t c[4];
        Premultiplied(color, c);
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const float us = t ? t->uScale : 1, vs = t ? t->vScale : 1;
        const float u0 = uv.u0 * us, u1 = uv.u1 * us, v0 = uv.v0 * vs, v1 = uv.v1 * vs;
        const Vec2 uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        for (int i = 0; i < 4; ++i)
            vertices_.push_back(
                {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, c[0], c[1], c[2], c[3], Depth(key)});
        const std::uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
        AppendIndices(key, idx, 6);
        ++stats_.quads;
        stats_.triangles += 2;
    }

    // A rectangle of whole texels (x from the left, y down from the first row) or of whole frame
    // pixels (x from the left, y up from the bottom); x0 > x1 or y0 > y1 when mirrored.
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };

    // Whether each texel of the quad lands on exactly one pixel (axis aligned, unscaled, on whole
    // pixels): then nearest sampling draws the same picture as linear filtering, for less work.
    // texels runs from the quad's top-left texel, pixels from its bottom-left pixel.
    bool TexelsOnPixels(Space space, const Vec2 corners[4], const UvRect& uv, const GlTexture& t,
                        PixelRect& texels, PixelRect& pixels) const {
        Vec2 px[4];
        for (int i = 0; i < 4; ++i) {
            px[i] = corners[i];
            if (space == Space::World) {
                px[i].x = (corners[i].x * worldXform_[0] + worldXform_[2] + 1) * 0.5f *
                          static_cast<float>(screenW_);
                px[i].y = (corners[i].y * worldXform_[1] + worldXform_[3] + 1) * 0.5f *
                          static_cast<float>(screenH_);
            }
        }
        // Far below what an 8-bit texel can show of a filter's blend of its neighbours.
        constexpr float kTolerance = 1.0f / 512;
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < kTolerance; };
        auto same = [](float a, float b) { return std::fabs(a - b) < kTolerance; };
        // Corners run bottom-left, bottom-right, top-right, top-left.
        if (!same(px[0].x, px[3].x) || !same(px[1].x, px[2].x) || !same(px[0].y, px[1].y) ||
            !same(px[2].y, px[3].y))
            return false;
        for (const Vec2& p : px)
            if (!whole(p.x) || !whole(p.y)) return false;
        const float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
        const float u0 = uv.u0 * tw, u1 = uv.u1 * tw, v0 = uv.v0 * th, v1 = uv.v1 * th;
        if (!whole(u0) || !whole(u1) || !whole(v0) || !whole(v1)) return false;
        if (!same(std::fabs(px[1].x - px[0].x), std::fabs(u1 - u0)) ||
            !same(std::fabs(px[3].y - px[0].y), std::fabs(v1 - v0)))
            return false;
        auto round = [](float v) { return static_cast<int>(std::lround(v)); };
        texels = {round(u0), round(v0), round(u1), round(v1)};
        pixels = {round(px[3].x), round(px[0].y), round(px[2].x), round(px[3].y)};
        return true;
    }

    // texels from the top-left, pixels from the bottom-left, both unmirrored and the same size.
    void AddCopy(GLuint readFbo, const PixelRect& texels, const PixelRect& pixels) {
        // Clipped to the frame, the texels along.
        const int left = std::max(0, -pixels.x0), right = std::max(0, pixels.x1 - screenW_);
        const int below = std::max(0, -pixels.y0), above = std::max(0, pixels.y1 - screenH_);
        FrameCopy c;
        c.readFbo = readFbo;
        c.dstX0 = pixels.x0 + left;
        c.dstX1 = pixels.x1 - right;
        c.dstY0 = pixels.y0 + below;
        c.dstY1 = pixels.y1 - above;
        if (c.dstX1 <= c.dstX0 || c.dstY1 <= c.dstY0) return;
        c.srcX0 = texels.x0 + left;
        c.srcX1 = texels.x1 - right;
        // The texture's first row is the picture's top: it goes to the frame's top.
        c.srcY1 = texels.y0 + above;
        c.srcY0 = texels.y1 - below;
        copies_.push_back(c);
        ++stats_.quads;
        stats_.triangles += 2;
    }

    // Whether the copies cover every pixel of the frame, side by side (overlapping ones, each
    // painted over by the next, are not counted out).
    bool CopiesCoverFrame() const {
        long long area = 0;
        for (const FrameCopy& c : copies_)
            area += static_cast<long long>(c.dstX1 - c.dstX0) * (c.dstY1 - c.dstY0);
        if (area != static_cast<long long>(screenW_) * screenH_) return false;
        for (std::size_t i = 0; i < copies_.size(); ++i)
            for (std::size_t j = i + 1; j < copies_.size(); ++j) {
                const FrameCopy &a = copies_[i], &b = copies_[j];
                if (a.dstX0 < b.dstX1 && b.dstX0 < a.dstX1 && a.dstY0 < b.dstY1 && b.dstY0 < a.dstY1)
                    return false;
            }
        return true;
    }

    // Screen quads lie in front of the whole world.
    float Depth(const BatchKey& key) const { return key.space == Space::Screen ? 0 : itemDepth_; }

    // Opaque world draws go to their own list, drawn first and front to back.
    void AppendIndices(const BatchKey& key, const std::uint32_t* idx, std::size_t count) {
        copiesOpen_ = false;
        std::vector<Batch>& list =
            !direct_ && key.space == Space::World && !key.blend.enabled && !key.shaderBlend.readsDestination()
                ? opaqueBatches_
                : batches_;
        // Each list has its own run of indices, so a batch stays one run however the lists interleave.
        std::vector<std::uint32_t>& indices = &list == &opaqueBatches_ ? opaqueIndices_ : indices_;
        if (list.empty() || !(list.back().key == key))
            list.push_back({key, static_cast<std::uint32_t>(indices.size()), 0});
        indices.insert(indices.end(), idx, idx + count);
        list.back().count += static_cast<std::uint32_t>(count);
        if (key.shaderBlend.readsDestination()) AddUnder(list.back().under, key.space, idx, count);
    }

    // Grows box by the whole pixels the vertices touch, a pixel round for their edges.
    void AddUnder(FrameBox& box, Space space, const std::uint32_t* idx, std::size_t count) const {
        for (std::size_t i = 0; i < count; ++i) {
            const Vertex& v = vertices_[idx[i]];
            float x = v.x, y = v.y;
            if (space == Space::World) {
                x = (v.x * worldXform_[0] + worldXform_[2] + 1) * 0.5f * static_cast<float>(screenW_);
                y = (v.y * worldXform_[1] + worldXform_[3] + 1) * 0.5f * static_cast<float>(screenH_);
            }
            const int x0 = static_cast<int>(std::floor(x)) - 1, y0 = static_cast<int>(std::floor(y)) - 1;
            const int x1 = static_cast<int>(std::ceil(x)) + 1, y1 = static_cast<int>(std::ceil(y)) + 1;
            box = box.empty() ? FrameBox{x0, y0, x1, y1}
                              : FrameBox{std::min(box.x0, x0), std::min(box.y0, y0), std::max(box.x1, x1),
                                         std::max(box.y1, y1)};
        }
    }

    void ApplyBlend(const GlBlend& b) {
        if (b.enabled) {
            glEnable(GL_BLEND);
            glBlendEquationSeparate(b.opRgb, b.opAlpha);
            glBlendFuncSeparate(b.srcRgb, b.dstRgb, b.srcAlpha, b.dstAlpha);
        } else {
            glDisable(GL_BLEND);
        }
    }

    // What the last draw set, so a batch only changes what differs.
    struct DrawState {
        const ProgramInfo* program = nullptr;
        Space space = Space::World;
        int sourceForm = -1;
        bool blendSet = false;
        GlBlend blend;
        bool depthTest = false;
        bool exact = false;
    };

    // The blend modes' program, made the first time a frame draws one (few screens do, and its
    // shader takes the longest to build); false, logged once, when it cannot be made.
    bool BlendProgram() {
        if (blendProgram_.name) return true;
        if (blendProgramFailed_) return false;
        blendProgram_ = MakeProgram(kBlendFragment);
        if (!blendProgram_.name) {
            blendProgramFailed_ = true;
            Log::ErrorOnce("the blend modes' shader cannot be made: their sprites are not drawn");
            return false;
        }
        blendShader_.Start(blendProgram_.name, screenW_, screenH_);
        return true;
    }

    // indexBase: where the batch's list starts in the index buffer.
    void DrawBatch(const Batch& b, DrawState& st, std::uint32_t indexBase) {
        if (b.key.program == Program::Blend && !BlendProgram()) return;
        const ProgramInfo* p = b.key.program == Program::Blend      ? &blendProgram_
                               : b.key.program == Program::Coverage ? &coverageProgram_
                               : b.key.program == Program::Blocks   ? &blocksProgram_
                                                                    : &spriteProgram_;
        if (p != st.program || b.key.space != st.space) {
            if (p != st.program) {
                glUseProgram(p->name);
                st.sourceForm = -1;
            }
            st.program = p;
            st.space = b.key.space;
            const float screenXform[4] = {2.0f / static_cast<float>(screenW_),
                                          2.0f / static_cast<float>(screenH_), -1, -1};
            const float* x = st.space == Space::World ? worldXform_ : screenXform;
            glUniform4f(p->xform, x[0], x[1], x[2], x[3]);
        }
        const bool depthTest = !direct_ && b.key.space == Space::World;
        if (depthTest != st.depthTest) {
            if (depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            st.depthTest = depthTest;
        }
        if (p == &blendProgram_) blendShader_.Prepare(b.key.shaderBlend, b.under);
        if (p == &blendProgram_ && b.key.sourceForm != st.sourceForm) {
            st.sourceForm = b.key.sourceForm;
            glUniform1i(p->sourceForm, st.sourceForm);
        }
        if (b.key.exact != st.exact) {
            glBindSampler(0, b.key.exact ? nearestSampler_ : 0);
            st.exact = b.key.exact;
        }
        if (b.key.texture != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, b.key.texture);
            boundTexture_ = b.key.texture;
        }
        if (!st.blendSet || !(b.key.blend == st.blend)) {
            ApplyBlend(b.key.blend);
            st.blend = b.key.blend;
            st.blendSet = true;
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(indexBase + b.first) *
                                               sizeof(std::uint32_t)));
        ++stats_.drawCalls;
    }

    void DrawBatches() {
        if (batches_.empty() && opaqueBatches_.empty()) return;
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        const std::size_t opaqueBytes = opaqueIndices_.size() * sizeof(std::uint32_t);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(opaqueBytes + indices_.size() * sizeof(std::uint32_t)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(opaqueBytes),
                        opaqueIndices_.data());
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(opaqueBytes),
                        static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data());
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
        // Texture uploads since the last frame have bound other textures.
        boundTexture_ = 0;
        DrawState st;
        // Opaque texels front to back, writing depth: what they hide is never shaded.
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        for (auto it = opaqueBatches_.rbegin(); it != opaqueBatches_.rend(); ++it) DrawBatch(*it, st, 0);
        // Then everything that blends, back to front, behind nothing nearer that is opaque.
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        const auto blendedFrom = static_cast<std::uint32_t>(opaqueIndices_.size());
        for (const Batch& b : batches_) DrawBatch(b, st, blendedFrom);
        glDisable(GL_DEPTH_TEST);
        if (st.exact) glBindSampler(0, 0);
    }

    // Straight into the window's (or offscreen surface's) own frame, which has no depth: no copy
    // on present, everything drawn back to front, on the software rasteriser's fast path. Only
    // when that frame has the logical size (no letterbox). The separate buffer has depth, so that
    // opaque texels there hide what lies behind them unshaded.
    bool DrawsDirect() const {
        return window_->drawableWidth() == screenW_ && window_->drawableHeight() == screenH_;
    }

    // The frame at the logical size with depth, for a letterboxed window (scaled into it on
    // present) and for reading a window's frame after its present; made when first needed, so
    // a frame drawn straight into its surface costs no second one. 0 when it cannot be made.
    GLuint SeparateFrame() {
        if (fbo_) return fbo_;
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, screenW_, screenH_);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, screenW_, screenH_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::ErrorOnce("cannot make the frame buffer");
            glDeleteFramebuffers(1, &fbo_);
            glDeleteRenderbuffers(1, &colour_);
            glDeleteRenderbuffers(1, &depth_);
            fbo_ = colour_ = depth_ = 0;
        }
        return fbo_;
    }

    void DrawInto(GLuint framebuffer) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, screenW_, screenH_);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(clear_.r, clear_.g, clear_.b, 1);
        glDepthMask(GL_TRUE);
        glClearDepthf(1);
        const GLbitfield depth = framebuffer == 0 ? 0 : GL_DEPTH_BUFFER_BIT;
        glClear(CopiesCoverFrame() ? depth : GL_COLOR_BUFFER_BIT | depth);
        // Copies run in the order drawn, before (and so behind) everything drawn after them.
        for (const FrameCopy& c : copies_) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, c.readFbo);
            glBlitFramebuffer(c.srcX0, c.srcY0, c.srcX1, c.srcY1, c.dstX0, c.dstY0, c.dstX1, c.dstY1,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            ++stats_.drawCalls;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        DrawBatches();
    }

    void HoldFrameRate() {
        const int fps = Time::targetFrameRate();
        const Uint64 freq = SDL_GetPerformanceFrequency();
        if (fps > 0) {
            const Uint64 due = lastPresent_ + freq / static_cast<Uint64>(fps);
            Uint64 now = SDL_GetPerformanceCounter();
            // Sleep in whole milliseconds, then wait out the last fraction.
            while (now + freq / 1000 * 2 < due) {
                SDL_Delay(1);
                now = SDL_GetPerformanceCounter();
            }
            while (now < due) now = SDL_GetPerformanceCounter();
            // A late frame does not make the next ones hurry.
            lastPresent_ = now > due + freq / static_cast<Uint64>(fps) ? now : due;
        } else {
            lastPresent_ = SDL_GetPerformanceCounter();
        }
    }

    std::unique_ptr<Window> window_;
    int screenW_;
    int screenH_;
    bool started_ = false;
    bool drawn_ = false;
    bool direct_ = false;     // the last frame went straight into the window's frame
    bool presented_ = false;  // and has been swapped since
    Color clear_;

    GLuint fbo_ = 0, colour_ = 0, depth_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    GLuint boundTexture_ = 0;
    GLuint nearestSampler_ = 0;
    bool bgraTextures_ = false;
    ProgramInfo spriteProgram_, blocksProgram_, blendProgram_, coverageProgram_;
    bool blendProgramFailed_ = false;
    BlendShaderState blendShader_;
    mutable std::uint32_t blendSerial_ = 0;
    float worldXform_[4] = {1, 1, 0, 0};
    Uint64 lastPresent_ = 0;

    std::unordered_map<TextureId, GlTexture> textures_;
    TextureId nextTexture_ = 1;

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;  // blended draws, after the opaque ones in the buffer
    std::vector<std::uint32_t> opaqueIndices_;
    std::vector<Batch> batches_;
    std::vector<Batch> opaqueBatches_;
    std::vector<FrameCopy> copies_;  // drawn first, in order, by copying
    bool copiesOpen_ = false;        // nothing but copies emitted yet this frame
    float itemDepth_ = 0;
    const DrawList* list_ = nullptr;  // while DrawFrame runs
};

}  // namespace

std::unique_ptr<Renderer> CreateRenderer(DisplayKind kind, const WindowOptions& options) {
    if (kind == DisplayKind::None) return std::make_unique<NullRenderer>();
    auto gl = std::make_unique<GlRenderer>(options, kind == DisplayKind::Offscreen);
    if (!gl->Start()) return nullptr;
    return gl;
}

}  // namespace platform
