/*
 * Moves pixels between packed Image buffers and Cairo surfaces. Canvas owns a surface and its
 * context while something is drawn, and Finish copies the result out. Blit and WritePng go the
 * other way, through a temporary surface that SurfaceOf fills and its caller must destroy. Both
 * directions copy row by row, since Cairo's stride may be wider than width times four bytes.
 */
#include "image.h"

#include <cstring>

namespace artgen {

// Members initialise in the order the class declares them, so surface_ must stay declared before
// cr_, which is created from it.
Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

Image Canvas::Finish(double pivotX, double pivotY, double ppu) const {
    // Drawing may still be pending in Cairo; it has to land before the bytes are read directly.
    cairo_surface_flush(surface_);
    Image img;
    img.width = width_;
    img.height = height_;
    img.pivotX = pivotX;
    img.pivotY = pivotY;
    img.ppu = ppu;
    img.pixels.resize(static_cast<size_t>(width_) * height_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y)
        std::memcpy(&img.pixels[static_cast<size_t>(y) * width_], data + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(width_) * 4);
    return img;
}

static cairo_surface_t* SurfaceOf(const Image& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.width, img.height);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, &img.pixels[static_cast<size_t>(y) * img.width],
                    static_cast<size_t>(img.width) * 4);
    // Tells Cairo that the pixels changed behind its back, so it drops anything cached from before
    // the copy.
    cairo_surface_mark_dirty(s);
    return s;
}

void Blit(cairo_t* cr, const Image& img, double x, double y, double s) {
    if (img.width == 0 || img.height == 0) return;
    cairo_surface_t* src = SurfaceOf(img);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    // Edge texels extend (as the atlas's padding does) so neighbouring copies meet without a line.
    cairo_rectangle(cr, 0, 0, img.width, img.height);
    // The padded source has no end, so without this clip the paint would smear the edge texels
    // over the whole context.
    cairo_clip(cr);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(src);
}

bool WritePng(const Image& img, const std::string& path) {
    cairo_surface_t* s = SurfaceOf(img);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

}  // namespace artgen
