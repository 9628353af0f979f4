#include "paint.h"
#include "screens.h"
#include "street_scene.h"

namespace artgen {

// The game's name on the title screen, Zarvo riding along its top.
Image DrawTitleLogo(const PictureEntry& pic) {
    return PixelPicture(1000, 390, pic.ppu, [&](cairo_t* cr) {
        Shape(
            cr, [&] { RoundRect(cr, 30, 130, 940, 230, 115); }, Hex(0xe23b2e), 8, 0, -10);
        Text(cr, "Mr Zarvo", 400, 292, 128, kYellow, 9);
        cairo_save(cr);
        cairo_translate(cr, 810, 300);
        cairo_rotate(cr, -0.08);
        Shape(
            cr, [&] { RoundRect(cr, -75, -55, 150, 110, 30); }, Hex(0x2e9e4f), 6, 0, -6);
        Text(cr, "HD", 0, 26, 72, kWhite, 5);
        cairo_restore(cr);
        // Zarvo rides along the top of his own name.
        DrawRiderAt(cr, 560, 134, 52, Character::Zarvo, "Turbo Move", 0, 32);
    });
}

}  // namespace artgen
