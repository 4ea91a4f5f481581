#include "interface/CLabel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OEngine.h"

namespace {

// The coordinate GetPos and GetEndPos return when the label has nothing to measure; callers have
// to test for it.
constexpr double kNone = -10000.0;
constexpr double kDegree = std::numbers::pi / 180.0;

// A copy of a template, or null when there is nothing to copy.
OClip* CopyTemplate(const OClip* source) {
    // An empty template counts as none, so later code need only test the part's pointer.
    if (!source || source->IsEmpty()) return nullptr;
    return new OClip(source);
}

}  // namespace

// The caps and the piece are copied, but font_ is kept as a pointer and read at each layout, so
// the font clip must outlive the label's use. pieceTemplate_ is not given to the owner and is
// deleted by the destructor.
CLabel::CLabel(OEngine* owner, OClip* glyphFont, int tag, OClip* burstTemplate,
               OClip* leftCapTemplate, OClip* rightCapTemplate, OClip* pieceTemplate,
               unsigned pieceCount)
    : pieceCount_(pieceCount), owner_(owner), font_(glyphFont), burstTemplate_(burstTemplate),
      tag_(tag) {
    leftCap_ = CopyTemplate(leftCapTemplate);
    rightCap_ = CopyTemplate(rightCapTemplate);
    pieceTemplate_ = CopyTemplate(pieceTemplate);
    if (owner_) {
        if (leftCap_) owner_->AddClip(leftCap_);
        if (rightCap_) owner_->AddClip(rightCap_);
    }
}

CLabel::~CLabel() {
    for (OClip*& g : glyphs_) DropSprite(g);
    for (OClip*& p : pieces_) DropSprite(p);
    pieces_.clear();
    DropSprite(leftCap_);
    DropSprite(rightCap_);
    delete pieceTemplate_;
    pieceTemplate_ = nullptr;
}

// An owned sprite leaves through RemoveClip, so the owner keeps no pointer to it; without an owner
// it is deleted here. The caller's pointer becomes null, so a second call does nothing.
void CLabel::DropSprite(OClip*& sprite) {
    if (!sprite) return;
    if (owner_) owner_->RemoveClip(sprite, true);
    else delete sprite;
    sprite = nullptr;
}

int CLabel::GlyphIndex(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return 10 + (c - 'A');
    if (c >= 'a' && c <= 'z') return 10 + (c - 'a');
    switch (c) {
        case '!': return 36;
        case '.': return 37;
        case '-': return 38;
        case ':': return 39;
        case '?': return 40;
        case '@': return 41;
        case '_': return 42;
        case '^': return 43;
        case '+': return 44;
        case ',': return 45;
        case '"': return 47;
        case '*': return 48;
        case '(': return 49;
        case ')': return 50;
        case '\\': return 51;
        case '/': return 52;
        case '=': return 53;
        case 0xE4: return 54;  // a umlaut
        case 0xF6: return 55;  // o umlaut
        case 0xDF: return 56;  // sharp s
        case 0xFC: return 57;  // u umlaut
        case '\'': return 58;  // after the table's frames: "Trag' deinen Namen ein"
        default: return -1;
    }
}

OPoint3 CLabel::ClipCenter(const OClip* clip) {
    return {clip->x + clip->width / 2, clip->y + clip->height / 2, clip->z};
}

// Not simply slot 0: for a text that starts with a blank the first glyph is in slot 1.
int CLabel::FirstGlyph() const {
    for (int i = 0; i < MaxText; ++i)
        if (glyphs_[i]) return i;
    return -1;
}

int CLabel::LastGlyph() const {
    for (int i = MaxText - 1; i >= 0; --i)
        if (glyphs_[i]) return i;
    return -1;
}

double CLabel::LineAdvance() const {
    if (lineHeight_ > 0) return lineHeight_;
    return 1.2 * (font_ ? font_->height : 0);
}

// Lines the parts up by their widths. At x 100, with a left cap 12 wide and three pieces 10 wide,
// the pieces stand at 112, 122 and 132 and the right cap at 142. The added 0.001 keeps the bubble
// behind the text.
void CLabel::PlaceBubble(double x, double y, double z) {
    double px = x;
    if (leftCap_) {
        leftCap_->SetPos(x, y, z + 0.001);
        px = x + leftCap_->width;
    }
    int pieceWidth = pieceTemplate_ ? pieceTemplate_->width : 0;
    for (size_t i = 0; i < pieces_.size(); ++i)
        pieces_[i]->SetPos(px + static_cast<double>(i) * pieceWidth, y, z + 0.001);
    double rx = pieces_.empty() ? px : pieces_.back()->x + pieces_.back()->width;
    if (rightCap_) rightCap_->SetPos(rx, y, z + 0.001);
}

