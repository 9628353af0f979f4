#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

/// One drawn frame or picture: premultiplied ARGB32 pixels as Cairo keeps them, with the pivot
/// in pixels from the top-left of the untrimmed canvas.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;   // row-major, premultiplied ARGB (Cairo's native layout)
    double pivotX = 0, pivotY = 0;  // pixels from the top-left
    double ppu = 100;
};

/// A Cairo surface to draw one image on; Finish() copies the pixels out.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    int width() const { return width_; }
    int height() const { return height_; }
    Image Finish(double pivotX, double pivotY, double ppu) const;

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

/// Draws an image into a context at (x, y) scaled by s (for sheets and composed pictures).
void Blit(cairo_t* cr, const Image& img, double x, double y, double s);

/// Writes an image as PNG.
bool WritePng(const Image& img, const std::string& path);

}  // namespace artgen
