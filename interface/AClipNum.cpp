/*
 * Shows an integer as a row of digit sprites copied from one template clip. Both constructors end
 * in Build, which places the copies from left to right, offers each to the owner and then calls
 * ShowValue. ShowValue and Spin pick a digit's sub-clip and starting frame through Run and
 * StopOnLast, while the other setters pass their change on to the sprites in digits_.
 */
#include "interface/AClipNum.h"

#include <algorithm>

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OUtil.h"
#include "interface/SharedResources.h"

namespace {

constexpr int kMissingFileExit = 255;

int FrameCount(const OClip* digit, int sub) {
    const OClip* s = digit->GetSubClip(sub);
    return s ? static_cast<int>(s->Frames().size()) : static_cast<int>(digit->Frames().size());
}

}  // namespace

AClipNum::AClipNum(OEngine* owner, const OClip* digitTemplate, int value, int digits, double x, double y,
                   double z, int spacing)
    : owner_(owner), template_(new OClip(digitTemplate)), count_(std::max(0, digits)), x_(x), y_(y), z_(z),
      spacing_(spacing) {
    Build(value);
}

AClipNum::AClipNum(OEngine* owner, const std::string& templateFile, int value, int digits, double x, double y,
                   double z, int spacing)
    : owner_(owner), template_(new OClip()), count_(std::max(0, digits)), x_(x), y_(y), z_(z), spacing_(spacing) {
    if (!template_->Load(templateFile.c_str())) {
        ErrorBox("Error: file %s not found!", templateFile.c_str());
        FatalExit(kMissingFileExit);
    }
    Build(value);
}

void AClipNum::Build(int value) {
    double at = x_;
    for (int i = 0; i < count_; ++i) {
        auto* d = new OClip(template_);
        d->SetPos(at, y_, z_);
        at += d->width + spacing_;
        digits_.push_back(d);
        if (owner_) owner_->AddClip(d);
    }
    // The row ends with its last sprite, so no spacing counts after it: three 20-wide digits with
    // spacing 2 from x 100 stand at 100, 122 and 144, and the width is 144 + 20 - 100 = 64.
    width_ = digits_.empty() ? 0.0 : digits_.back()->x + digits_.back()->width - x_;
    ShowValue(value, false);
}

AClipNum::~AClipNum() {
    for (OClip* d : digits_) {
        if (owner_ && owner_->HasClip(d))
            owner_->RemoveClip(d, true);
        else
            delete d;  // an empty template gives sprites the owner never took
    }
    delete template_;
}

void AClipNum::Run(OClip* digit, int sub, bool fromRandomFrame) {
    digit->stopped = false;
    digit->SetFrame(fromRandomFrame ? Random(FrameCount(digit, sub)) : 0, sub);
}

void AClipNum::StopOnLast(OClip* digit, int sub) {
    // A digit without frames would give index -1; it is held at 0.
    digit->SetFrame(std::max(0, FrameCount(digit, sub) - 1), sub);
    digit->stopped = true;
}

void AClipNum::ShowValue(int n, bool spinning) {
    // With 407 in five positions, 7, 0 and 4 are reached (the inner 0 because n is still 40 there)
    // and the two leftmost are not. 1234 in three positions shows 234; zero or a negative n
    // reaches no position.
    for (auto it = digits_.rbegin(); it != digits_.rend(); ++it) {
        const bool reached = n > 0;
        const int d = reached ? n % 10 : 0;
        if (reached) n /= 10;
        if (!spinning)
            Run(*it, d, false);
        else if (reached)
            Run(*it, d, true);
        else
            StopOnLast(*it, d);
    }
}

void AClipNum::Spin(bool on) {
    for (OClip* d : digits_) {
        const int sub = d->HasSubClips() ? d->GetSubClipIndex() : -1;
        if (on)
            Run(d, sub, true);
        else
            StopOnLast(d, sub);
    }
}

void AClipNum::SetVisible(bool on) {
    visible_ = on;
    for (OClip* d : digits_) d->visible = on;
}

void AClipNum::MoveBy(double dx, double dy, double dz) {
    x_ += dx;
    y_ += dy;
    z_ += dz;
    for (OClip* d : digits_) d->SetPos(d->x + dx, d->y + dy, d->z + dz);
}

void AClipNum::SetLevel(int level) {
    for (OClip* d : digits_) d->SetLevel(level);
}

void AClipNum::SetBounds(int xmin, int ymin, int xmax, int ymax) {
    for (OClip* d : digits_) d->SetBounds(xmin, ymin, xmax, ymax);
}