// Reads where the bubble parts stand, so PlaceBubble has to run before it.
void CLabel::PlaceGlyphs(double x, double y, double z) {
    int len = static_cast<int>(std::strlen(text_));
    double start = x;
    if (HasBubble()) {
        // Centred between the caps, over the pieces.
        double left, right;
        if (!pieces_.empty()) {
            left = pieces_.front()->x;
            right = pieces_.back()->x + pieces_.back()->width;
        } else {
            left = leftCap_ ? leftCap_->x + leftCap_->width : x;
            right = rightCap_ ? rightCap_->x : left;
        }
        double centre = (left + right) / 2;
        int w = pitch_ ? pitch_ : (font_ ? font_->width : 0);
        // Pieces from 112 to 142 have their centre at 127, so two characters at pitch 10 start at
        // 117. Blanks and line breaks count in len as well.
        start = centre - (len * w) / 2;
    }
    double lineTop = y;
    int lineStart = 0;
    for (int i = 0; i < len; ++i) {
        if (text_[i] == '\n') {
            lineTop += LineAdvance();
            lineStart = i + 1;
            continue;
        }
        OClip* g = glyphs_[i];
        if (!g) continue;
        int column = i - lineStart;
        // With pitch 0 a glyph's own width is multiplied by its column, which gives even spacing
        // only in a font of equal widths.
        double gx = start + column * (pitch_ ? pitch_ : g->width);
        double gy = lineTop + 4.0;
        if (alternating_) gy += (i % 2 == 0) ? 2 : -2;
        // Each later character lies 0.01 nearer the viewer, which settles the order where glyphs
        // overlap.
        g->SetPos(gx, gy, z - i * 0.01);
        homes_[i].Set(g->x, g->y, g->z);
    }
}

// Steps shared by both layouts: refuses a text too long for the bubble, drops
// the old glyphs, rebuilds the bubble, stores the text and makes its glyph
// sprites (not yet placed). False when the text was refused.
bool CLabel::BeginLayout(const char* text, int x, int y, int z, int pitch) {
    const char* source = text ? text : "";
    size_t len = strnlen(source, MaxText);
    // A bubble takes at most one character per piece. Refusing here, before anything is dropped,
    // leaves the old text and sprites intact; without a bubble a long text is cut at MaxText
    // instead.
    if (HasBubble() && len > pieceCount_) return false;
    char copy[MaxText + 1];
    // Copied aside before text_ is written, so the caller may pass a pointer into text_ itself.
    std::memcpy(copy, source, len);
    copy[len] = 0;

    for (OClip*& g : glyphs_) DropSprite(g);

    if (HasBubble()) {
        for (OClip*& p : pieces_) DropSprite(p);
        pieces_.clear();
        if (pieceTemplate_) {
            // The number of pieces is fixed, so the bubble keeps its width whatever the length of
            // the text.
            for (unsigned i = 0; i < pieceCount_; ++i) {
                auto* p = new OClip(pieceTemplate_);
                p->SetLevel(level_);
                p->visible = shown_;
                pieces_.push_back(p);
                if (owner_) owner_->AddClip(p);
            }
        }
        for (OClip* cap : {leftCap_, rightCap_}) {
            if (!cap) continue;
            cap->SetLevel(level_);
            cap->visible = shown_;
        }
        PlaceBubble(x, y, z);
    }

    pitch_ = pitch;
    std::memcpy(text_, copy, len + 1);
    origin_.Set(x, y, z);

    for (size_t i = 0; i < len; ++i) {
        // The cast matters where char is signed: byte 0xE4 would otherwise be negative.
        int g = GlyphIndex(static_cast<unsigned char>(text_[i]));
        const OBitmap* frame = (g >= 0 && font_) ? font_->GetFrameBitmap(g) : nullptr;
        // The slot stays null, but the character still takes up its column.
        if (!frame) continue;
        auto* sprite = new OClip();
        sprite->AddFrame(new OBitmap(frame));
        sprite->moving = false;
        sprite->SetLevel(level_);
        sprite->visible = shown_;
        glyphs_[i] = sprite;
        if (owner_) owner_->AddClip(sprite);
    }
    return true;
}

