// The text widget: a text written with glyph sprites, one sprite per
// character, taken from a glyph font (a clip whose frame n is glyph n).
// Optionally the text sits centred on a bubble made of a left cap, a row of
// equal middle pieces and a right cap, copied from template clips.
//
// Every sprite of a label lives in its owner screen's clip list; the label
// keeps pointers to them and removes them through the owner. Later characters
// lie in front (z - 0.01 per character index); the bubble lies behind every
// glyph (z + 0.001).
//
// Texts are Windows-1252 bytes; at most MaxText characters are kept (longer
// texts are cut). A bubble label refuses a text longer than its piece count
// and keeps the old one. Characters without a glyph (blanks, line feeds,
// unmapped bytes, glyph numbers beyond the font's frames) take their place
// but get no sprite.
#pragma once

#include <memory>
#include <vector>

#include "engine/OUtil.h"

class OClip;
class OEngine;

class CLabel {
public:
    enum AnimMode : int { AnimNone = 0, AnimFloat = 1, AnimPress = 2 };
    static constexpr int MaxText = 255;

    // Copies the templates that are given and not empty: the two caps go into
    // the owner's clips, the piece stays private. pieceCount 0 makes a plain
    // label without bubble. The burst template is kept but never drawn.
    CLabel(OEngine* owner, OClip* glyphFont, int tag, OClip* burstTemplate,
           OClip* leftCapTemplate, OClip* rightCapTemplate, OClip* pieceTemplate,
           unsigned pieceCount);
    CLabel(const CLabel&) = delete;
    CLabel& operator=(const CLabel&) = delete;

    // --- widget protocol ---
    // Removes and deletes every sprite of the label through the owner.
    virtual ~CLabel();
    // One animation step per frame (the elapsed time is not used).
    virtual void Tick(int elapsedMs);
    // A plain label takes no input: all three answer false.
    virtual bool OnLButtonUp(int x, int y);
    virtual bool OnLButtonDown(int x, int y);
    virtual bool OnMouseMove(int x, int y, bool buttonDown);

    // --- text and placement ---
    // Lays the text out at (x, y, z). pitch: column width, 0 = each glyph's
    // own width (on a bubble: the font's width for centring).
    virtual void SetText(const char* text, int x, int y, int z, int pitch);
    // The same written downwards, 10 pixels a character.
    void SetTextVertical(const char* text, int x, int y, int z, int pitch);
    void SetNumber(int n, int x, int y, int z, int pitch);
    virtual void SetPos(double x, double y, double z);
    void SetPosVertical(double x, double y, double z);
    OPoint3 GetPos() const;
    OPoint3 GetEndPos() const;
    int GetWidth() const;
    char* GetText() { return text_; }
    const char* GetText() const { return text_; }

    // --- look ---
    virtual void Show();
    virtual void Hide();
    bool IsShown() const { return shown_; }
    virtual void SetLevel(int level);
    int GetLevel() const { return level_; }
    void SetAnimMode(int mode);
    int GetAnimMode() const { return animMode_; }
    void ResetGlyphPositions();
    // Values above 0 are stored and the text is laid out again where it was
    // last placed.
    void SetLineHeight(int pixels);
    int GetLineHeight() const { return lineHeight_; }
    void SetAlternatingOffset(bool on) { alternating_ = on; }
    int GetTag() const { return tag_; }
    unsigned PieceCount() const { return pieceCount_; }

    // The glyph (frame of the font) of a character, or -1 for none.
    static int GlyphIndex(unsigned char c);
    // The sprite's position plus its integer half width and height.
    static OPoint3 ClipCenter(const OClip* clip);

    // --- sprites (for the kit's subclasses and tests) ---
    OClip* Glyph(int i) const { return (i >= 0 && i < MaxText) ? glyphs_[i] : nullptr; }
    const OPoint3& Home(int i) const { return homes_[i]; }
    OClip* LeftCap() const { return leftCap_; }
    OClip* RightCap() const { return rightCap_; }
    const std::vector<OClip*>& Pieces() const { return pieces_; }
    OEngine* Owner() const { return owner_; }
    OClip* GlyphFont() const { return font_; }

protected:
    bool HasBubble() const { return pieceCount_ > 0; }
    bool HasGlyphs() const { return FirstGlyph() >= 0; }
    int FirstGlyph() const;  // index of the first character with a glyph, or -1
    int LastGlyph() const;
    // Removes the sprite from the owner and deletes it; null is ignored.
    void DropSprite(OClip*& sprite);
    // Puts caps and pieces at (x, y, z + 0.001).
    void PlaceBubble(double x, double y, double z);
    // Glyph positions of the horizontal layout from (x, y, z); also sets homes.
    void PlaceGlyphs(double x, double y, double z);
    double LineAdvance() const;
    bool BeginLayout(const char* text, int x, int y, int z, int pitch);
    // AnimFloat moves: every home by (x, y, z) minus the first glyph's position.
    void MoveHomes(double x, double y, double z);
    void SetShown(bool on);
    // Left cap, pieces, right cap: the parts that exist.
    std::vector<OClip*> BubbleParts() const;
    // A lifetime token: a copy that has expired tells that the label was
    // deleted by something it called.
    std::weak_ptr<int> LifeToken() const { return life_; }

    void AnimateFloat();
    void AnimatePress();

    unsigned pieceCount_ = 0;
    bool alternating_ = false;
    OClip* leftCap_ = nullptr;
    OClip* rightCap_ = nullptr;
    OClip* pieceTemplate_ = nullptr;
    std::vector<OClip*> pieces_;
    OEngine* owner_ = nullptr;
    OClip* font_ = nullptr;
    OClip* burstTemplate_ = nullptr;
    int tag_ = 0;
    char text_[MaxText + 1] = {};
    OClip* glyphs_[MaxText] = {};
    OPoint3 homes_[MaxText];
    double radius_ = 5.0;
    int animMode_ = AnimNone;
    int burstCounter_ = 0;
    int pitch_ = 0;
    int level_ = 0;
    int lineHeight_ = -1;
    bool shown_ = true;
    OPoint3 origin_;  // where the text was last laid out or moved to

private:
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
