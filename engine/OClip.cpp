/*
 * Builds, copies and animates sprites that hold either frames of their own or sub-clips with
 * frames. Tick runs the timer of the shown sequence up to its delay, then RunFrameAction follows
 * the action stored in the current bitmap, often through SetFrame. A sub-clip's SetFrame also
 * writes its bitmap into the parent, so that the parent's display entry 0, frame index and frame
 * count mirror the sub-clip it shows. Changes to frames, sub-clips and waypoints are counted in
 * OClipChanges by hand, while watched fields count themselves.
 */
#include "engine/OClip.h"

#include <algorithm>
#include <typeinfo>

#include "engine/OBitmap.h"

OClip::OClip(ODib* shared) : shared_(shared) {
    if (shared_) shared_->Retain();
    // Entry 0 has to exist from the start, as overlays are appended behind it.
    display.push_back(nullptr);
}

OClip::OClip(const OClip* source) {
    display.push_back(nullptr);
    // Not the virtual CopyFrom: a derived class is not constructed yet.
    OClip::CopyFrom(source);
}

OClip::~OClip() {
    // Frames may be strips of the shared section, so they go before the hold on it is dropped.
    Clear();
    if (shared_) shared_->Release();
}

void OClip::Clear() {
    ++OClipChanges::count;
    for (auto it = subClips_.rbegin(); it != subClips_.rend(); ++it) delete *it;
    subClips_.clear();
    for (auto it = frames_.rbegin(); it != frames_.rend(); ++it) delete *it;
    frames_.clear();
    curFrame_ = 0;
    frameCount_ = 0;
    curSubClip_ = 0;
    width = 0;
    height = 0;
    // Overlays are dropped without a delete, as the clip does not own them.
    display.assign(1, nullptr);
}

void OClip::ResetDefaults() {
    x = y = z = 0;
    vx = vy = vz = 0;
    level = -1;
    visible = true;
    stopped = false;
    moving = true;
    smoothDraw = false;
    life = -1;
    boundsCheck = false;
    xmin = xmax = ymin = ymax = -1;
    delay = 100;
    frameTimer = 0;
    waypoints.clear();
    // The drawn record stays: it describes what the screen shows now, and the
    // screen needs it to erase the old picture.
}

// Replaces entry 0 and leaves the overlays alone. Setting the bitmap that is already there returns
// before the count, so it does not pass for a change.
void OClip::SetDisplay0(OBitmap* bmp) {
    if (display.empty()) display.push_back(bmp);
    else if (display[0] != bmp) display[0] = bmp;
    else return;
    ++OClipChanges::count;
}

bool OClip::IsStill() const { return typeid(*this) == typeid(OClip) && StillState(); }

bool OClip::StillState(bool stoppedFlag) const {
    // Only a negative life means no limit; 0 means ended, which the screen still has to act on.
    if (life >= 0 || boundsCheck || smoothDraw || !waypoints.empty()) return false;
    if (moving && (vx != 0 || vy != 0 || vz != 0)) return false;
    // The sub-clip is judged by the flag passed in, not by its own, because Tick copies the
    // parent's flag over it before an action runs.
    if (!subClips_.empty()) return GetSubClip(curSubClip_)->StillState(stoppedFlag);
    if (frames_.empty()) return true;
    const OBitmap* f = frames_[static_cast<size_t>(std::clamp(curFrame_, 0, frameCount_ - 1))];
    switch (f->frameAction) {
        case Advance: return stoppedFlag || frameCount_ <= 1;
        case Stop:
        // On a stopped clip Stop sets a flag that is set already and Jump is skipped. The actions
        // left to the default case do something even when stopped.
        case Jump: return stoppedFlag;
        default: return false;
    }
}

void OClip::SetSharedSection(ODib* section) {
    if (section == shared_) return;
    // The new hold is taken before the old one is given up. Sub-clips added earlier keep the
    // section they were built with.
    if (section) section->Retain();
    if (shared_) shared_->Release();
    shared_ = section;
}

void OClip::AddFrame(OBitmap* frame) {
    if (!subClips_.empty()) Clear();
    if (!frame) return;
    ++OClipChanges::count;
    frames_.push_back(frame);
    width = std::max(width, frame->Width());
    height = std::max(height, frame->Height());
    frameCount_ = static_cast<int>(frames_.size());
    // The picture follows curFrame_, not the newest frame: while that is 0, further frames leave
    // frame 0 on display.
    SetDisplay0(frames_[static_cast<size_t>(std::clamp(curFrame_, 0, frameCount_ - 1))]);
    if (parent_) {
        // The parent grows to cover its largest sub-clip in each direction: frames of 40x20 and
        // 30x50 in two sub-clips make it 40x50.
        parent_->width = std::max(parent_->width, width);
        parent_->height = std::max(parent_->height, height);
        // Only the sub-clip the parent shows decides its picture; filling the
        // later sub-clips of a clip must not replace it.
        if (parent_->GetSubClip(parent_->curSubClip_) == this) {
            parent_->SetDisplay0(display[0]);
            parent_->frameCount_ = frameCount_;
        }
    }
}