void CLabel::SetText(const char* text, int x, int y, int z, int pitch) {
    if (!BeginLayout(text, x, y, z, pitch)) return;
    PlaceGlyphs(x, y, z);
    if (owner_) owner_->SortClips();
}

// Puts one character below another, 10 pixels apart; a line break adds a line advance to that. The
// direction is not remembered: SetPos would lay the glyphs out in a row again, so such a label is
// moved with SetPosVertical.
void CLabel::SetTextVertical(const char* text, int x, int y, int z, int pitch) {
    if (!BeginLayout(text, x, y, z, pitch)) return;
    double lineTop = y;
    int len = static_cast<int>(std::strlen(text_));
    for (int i = 0; i < len; ++i) {
        if (text_[i] == '\n') lineTop += LineAdvance();
        OClip* g = glyphs_[i];
        if (!g) continue;
        g->SetPos(x, lineTop + 10.0 * i + 4.0, z - i * 0.01);
        homes_[i].Set(g->x, g->y, g->z);
    }
    if (owner_) owner_->SortClips();
}

void CLabel::SetNumber(int n, int x, int y, int z, int pitch) {
    // Room enough for the longest 32-bit number, -2147483648, which takes 12 bytes with its end
    // mark.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    SetText(text, x, y, z, pitch);
}

void CLabel::MoveHomes(double x, double y, double z) {
    int f = FirstGlyph();
    if (f < 0) return;
    // Measured from where the first glyph is now, not from its home. Only the homes move; the
    // glyphs follow as AnimateFloat turns them back.
    OPoint3 offset = OPoint3(x, y, z) - OPoint3(glyphs_[f]->x, glyphs_[f]->y, glyphs_[f]->z);
    for (int i = 0; i < MaxText; ++i)
        if (glyphs_[i]) homes_[i] = homes_[i] + offset;
}

void CLabel::SetPos(double x, double y, double z) {
    if (!text_[0] && !HasBubble()) return;
    // Without animation everything moves at once; while floating, the homes move and the bubble
    // stays. During a press animation the call is ignored.
    if (animMode_ == AnimNone) {
        PlaceBubble(x, y, z);
        PlaceGlyphs(x, y, z);
        origin_.Set(x, y, z);
    } else if (animMode_ == AnimFloat) {
        MoveHomes(x, y, z);
        origin_.Set(x, y, z);
    }
}

void CLabel::SetPosVertical(double x, double y, double z) {
    if (!text_[0] && !HasBubble()) return;
    if (animMode_ == AnimNone) {
        PlaceBubble(x, y, z);
        double step = HasBubble() ? 10.0 : 20.0;
        for (int i = 0; i < MaxText; ++i) {
            OClip* g = glyphs_[i];
            if (!g) continue;
            g->SetPos(x, y + step * i, z - i * 0.01);
            homes_[i].Set(g->x, g->y, g->z);
        }
        origin_.Set(x, y, z);
    } else if (animMode_ == AnimFloat) {
        MoveHomes(x, y, z);
        origin_.Set(x, y, z);
    }
}

// The order is left to right, and GetWidth and the button's hit tests rely on it through front()
// and back(). The pointers go stale when the next layout replaces the pieces.
std::vector<OClip*> CLabel::BubbleParts() const {
    std::vector<OClip*> parts;
    if (leftCap_) parts.push_back(leftCap_);
    parts.insert(parts.end(), pieces_.begin(), pieces_.end());
    if (rightCap_) parts.push_back(rightCap_);
    return parts;
}

OPoint3 CLabel::GetPos() const {
    if (leftCap_) return {leftCap_->x, leftCap_->y, leftCap_->z};
    if (!pieces_.empty()) return {pieces_.front()->x, pieces_.front()->y, pieces_.front()->z};
    if (!HasBubble()) {
        int f = FirstGlyph();
        // The home, not the drawn place, so the answer stays steady while the glyphs float. It
        // includes the glyph offset: a text set at y 100 without alternation reports 104.
        if (f >= 0) return homes_[f];
    }
    return {kNone, kNone, kNone};
}

OPoint3 CLabel::GetEndPos() const {
    OClip* r = rightCap_ ? rightCap_ : (pieces_.empty() ? nullptr : pieces_.back());
    // The far corner is one past the last pixel: x 142 and width 12 give 154.
    if (r) return {r->x + r->width, r->y + r->height, r->z};
    if (!HasBubble()) {
        int l = LastGlyph();
        if (l >= 0)
            return {homes_[l].x + glyphs_[l]->width, homes_[l].y + glyphs_[l]->height, homes_[l].z};
    }
    return {kNone, kNone, kNone};
}

