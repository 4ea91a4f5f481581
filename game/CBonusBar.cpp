#include "game/CBonusBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OUtil.h"
#include "game/CMahJongCfg.h"
#include "interface/AMyEngine.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"

namespace {

constexpr double kDepth = -1000.0;
constexpr double kGap = 5.0;       // pixels between caption, number and picture
constexpr int kFadeStep = 2;       // levels a bubble fades per step
constexpr double kBubbleRise = 30.0;

OClip* BarFont() { return TheGlyphFonts[2]; }
int GlyphWidth() { return BarFont() ? BarFont()->width : 0; }

}  // namespace

void CBonusBar::Init(OEngine* scene, int x, int y, int width) {
    scene_ = scene;
    y_ = y;
    width_ = width;
    const int gw = GlyphWidth();
    // The column spans width * 0.3 glyph widths from x, and the parts centre on its middle: x 100,
    // width 10 and glyphs 20 wide give cx_ 130 and x_ 120.
    cx_ = x + width * 0.3 * gw / 2.0;
    x_ = static_cast<int>(cx_ - gw / 2.0);

    caption_ = new CLabel(scene, BarFont(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    caption_->SetText("B\nO\nN\nU\nS", x_, y_, static_cast<int>(kDepth), 0);
    number_ = new CLabel(scene, BarFont(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    picture_ = new OClip(TheScreenCfg ? &TheScreenCfg->m_bonus_clip : nullptr);
    picture_->SetPos(cx_ - picture_->width / 2.0, y_, kDepth);
    if (auto* widgets = dynamic_cast<AMyEngine*>(scene)) {
        widgets->AddWidget(caption_);
        widgets->AddWidget(number_);
    }
    if (scene) scene->AddClip(picture_);
    SetValue(0);
    Hide();
}

void CBonusBar::SetValue(int value) {
    if (!number_) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    // Laid out at the origin first, because centring needs the width of the finished text.
    number_->SetTextVertical(text, 0, 0, 0, 0);
    const double top = caption_->GetEndPos().y + kGap;
    number_->SetPosVertical(cx_ - number_->GetWidth() / 2.0, top, kDepth);
    picture_->y = number_->GetEndPos().y + kGap;
}

void CBonusBar::SetAlpha(int level) {
    level_ = level;
    if (!caption_) return;
    caption_->SetLevel(level);
    number_->SetLevel(level);
    picture_->SetLevel(level);
}

bool CBonusBar::IsShown() const { return picture_ && picture_->visible; }

void CBonusBar::Show() {
    if (!caption_) return;
    caption_->Show();
    number_->Show();
    picture_->visible = true;
    for (OClip* b : bubbles_) {
        if (scene_ && scene_->HasClip(b))
            scene_->RemoveClip(b, true);
        else
            delete b;
    }
    bubbles_.clear();
}

void CBonusBar::Hide() {
    if (!caption_) return;
    caption_->Hide();
    number_->Hide();
    picture_->visible = false;
    EndBubbles();
}

void CBonusBar::EndBubbles() {
    for (OClip* b : bubbles_) b->life = 0;  // the screen removes them at its next tick
    // Forgotten at once, as the pointers would dangle after that tick and Show or Update would use
    // them.
    bubbles_.clear();
}

void CBonusBar::Update(int) {
    if (!IsShown()) return;
    const OClip* smoke = TheSmokeClip;
    const int frames = smoke ? static_cast<int>(smoke->Frames().size()) : 0;
    if (ORand() % 2 == 1 && frames > 0 && scene_) {
        const OBitmap* frame = smoke->Frames()[static_cast<std::size_t>(ORand() % frames)];
        auto* b = new OClip();
        b->AddFrame(new OBitmap(frame));
        b->vy = 1 + ORand() % 3;
        // At least 1, since without a font the glyph width is 0 and the modulo below would divide
        // by zero.
        const int spread = std::max(1, static_cast<int>(GlyphWidth() * 0.3 * width_));
        b->SetPos(cx_ - ORand() % spread, y_ - kBubbleRise, kDepth);
        b->SetLevel(level_);
        scene_->AddClip(b);
        bubbles_.push_back(b);
    }
    // Bubbles made in this step fade too: one made at level 0 reaches 254 in 127 steps and ends in
    // the next, when 256 would pass 255.
    for (auto it = bubbles_.begin(); it != bubbles_.end();) {
        const int next = (*it)->level + kFadeStep;
        if (next > 255) {
            (*it)->life = 0;
            it = bubbles_.erase(it);
        } else {
            (*it)->SetLevel(next);
            ++it;
        }
    }
}

// A label the screen holds must leave through it; otherwise the bar deletes it itself, as when
// Init found no AMyEngine to add it to.
void CBonusBar::DropLabel(CLabel*& label) {
    auto* widgets = dynamic_cast<AMyEngine*>(scene_);
    if (widgets && widgets->HasWidget(label))
        widgets->RemoveWidget(label, true);
    else
        delete label;
    label = nullptr;
}

void CBonusBar::Release() {
    if (!caption_) return;
    DropLabel(caption_);
    DropLabel(number_);
    if (scene_ && scene_->HasClip(picture_))
        scene_->RemoveClip(picture_, true);
    else
        delete picture_;
    picture_ = nullptr;
    EndBubbles();
}

void CBonusBar::SetFadeSteps(int fall, int rise) {
    fadeFall_ = fall;
    fadeRise_ = rise;
}

void CBonusBar::StartFade() {
    fading_ = true;
    fadeFalling_ = true;
    fadeLevel_ = 255;
}

void CBonusBar::StopFade() {
    fading_ = false;
    fadeFalling_ = true;
    fadeLevel_ = 255;
}

void CBonusBar::FadeStep() {
    if (!fading_) return;
    SetAlpha(fadeLevel_);
    if (fadeFalling_) fadeLevel_ -= fadeFall_;
    else fadeLevel_ += fadeRise_;
    if (fadeFalling_ && fadeLevel_ < fadeFall_) fadeFalling_ = false;
    if (!fadeFalling_ && fadeLevel_ > 255 - fadeRise_) {
        StopFade();
        Hide();
    }
}
