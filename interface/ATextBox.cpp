#include "interface/ATextBox.h"

#include <algorithm>
#include <fstream>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OEngine.h"
#include "engine/OKeyedFile.h"
#include "engine/OWindow.h"
#include "interface/AScrollText.h"
#include "platform/Keys.h"

namespace {

// A null source still yields a default button, so the layout code can read sizes and positions
// without null checks.
OClipButton* CopyButton(const OClipButton* source) {
    auto* b = new OClipButton();
    if (source) b->CopyFrom(source);
    return b;
}

}  // namespace

ATextBox::ATextBox(OEngine* owner, int x, int y, int z, int width, const OClipButton* upClip,
                   const OClipButton* downClip, const OClipButton* thumbClip, const OClip* trackClip,
                   const OClip* frameClip, const std::string& text, const OFont* font, int align, bool shadow,
                   int shadowColour, int marginTop, int marginLeft, int marginBottom, int marginRight,
                   bool arrowsOutside)
    : owner_(owner), x_(x), y_(y), z_(z), width_(width), marginTop_(marginTop), marginLeft_(marginLeft),
      marginBottom_(marginBottom), marginRight_(marginRight) {
    track_ = new OClip();
    if (trackClip) track_->CopyFrom(trackClip);
    up_ = CopyButton(upClip);
    down_ = CopyButton(downClip);
    thumb_ = CopyButton(thumbClip);

    const int trackX = x + width - track_->width - 1;
    if (!arrowsOutside) {
        track_->SetPos(trackX, y, z + 1);
        down_->SetPos(trackX + (track_->width - down_->width) / 2, y + track_->height - down_->height, z - 1);
        height_ = track_->height;
    } else {
        track_->SetPos(trackX, y + up_->height, z + 1);
        down_->SetPos(trackX + (track_->width - down_->width) / 2, track_->y + track_->height, z - 1);
        height_ = track_->height + up_->height + down_->height;
    }
    up_->SetPos(trackX + (track_->width - up_->width) / 2, y, z - 1);
    thumb_->SetPos(trackX + (track_->width - thumb_->width) / 2, up_->y + up_->height, z - 1);
    if (frameClip) {
        frame_ = new OClip(frameClip);
        frame_->SetPos(x, y, z);
    }

    text_ = new AScrollText(font, x + marginLeft, y + marginTop, width - track_->width - marginLeft - marginRight,
                            height_ - marginTop - marginBottom);
    text_->z = z - 1;
    text_->SetShadow(shadow);
    ApplyFonts(font, shadowColour);
    text_->Parse(text, align, false);
    text_->Render(0, false);

    owner_->AddClip(track_);
    owner_->AddControl(up_);
    owner_->AddControl(down_);
    owner_->AddClip(text_);
    owner_->AddControl(thumb_);
    if (frame_) owner_->AddClip(frame_);
    owner_->SortClips();
}

// Takes out everything the constructor registered, so the engine must outlive the box.
ATextBox::~ATextBox() {
    owner_->RemoveClip(track_, true);
    owner_->RemoveControl(up_, true);
    owner_->RemoveControl(down_, true);
    owner_->RemoveControl(thumb_, true);
    if (frame_) owner_->RemoveClip(frame_, true);
    owner_->RemoveClip(text_, true);
}

int ATextBox::LineCount() const { return text_->LineCount(); }

void ATextBox::ApplyFonts(const OFont* font, int shadowColour) {
    // Without a font the viewer keeps its own, but still takes the shadow colour.
    OFont current;
    text_->GetFont(&current);
    text_->SetFonts(font ? *font : current, shadowColour);
}

std::vector<OClip*> ATextBox::Parts() const {
    std::vector<OClip*> parts{track_, up_, down_, thumb_, text_};
    if (frame_) parts.push_back(frame_);
    return parts;
}

void ATextBox::SetLevel(int level) {
    for (OClip* c : Parts()) c->SetLevel(level);
}

void ATextBox::SetVisible(bool on) {
    for (OClip* c : Parts()) c->visible = on;
}

void ATextBox::SetVelocity(double vx, double vy, double vz) {
    for (OClip* c : Parts()) {
        c->vx = vx;
        c->vy = vy;
        c->vz = vz;
    }
}