OClip* OClip::AddSubClip() {
    if (!frames_.empty()) Clear();
    OClip* sub = new OClip(shared_);
    sub->parent_ = this;
    subClips_.push_back(sub);
    return sub;
}

OBitmap* OClip::GetFrameBitmap(int i) const {
    if (i < 0 || i >= static_cast<int>(frames_.size())) return nullptr;
    return frames_[static_cast<size_t>(i)];
}

// The fallback to sub-clip 0 lets callers pass an index unchecked, but a clip with frames still
// gives null.
OClip* OClip::GetSubClip(int i) const {
    if (!frames_.empty() || subClips_.empty()) return nullptr;
    if (i < 0 || i >= static_cast<int>(subClips_.size())) i = 0;
    return subClips_[static_cast<size_t>(i)];
}

int OClip::FrameId() const {
    if (!subClips_.empty()) {
        const OClip* s = GetSubClip(curSubClip_);
        // Sub-clip 2 at frame 3 gives 2003. Ids stay distinct as long as frame indexes are below
        // 1000.
        return curSubClip_ * 1000 + s->curFrame_;
    }
    return curFrame_;
}

void OClip::SetFrame(int frame, int subClip) {
    ++OClipChanges::count;
    if (!frames_.empty()) {
        frameTimer = 0;
        // The fallback to 0 is what makes an animation loop: with 3 frames, advancing from frame 2
        // asks for 3 and shows 0.
        curFrame_ = (frame >= 0 && frame < frameCount_) ? frame : 0;
        OnFrameChanged();
        OBitmap* shown = frames_[static_cast<size_t>(curFrame_)];
        SetDisplay0(shown);
        if (parent_) {
            parent_->SetDisplay0(shown);
            // A sub-clip that is not the current one must not overwrite the parent's frame index.
            if (parent_->GetSubClip(parent_->curSubClip_) == this) parent_->curFrame_ = curFrame_;
            parent_->OnFrameChanged();
        }
        return;
    }
    if (subClips_.empty()) return;  // nothing to show
    if (subClip != -1)
        curSubClip_ = (subClip >= 0 && subClip < static_cast<int>(subClips_.size())) ? subClip : 0;
    OClip* s = GetSubClip(curSubClip_);
    // The parent takes over the count of the newly chosen sub-clip, so GetFrameCount answers for
    // what is shown.
    frameCount_ = s->frameCount_;
    if (s->HasFrames()) s->SetFrame(frame, -1);
    else SetDisplay0(nullptr);
    // Read back after the call, since the sub-clip may have turned an out-of-range frame into 0.
    curFrame_ = s->curFrame_;
    OnFrameChanged();
}

void OClip::SetFrameAction(int action, int p1, int p2, int frame, int subClip) {
    if (!frames_.empty()) {
        int n = static_cast<int>(frames_.size());
        // An index of -1 picks the last frame, so an action can be set on a frame just added: with
        // 4 frames it lands on index 3.
        OBitmap* f = frames_[static_cast<size_t>((frame >= 0 && frame < n) ? frame : n - 1)];
        f->frameAction = action;
        f->p1 = p1;
        f->p2 = p2;
    } else if (!subClips_.empty()) {
        // Here -1 means sub-clip 0, unlike in SetFrame, where it keeps the current one.
        GetSubClip(subClip)->SetFrameAction(action, p1, p2, frame, -1);
    }
}

void OClip::SetDelay(int ms, int subClip) {
    if (subClips_.empty()) {
        delay = ms;
        return;
    }
    if (subClip >= 0 && subClip < static_cast<int>(subClips_.size())) {
        subClips_[static_cast<size_t>(subClip)]->delay = ms;
    } else {
        // Any index out of range, -1 included, sets the delay of all sub-clips. GetDelay reads the
        // current one in that case.
        for (OClip* s : subClips_) s->delay = ms;
    }
}

int OClip::GetDelay(int subClip) const {
    if (subClips_.empty()) return delay;
    if (subClip < 0 || subClip >= static_cast<int>(subClips_.size())) subClip = curSubClip_;
    return GetSubClip(subClip)->delay;
}

void OClip::SetColorKey(int rgb) {
    ++OClipChanges::count;
    for (OBitmap* f : frames_) f->SetColorKey(rgb);
    for (OClip* s : subClips_) s->SetColorKey(rgb);
}

void OClip::SetLevel(int newLevel) {
    ++OClipChanges::count;
    level = newLevel;
    for (OBitmap* f : frames_) f->level = newLevel;
    for (OClip* s : subClips_) s->SetLevel(newLevel);
}