int CLabel::GetWidth() const {
    std::vector<OClip*> parts = BubbleParts();
    if (HasBubble() && !parts.empty()) {
        const OClip* l = parts.front();
        const OClip* r = parts.back();
        return static_cast<int>(r->x + r->width - l->x);
    }
    int f = FirstGlyph(), l = LastGlyph();
    if (f < 0) return 0;
    return static_cast<int>(glyphs_[f]->width + glyphs_[l]->x - glyphs_[f]->x);
}

void CLabel::SetShown(bool on) {
    if (shown_ == on) return;
    // A label with neither text nor bubble keeps its old flag, so hiding it has no effect on a
    // text set later.
    if (!text_[0] && !HasBubble()) return;
    for (OClip* g : glyphs_)
        if (g) g->visible = on;
    for (OClip* p : BubbleParts()) p->visible = on;
    shown_ = on;
}

void CLabel::Show() { SetShown(true); }

void CLabel::Hide() { SetShown(false); }

void CLabel::SetLevel(int level) {
    level_ = level;
    for (OClip* g : glyphs_)
        if (g) g->SetLevel(level);
    for (OClip* p : BubbleParts()) p->SetLevel(level);
}

void CLabel::SetAnimMode(int mode) {
    // A running press animation cannot be replaced; it ends only when AnimatePress writes
    // animMode_ itself.
    if (animMode_ == AnimPress) return;
    if (mode == AnimNone) ResetGlyphPositions();
    if (mode == AnimPress) burstCounter_ = 0;
    animMode_ = mode;
}

void CLabel::ResetGlyphPositions() {
    for (int i = 0; i < MaxText; ++i)
        if (glyphs_[i]) glyphs_[i]->SetPos(homes_[i].x, homes_[i].y, homes_[i].z);
    if (owner_) owner_->FullRedraw();
}

void CLabel::SetLineHeight(int pixels) {
    // Zero does not bring back the default height; it is ignored like a negative value.
    if (pixels <= 0) return;
    lineHeight_ = pixels;
    if (!HasGlyphs()) return;
    char text[MaxText + 1];
    std::memcpy(text, text_, sizeof text);
    // The call is virtual, so a button rebuilds its overlay too. Without glyphs the height is
    // merely stored for the next layout.
    SetText(text, static_cast<int>(origin_.x), static_cast<int>(origin_.y),
            static_cast<int>(origin_.z), pitch_);
}

void CLabel::Tick(int elapsedMs) {
    if (animMode_ == AnimFloat) AnimateFloat();
    else if (animMode_ == AnimPress) AnimatePress();
}

bool CLabel::OnLButtonUp(int x, int y) { return false; }

bool CLabel::OnLButtonDown(int x, int y) { return false; }

bool CLabel::OnMouseMove(int x, int y, bool buttonDown) { return false; }

// Each glyph wanders one pixel a frame in its own direction and turns back
// towards its home (within 45 degrees) once it strays beyond the radius.
void CLabel::AnimateFloat() {
    for (int i = 0; i < MaxText; ++i) {
        OClip* g = glyphs_[i];
        if (!g) continue;
        OPoint3 v(g->vx, g->vy, g->vz);
        // A glyph at rest only picks a direction in this tick and starts to move in the next. The
        // vector has length 1, hence one pixel a tick whatever time has passed.
        if (Length(v) == 0) {
            v = RotateZ(OPoint3(1, 0, 0), Random(360) * kDegree);
        } else {
            g->x += v.x;
            g->y += v.y;
            g->z += v.z;
            OPoint3 toHome = homes_[i] - OPoint3(g->x, g->y, g->z);
            if (Length(toHome) > radius_) {
                toHome.Normalize();
                // With radius 5, a glyph 5.5 away that turns a full 45 degrees off the way home is
                // about 4.8 away after one step, so inside again.
                v = RotateZ(toHome, (Random(90) - 45) * kDegree);
            }
        }
        g->vx = v.x;
        g->vy = v.y;
        g->vz = v.z;
    }
}

// Hides the label on its first step and ends on the next one with the glyphs
// back home (no label of this program has particles to fly out).
void CLabel::AnimatePress() {
    if (burstCounter_ == 0) {
        Hide();
        burstCounter_ = 1;
        return;
    }
    burstCounter_ = 0;
    // Written directly, because SetAnimMode refuses to leave AnimPress. The label stays hidden
    // until Show is called.
    animMode_ = AnimNone;
    ResetGlyphPositions();
}
