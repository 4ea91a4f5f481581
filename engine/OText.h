// A clip whose one frame shows a text drawn with a platform font: broken into
// lines at new-line characters and wrapped at blanks to fit the clip's width
// less 10 pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OClip.h"

class OText : public OClip {
public:
    enum Layout : int { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    OText() = default;
    ~OText() override;
    bool IsStill() const override { return StillState(); }

    // The frame becomes w x h (the text is drawn again).
    void SetSize(int w, int h);
    // Draws the text with the font into the frame: lines from the top, each
    // aligned by the layout inside a 5-pixel margin; the back colour fills the
    // frame and is its colour key.
    void SetText(const std::string& text, const OFont& font, int layout);
    // The widest line and the total height of a text laid out as SetText would.
    void Measure(const std::string& text, int* w, int* h) const;
    // The lines a text is laid out in at this clip's width.
    std::vector<std::string> Lines(const std::string& text) const;

    const std::string& GetText() const { return text_; }
    const OFont& GetFont() const { return font_; }
    int GetLayout() const { return layout_; }

private:
    void Render();

    OFont font_;
    std::string text_;
    int layout_ = AlignLeft;
};