void ATextBox::SetPos(int x, int y, int z) {
    const int dx = x - x_, dy = y - y_, dz = z - z_;
    for (OClip* c : Parts()) c->SetPos(c->x + dx, c->y + dy, c->z + dz);
    x_ = x;
    y_ = y;
    z_ = z;
    owner_->SortClips();
}

int ATextBox::ThumbTop() const { return static_cast<int>(up_->y + up_->height); }

int ATextBox::ThumbTravel() const { return static_cast<int>(down_->y - ThumbTop() - thumb_->height); }

// The number of scroll steps: 40 lines with 10 fitting give 30. Zero becomes 1 because callers
// divide by it. Text shorter than the box can make it negative; ScrollTo clamps the resulting
// positions to 0.
int ATextBox::Range() const {
    const int r = pixelMode_ ? text_->TotalHeight() - text_->height : LineCount() - text_->LinesFitting(pos_);
    return r == 0 ? 1 : r;
}

int ATextBox::Page() const { return pixelMode_ ? text_->height : text_->LinesFitting(pos_); }

// Maps a position to thumb pixels: travel 100, p 5 and range 20 put the thumb 25 below the up
// arrow. The product is taken in 64 bits so that long texts don't overflow it.
void ATextBox::PlaceThumb(int p, int range) {
    const int travel = ThumbTravel();
    const int along = travel > 0 && range != 0 ? static_cast<int>(static_cast<long long>(travel) * p / range) : 0;
    thumb_->SetPos(thumb_->x, ThumbTop() + along, z_ - 2);
}

// The inverse of PlaceThumb, used while dragging; the fraction is cut off, so the result can fall
// just short of the exact position.
int ATextBox::ThumbPosition() const {
    const int travel = ThumbTravel();
    if (travel <= 0) return 0;  // a thumb as long as the track has no way to go
    return static_cast<int>((thumb_->y - ThumbTop()) / travel * Range());
}

// Converts the window's client coordinates to the engine's own, in which the clips are placed.
void ATextBox::Cursor(int& cx, int& cy) const {
    owner_->Owner()->GetCursorClientPos(&cx, &cy);
    cx -= owner_->X();
    cy -= owner_->Y();
}

void ATextBox::ScrollTo(int p) {
    if (p < 0) p = 0;
    if (!pixelMode_) {
        // The last permitted first line, counted from the top of the text: with 40 lines and 10
        // fitting, a request for 35 ends at 30.
        const int room = LineCount() - text_->LinesFitting(0);
        if (p >= room) p = room;
        // A negative room would have pulled p below zero in the line above.
        if (p < 0) p = 0;
        pos_ = p;
        PlaceThumb(p, room == 0 ? 1 : room);
    } else {
        const int room = text_->TotalHeight() - text_->height;
        if (p > room) p = std::max(room, 0);
        PlaceThumb(p, room == 0 ? 1 : room);
        pos_ = p;
    }
    text_->ClearFrame();
    text_->Render(pos_, pixelMode_);
}

// Without a drag the thumb follows pos_; during one, pos_ follows the thumb. A held arrow then
// moves step_ further on every tick.
void ATextBox::Tick(int) {
    if (!dragging_) {
        PlaceThumb(pos_, Range());
    } else {
        int cx = 0, cy = 0;
        Cursor(cx, cy);
        // The drag tolerates sideways drift: with a box 200 wide and a thumb 16 wide at x 300,
        // cursor x from 201 to 332 counts. Beyond that the thumb stays where it is.
        if (cx > thumb_->x - width_ / 2 && cx <= thumb_->x + 2 * thumb_->width) {
            const int top = ThumbTop();
            const int bottom = static_cast<int>(down_->y - thumb_->height);
            // The thumb's top edge goes to the cursor, held between the arrows; the upper limit
            // wins if there is no room to travel.
            thumb_->SetPos(thumb_->x, std::max(top, std::min(cy, bottom)), z_ - 2);
            const int p = ThumbPosition();
            // Redraws only when the drag reaches a new position.
            if (p != pos_) ScrollTo(p);
        }
    }
    if (held_ == 1) ScrollTo(pos_ - step_);
    else if (held_ == 2) ScrollTo(pos_ + step_);
}

