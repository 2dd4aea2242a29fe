#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A label drawn in the element's rectangle. Layout of glyphs is the renderer's: this holds what to
// draw. fontSize is in canvas units (default 14, at least 1). With bestFit the renderer picks the
// largest size in [minSize, maxSize] that fits the rectangle.
class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldItalic };

    Text() : Graphic(Color(0.196f, 0.196f, 0.196f, 1.f)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size < 1 ? 1 : size; }
    // A font face name for the renderer; default "DejaVuSans".
    const std::string& font() const { return font_; }
    void SetFont(std::string font) { font_ = std::move(font); }
    FontStyle fontStyle() const { return fontStyle_; }
    void SetFontStyle(FontStyle style) { fontStyle_ = style; }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment) { alignment_ = alignment; }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing) { lineSpacing_ = spacing; }
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool fit) { bestFit_ = fit; }
    int minSize() const { return minSize_; }
    int maxSize() const { return maxSize_; }
    // Sizes below 1 are stored as 1; a maximum below the minimum is raised to it.
    void SetBestFitRange(int minSize, int maxSize);

private:
    std::string text_;
    int fontSize_ = 14;
    std::string font_ = "DejaVuSans";
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.f;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
};

}  // namespace engine::ui