void OClip::SetBounds(int xmin_, int ymin_, int xmax_, int ymax_) {
    boundsCheck = true;
    xmin = xmin_;
    ymin = ymin_;
    xmax = xmax_;
    ymax = ymax_;
}

void OClip::PushWaypoint(const OClipWaypoint& wp, bool clearFirst) {
    ++OClipChanges::count;
    if (clearFirst) waypoints.clear();
    waypoints.push_back(wp);
}

void OClip::CopyFrom(const OClip* source) {
    // Copying a clip onto itself would empty it before it was read, so it is refused.
    if (!source || source == this || (source->HasFrames() && source->HasSubClips())) return;
    Clear();
    ResetDefaults();
    frames_.reserve(source->frames_.size());
    subClips_.reserve(source->subClips_.size());
    for (const OBitmap* f : source->frames_) {
        OBitmap* b = new OBitmap(f);
        // The action and its parameters are carried over by hand, beside what the bitmap's sharing
        // constructor takes.
        b->frameAction = f->frameAction;
        b->p1 = f->p1;
        b->p2 = f->p2;
        frames_.push_back(b);
    }
    for (const OClip* s : source->subClips_) {
        OClip* c = new OClip(shared_);
        c->parent_ = this;
        c->CopyFrom(s);
        subClips_.push_back(c);
    }
    // Sub-clips filled by CopyFrom do not raise their parent's size as AddFrame does, so the size
    // is taken from the source.
    width = source->width;
    height = source->height;
    if (!frames_.empty()) {
        frameCount_ = static_cast<int>(frames_.size());
        // A copy starts at the first frame, whatever frame the source shows now.
        SetDisplay0(frames_[0]);
    } else if (!subClips_.empty()) {
        const OClip* first = subClips_[0];
        frameCount_ = first->frameCount_;
        SetDisplay0(first->frames_.empty() ? nullptr : first->frames_[0]);
    }
}

void OClip::Tick(int elapsedMs) {
    if (life > 0) {
        life -= elapsedMs;
        // Without this a life of 15 less 16 ms would become -1, which means no limit.
        if (life < 0) life = 0;
    }
    if (!subClips_.empty()) {
        // Only the shown sub-clip's timer runs; the others wait where they are.
        GetSubClip(curSubClip_)->Tick(elapsedMs);
        return;
    }
    if (frames_.empty()) return;
    // The whole box has to fit: with xmax 640 and width 32, x may go up to 608.
    if (boundsCheck && !(xmin <= x && ymin <= y && x + width <= xmax && y + height <= ymax)) {
        life = 0;
        OnFinished();
    }
    frameTimer += elapsedMs;
    if (frameTimer >= delay) {
        // A sub-clip runs under its parent's stopped flag. It is copied down before the action and
        // back up after it, so a Stop inside the sub-clip halts the parent, and with it whichever
        // sub-clip is shown next.
        if (parent_) stopped = parent_->stopped;
        RunFrameAction();
        if (parent_) parent_->stopped = stopped;
        // Time beyond the delay is dropped, and a tick runs at most one action: with a delay of
        // 100 and ticks of 40 ms, the action runs at 120 and counting restarts from 0.
        frameTimer = 0;
    }
}

void OClip::RunFrameAction() {
    const OBitmap* f = frames_[static_cast<size_t>(std::clamp(curFrame_, 0, frameCount_ - 1))];
    // Copied out first, so that the bitmap need not be read again after a hook or SetFrame has
    // run.
    const int p1 = f->p1, p2 = f->p2;
    auto advance = [this] {
        if (!stopped && frameCount_ > 1) SetFrame(curFrame_ + 1, -1);
    };
    // Ending and events concern the whole sprite, so a sub-clip hands them to its parent.
    OClip* owner = parent_ ? parent_ : this;
    switch (f->frameAction) {
        case Advance:
            advance();
            break;
        case Stop:
            stopped = true;
            break;
        case Finish:
            owner->life = 0;
            owner->OnFinished();
            break;
        case Jump:
            if (!stopped) {
                if (parent_ && p2 != -1) parent_->SetFrame(p1, p2);
                else SetFrame(p1, -1);
            }
            break;
        case JumpAndStop:
            // The value that keeps the jump inside the sub-clip is 1000 here, but -1 for Jump.
            // With -1 this asks the parent for frame p1 of its current sub-clip.
            if (parent_ && p2 != 1000) parent_->SetFrame(p1, p2);
            else SetFrame(p1, -1);
            stopped = true;
            break;
        case Event:
            owner->OnFrameEvent(p1, p2);
            // The hook runs while the event's frame is still current; the move to the next frame
            // comes after it.
            advance();
            break;
        default:
            break;
    }
}
