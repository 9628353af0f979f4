#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/describe.h"
#include "platform/core/math.h"
#include "platform/core/registry.h"
#include "platform/ui/text_layout.h"

namespace platform {

/// Text drawn with the bundled DejaVu font from the shared glyph atlas, on the canvas when its
/// object has a RectTransform, else in the world at its transform. Laid out again only when
/// what it shows changes; a glyph is rasterised once for every label of its size.
/// Every label is in Registered<Label>::All(), so the world pass finds labels without a scan.
class Label : public Cloneable<Label, Component>, public Registered<Label> {
public:
    Label();
    Label(const Label& other);
    ~Label() override;

    std::string text;
    Color color;
    /// Pixels (canvas) or world units x 100 (world labels).
    float fontSize = 36;
    /// Outline thickness as a fraction of the font size, 0..1 (0.2 on a 77-pixel text draws a
    /// 2-pixel rim; any width above 0 draws at least 1 pixel); 0 for none. Drawn under the text.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::Center;
    int sortingOrder = 0;
    bool raycastTarget = false;
    /// On the canvas, break lines between words to fit the rectangle's width.
    bool wordWrap = true;

    /// The label's current layout (see TextCache::Get); valid until the label changes or dies.
    const TextLayout* layout() const;

    ZARVO_DESCRIBE(Label, text, color, fontSize, outlineWidth, alignment)

private:
    friend class TextCache;
    struct Cached;
    std::shared_ptr<Cached> cached_;
};

}  // namespace platform
