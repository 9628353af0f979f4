#pragma once

namespace zarvo {

/// The size of the world area the main camera shows, for screens laid out in world units.
class ScreenSize {
public:
    /// Twice the world y of the view's top-right corner: the view's height for a camera centred
    /// on the world's origin (world units).
    static float GetScreenToWorldHeight();
    /// Twice the world x of that corner: the view's width for a camera at the origin.
    static float GetScreenToWorldWidth();
};

}  // namespace zarvo
