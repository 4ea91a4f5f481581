// A rich-text viewer on a screen with a vertical scroll track, an up and a
// down arrow and a draggable thumb, and the file view built on it.
//
// The box is neither a screen nor a widget: its parts are sprites and sprite
// controls of the owner screen, and the owner forwards its ticks, keys and
// control presses and releases. It scrolls by whole lines or, in pixel mode,
// by pixels. The owner holds the parts; the box removes and deletes them
// when it goes, so it must go before the owner's sprites do.
#pragma once

#include <string>
#include <vector>

#include "engine/OBitmap.h"

class AScrollText;
class OClip;
class OClipButton;
class OEngine;

class ATextBox {
public:
    // The clips are templates that are copied; frameClip may be null. With
    // arrowsOutside the arrows sit above and below the track, else on it.
    ATextBox(OEngine* owner, int x, int y, int z, int width, const OClipButton* upClip, const OClipButton* downClip,
             const OClipButton* thumbClip, const OClip* trackClip, const OClip* frameClip, const std::string& text,
             const OFont* font, int align, bool shadow, int shadowColour, int marginTop, int marginLeft,
             int marginBottom, int marginRight, bool arrowsOutside);
    ATextBox(const ATextBox&) = delete;
    ATextBox& operator=(const ATextBox&) = delete;
    virtual ~ATextBox();

    // Places the thumb, follows a drag and scrolls by the step while an arrow is held.
    virtual void Tick(int elapsedMs);
    // Up and down arrow keys hold, Page Up and Page Down scroll by a page.
    virtual void OnKeyDown(int vk, int modifiers);
    virtual void OnKeyUp(int vk, int modifiers);
    // The control the owner's button-down reported (or null): the thumb
    // starts a drag, an arrow is held, a press on the track pages.
    virtual void OnControlPressed(OClip* control);
    virtual void OnControlReleased(OClip* control);
    virtual void OnControlHover(OClip* control) {}

    void SetText(const std::string& text, int align, const OFont* font, bool shadow, int shadowColour);
    // Scrolls to p (clamped to the text) and redraws the viewer.
    void ScrollTo(int p);
    int LineCount() const;

    // The same for every part: the track, the arrows, the thumb, the frame
    // and the viewer.
    void SetLevel(int level);
    void SetVisible(bool on);
    void SetVelocity(double vx, double vy, double vz);
    // Moves the box to (x, y, z); every part keeps its place in the box.
    void SetPos(int x, int y, int z);
    int X() const { return x_; }
    int Y() const { return y_; }
    int Z() const { return z_; }
    OClip* Frame() const { return frame_; }

    int Pos() const { return pos_; }
    bool PixelMode() const { return pixelMode_; }
    void SetPixelMode(bool on) { pixelMode_ = on; }
    int Step() const { return step_; }
    void SetStep(int s) { step_ = s; }
    int Held() const { return held_; }
    bool Dragging() const { return dragging_; }
    int Height() const { return height_; }
    OClipButton* Up() const { return up_; }
    OClipButton* Down() const { return down_; }
    OClipButton* Thumb() const { return thumb_; }
    OClip* Track() const { return track_; }
    AScrollText* Text() const { return text_; }

    // Where the thumb's travel starts (below the up arrow) and its length.
    int ThumbTop() const;
    int ThumbTravel() const;

protected:
    int Range() const;
    int Page() const;
    // The thumb's place for a scroll position over a range (0 when the thumb
    // has no room to travel or the range is empty).
    void PlaceThumb(int p, int range);
    // The scroll position the thumb's place stands for.
    int ThumbPosition() const;
    void Cursor(int& cx, int& cy) const;
    // SetFonts of the viewer with the given font, or with its own when there is none.
    void ApplyFonts(const OFont* font, int shadowColour);
    // Every part, the frame only when there is one.
    std::vector<OClip*> Parts() const;

    bool dragging_ = false;
    int pos_ = 0;
    OEngine* owner_ = nullptr;
    int held_ = 0;  // 0 none, 1 up, 2 down
    int x_ = 0, y_ = 0, z_ = 0;
    int width_ = 0, height_ = 0;
    int marginTop_ = 0, marginLeft_ = 0, marginBottom_ = 0, marginRight_ = 0;
    bool pixelMode_ = false;
    int step_ = 5;
    OClipButton* up_ = nullptr;
    OClipButton* down_ = nullptr;
    OClipButton* thumb_ = nullptr;
    OClip* frame_ = nullptr;
    OClip* track_ = nullptr;
    AScrollText* text_ = nullptr;
};

// A text box that shows a whole file: plain text, or an enciphered data file
// read with a key. Line ends of a keyed file are blanks; only the mark-up
// breaks lines. Scrolls by pixels.
class AFileView : public ATextBox {
public:
    static constexpr const char* InvalidFile = "Invalid file";
    static constexpr const char* InvalidFileName = "Invalid file name";

    AFileView(OEngine* owner, int x, int y, int z, int width, const OClipButton* upClip, const OClipButton* downClip,
              const OClipButton* thumbClip, const OClip* trackClip, const OClip* frameClip,
              const std::string& fileName, const std::string& key, const OFont* font, int align, bool shadow,
              int shadowColour, int marginTop, int marginLeft, int marginBottom, int marginRight, bool arrowsOutside);
    ~AFileView() override;

    void LoadKeyed(const std::string& fileName, const std::string& key);
    void LoadPlain(const std::string& fileName);

    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
    std::string key_;
};
