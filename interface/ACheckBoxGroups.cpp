/*
 * Builds groups of check boxes from templates, adds them to the owner screen and keeps them in
 * step. A box's index in boxes_, set by the order of creation, is the value or selection it stands
 * for. A clicked control is looked up by pointer, and the index overload then sets every box anew.
 * The destructors ask the owner about each box, so a non-null owner must outlive its groups.
 */
#include "interface/ACheckBoxGroups.h"

#include <algorithm>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OEngine.h"

namespace {

OClipCheckBox* BoxFrom(const OClip* source) {
    auto* box = new OClipCheckBox();
    box->CopyFrom(source);
    return box;
}

void DropBoxes(OEngine* owner, std::vector<OClipCheckBox*>& boxes) {
    for (OClipCheckBox* b : boxes) {
        // Each box takes just one of the two ways, so one that the owner holds is not also deleted
        // here.
        if (owner && (owner->HasClip(b) || owner->HasControl(b)))
            owner->RemoveControl(b, true);
        else
            delete b;  // an empty template gives boxes the owner never took
    }
    boxes.clear();
}

int IndexOf(const std::vector<OClipCheckBox*>& boxes, const OClip* control) {
    // Compares addresses without looking into control, so a null or foreign pointer simply gives
    // -1.
    auto it = std::find(boxes.begin(), boxes.end(), control);
    return it == boxes.end() ? -1 : static_cast<int>(it - boxes.begin());
}

}  // namespace

AProgressBar::AProgressBar(OEngine* owner, int count, int x, int y, int z, int spacing, const OClip* boxTemplate)
    : owner_(owner), x_(x), y_(y), z_(z), spacing_(spacing) {
    for (int i = 0; i < count; ++i) Add(boxTemplate, true);
}

AProgressBar::AProgressBar(OEngine* owner, int x, int y, int z, int spacing,
                           const std::vector<const OClip*>& templates, bool sideBySide)
    : owner_(owner), x_(x), y_(y), z_(z), spacing_(spacing) {
    for (const OClip* t : templates) Add(t, sideBySide);
}

void AProgressBar::Add(const OClip* boxTemplate, bool sideBySide) {
    OClipCheckBox* box = BoxFrom(boxTemplate);
    if (sideBySide) {
        // width_ is the offset of the next box: from x 100, with boxes 20 wide and spacing 5, they
        // stand at 100, 125 and 150.
        box->SetPos(x_ + width_, y_, z_);
        width_ += box->width + spacing_;
        height_ = std::max(height_, box->height);
    } else if (boxTemplate) {
        box->SetPos(boxTemplate->x, boxTemplate->y, boxTemplate->z);
    }
    // The row starts unchecked, whatever state the copy brought along.
    box->Uncheck();
    boxes_.push_back(box);
    if (owner_) owner_->AddControl(box);
}

AProgressBar::~AProgressBar() { DropBoxes(owner_, boxes_); }

void AProgressBar::SetValue(int i) {
    if (i < -1 || i >= static_cast<int>(boxes_.size())) return;
    // Sets every box, not just the changed ones, because the clicked box has already toggled
    // itself. For i 2 of 5, boxes 0 to 2 are checked; for -1, none.
    for (int k = 0; k < static_cast<int>(boxes_.size()); ++k) {
        if (k <= i)
            boxes_[k]->Check();
        else
            boxes_[k]->Uncheck();
    }
    value_ = i;
}

bool AProgressBar::SetValue(const OClip* control) {
    const int i = IndexOf(boxes_, control);
    if (i < 0) return false;
    SetValue(i);
    return true;
}

ARadioGroup::ARadioGroup(OEngine* owner, int x, int y, int z, int spacing,
                         const std::vector<const OClip*>& templates, bool stacked)
    : owner_(owner), x_(x), y_(y), z_(z), spacing_(spacing) {
    int heights = 0;
    for (const OClip* t : templates) {
        OClipCheckBox* box = BoxFrom(t);
        const int index = static_cast<int>(boxes_.size());
        // heights leaves out the gaps, which index adds: from y 50, with boxes 20 and 30 high and
        // spacing 5, they stand at 50, 75 and 110.
        if (stacked)
            box->SetPos(x_, y_ + heights + index * spacing_, z_);
        else if (t)
            box->SetPos(t->x, t->y, t->z);
        heights += box->height;
        boxes_.push_back(box);
        if (owner_) owner_->AddControl(box);
    }
}

ARadioGroup::~ARadioGroup() { DropBoxes(owner_, boxes_); }

void ARadioGroup::Select(int i) {
    if (i < 0 || i >= static_cast<int>(boxes_.size())) return;
    // Clicking the selected box unchecks it; clearing all and checking box i again keeps the
    // selection.
    for (OClipCheckBox* b : boxes_) b->Uncheck();
    boxes_[i]->Check();
    selected_ = i;
}

bool ARadioGroup::Select(const OClip* control) {
    const int i = IndexOf(boxes_, control);
    if (i < 0) return false;
    Select(i);
    return true;
}

void ARadioGroup::SetVelocity(double vx, double vy, double vz) {
    for (OClipCheckBox* b : boxes_) {
        b->vx = vx;
        b->vy = vy;
        b->vz = vz;
    }
}

void ARadioGroup::MoveBy(double dx, double dy, double dz) {
    // Shifts each box from where it is now, so the arrangement holds even after the boxes have
    // moved; x_, y_ and z_ keep their starting values.
    for (OClipCheckBox* b : boxes_) b->SetPos(b->x + dx, b->y + dy, b->z + dz);
}

void ARadioGroup::SetVisible(bool on) {
    for (OClipCheckBox* b : boxes_) b->visible = on;
}

void ARadioGroup::SetDepth(double z) {
    for (OClipCheckBox* b : boxes_) b->z = z;
}