void ATextBox::OnKeyDown(int vk, int) {
    if (vk == plat::VK_UP) held_ = 1;
    else if (vk == plat::VK_DOWN) held_ = 2;
    else if (vk == plat::VK_NEXT) ScrollTo(pos_ + Page());
    else if (vk == plat::VK_PRIOR) ScrollTo(pos_ - Page());
}

// Releasing any key stops the scrolling, whichever key started it.
void ATextBox::OnKeyUp(int, int) { held_ = 0; }

void ATextBox::OnControlPressed(OClip* control) {
    if (control && control == thumb_) {
        dragging_ = true;
    } else if (control && control == down_) {
        held_ = 2;
    } else if (control && control == up_) {
        held_ = 1;
    } else {
        // A press on none of the three buttons may still be on the track, here widened by 20
        // pixels to the right. Above the thumb's top it pages back, otherwise forward.
        int cx = 0, cy = 0;
        Cursor(cx, cy);
        if (cx >= thumb_->x && cx <= thumb_->x + thumb_->width + 20 && cy > up_->y + up_->height && cy < down_->y)
            ScrollTo(cy <= thumb_->y ? pos_ - Page() : pos_ + Page());
    }
}

void ATextBox::OnControlReleased(OClip*) {
    if (dragging_) {
        dragging_ = false;
        // Settles the text and thumb on the position where the drag ended.
        ScrollTo(ThumbPosition());
        owner_->FullRedraw();
    }
    held_ = 0;
}

void ATextBox::SetText(const std::string& text, int align, const OFont* font, bool shadow, int shadowColour) {
    text_->Clear();
    ApplyFonts(font, shadowColour);
    text_->SetShadow(shadow);
    text_->Parse(text, align, false);
    ScrollTo(0);
}

// ------------------------------------------------------------ file view ----

AFileView::AFileView(OEngine* owner, int x, int y, int z, int width, const OClipButton* upClip,
                     const OClipButton* downClip, const OClipButton* thumbClip, const OClip* trackClip,
                     const OClip* frameClip, const std::string& fileName, const std::string& key, const OFont* font,
                     int align, bool shadow, int shadowColour, int marginTop, int marginLeft, int marginBottom,
                     int marginRight, bool arrowsOutside)
    : ATextBox(owner, x, y, z, width, upClip, downClip, thumbClip, trackClip, frameClip, "", font, align, shadow,
               shadowColour, marginTop, marginLeft, marginBottom, marginRight, arrowsOutside),
      fileName_(fileName), key_(key) {
    if (key.empty()) LoadPlain(fileName);
    else LoadKeyed(fileName, key);
    // The load left the position at 0, which is the top in pixels as well as in lines.
    pixelMode_ = true;
}

AFileView::~AFileView() = default;

void AFileView::LoadKeyed(const std::string& fileName, const std::string& key) {
    fileName_ = fileName;
    key_ = key;
    std::string text;
    // A failed read is shown to the user as the text itself.
    if (!ReadKeyedFile(fileName, text, key.c_str())) text = InvalidFile;
    // Line ends become blanks, so only the mark-up can end a paragraph here.
    for (char& c : text)
        if (c == '\n') c = ' ';
    // ClearAll also drops the pictures of the previous text, which SetText alone would keep.
    OFont font;
    text_->GetFont(&font);
    const int shadowColour = text_->GetShadowColour();
    text_->ClearAll();
    SetText(text, AScrollText::Justify, &font, text_->GetShadow(), shadowColour);
}

void AFileView::LoadPlain(const std::string& fileName) {
    std::string text;
    std::ifstream in;
    if (!fileName.empty()) in.open(fileName, std::ios::binary);
    if (fileName.empty() || !in) {
        text = InvalidFileName;
    } else {
        // File lines are joined by blanks and refilled to the box width: "Hello" and "world"
        // become "Hello world ". Only a line consisting entirely of \n, typed as two characters,
        // or of the lower-case break tag puts a real newline into the text.
        for (std::string line; std::getline(in, line);) {
            // The file is opened in binary mode, so Windows line ends leave a carriage return to
            // strip.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line == "\\n" || line == "<br>") line = " \n";
            text += line + " ";
        }
    }
    OFont font;
    text_->GetFont(&font);
    SetText(text, AScrollText::Justify, &font, text_->GetShadow(), text_->GetShadowColour());
}
