// The bonus column of the word and arithmetic games: "BONUS" written
// downwards, the bonus value below it digit by digit, the bonus picture below
// that, and while it is shown faint smoke bubbles that sink through the column
// and fade out. The owning game decides when it shows, what value and how
// transparent; the bar only draws, with two labels (widgets of the screen,
// third glyph font) and sprites of the screen, all of which it owns.
#pragma once

#include <vector>

class CLabel;
class OClip;
class OEngine;

class CBonusBar {
public:
    CBonusBar() = default;
    CBonusBar(const CBonusBar&) = delete;
    CBonusBar& operator=(const CBonusBar&) = delete;

    // Builds the bar hidden with the value 0: the column of `width` glyph
    // units whose caption starts at (x, y); the picture is a copy of the
    // screen settings' bonus picture.
    void Init(OEngine* scene, int x, int y, int width);
    void SetValue(int value);
    // 0 opaque .. 255 invisible, for the caption, the number, the picture and
    // bubbles made from now on.
    void SetAlpha(int level);
    void Show();  // also deletes every bubble at once
    void Hide();  // bubbles alive end at the screen's next tick
    // One animation step per frame while shown; the elapsed time is not used.
    void Update(int elapsedMs);
    // Takes every part off the screen; the owning game calls it when it goes.
    void Release();

    // The fade of an earned bonus: from invisible (255) the level falls by
    // `fall` per step until it is below `fall`, then rises by `rise` until it
    // is above 255 - `rise`; then the fade ends and the bar hides. The owning
    // game shows the bar when it starts the fade and steps it once a frame.
    void SetFadeSteps(int fall, int rise);
    void StartFade();
    // No fade: the level back at 255, ready to fall.
    void StopFade();
    void FadeStep();
    bool IsFading() const { return fading_; }
    int FadeLevel() const { return fadeLevel_; }

    bool IsShown() const;
    CLabel* Caption() const { return caption_; }
    CLabel* Number() const { return number_; }
    OClip* Picture() const { return picture_; }
    const std::vector<OClip*>& Bubbles() const { return bubbles_; }
    double CenterX() const { return cx_; }
    int X() const { return x_; }

private:
    void EndBubbles();
    void DropLabel(CLabel*& label);

    CLabel* caption_ = nullptr;
    OClip* picture_ = nullptr;
    CLabel* number_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    double cx_ = 0.0;
    OEngine* scene_ = nullptr;
    std::vector<OClip*> bubbles_;
    int level_ = 0;
    bool fading_ = false;
    bool fadeFalling_ = true;
    int fadeLevel_ = 255;
    int fadeFall_ = 10;
    int fadeRise_ = 10;
};
