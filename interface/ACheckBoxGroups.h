// Two groups of check-box sprites (controls of the owner screen, copied from
// templates and removed from it on destruction): a progress bar whose first
// boxes are checked up to its value, and a radio group of which one box is
// checked. A box toggles itself when clicked; the owner then hands the
// control to SetValue or Select, which puts the whole group right.
#pragma once

#include <vector>

class OClip;
class OClipCheckBox;
class OEngine;

class AProgressBar {
public:
    // count boxes copied from one template, side by side from x.
    AProgressBar(OEngine* owner, int count, int x, int y, int z, int spacing, const OClip* boxTemplate);
    // One box per template, side by side from x, or each at its template's place.
    AProgressBar(OEngine* owner, int x, int y, int z, int spacing, const std::vector<const OClip*>& templates,
                 bool sideBySide);
    virtual ~AProgressBar();
    AProgressBar(const AProgressBar&) = delete;
    AProgressBar& operator=(const AProgressBar&) = delete;

    // Boxes 0 to i checked, the others not; -1 checks none. Other values change nothing.
    void SetValue(int i);
    // SetValue with the control's index; false when it is none of the boxes.
    virtual bool SetValue(const OClip* control);
    int GetValue() const { return value_; }
    const std::vector<OClipCheckBox*>& Boxes() const { return boxes_; }

private:
    void Add(const OClip* boxTemplate, bool sideBySide);

    OEngine* owner_;
    std::vector<OClipCheckBox*> boxes_;
    int value_ = 0;
    int x_, y_, z_, spacing_;
    int width_ = 0;   // the row so far
    int height_ = 0;  // its tallest box
};

class ARadioGroup {
public:
    // One box per template, one below the other from (x, y), or each at its template's place.
    ARadioGroup(OEngine* owner, int x, int y, int z, int spacing, const std::vector<const OClip*>& templates,
                bool stacked);
    virtual ~ARadioGroup();
    ARadioGroup(const ARadioGroup&) = delete;
    ARadioGroup& operator=(const ARadioGroup&) = delete;

    // Box i checked, every other one not, for 0 <= i < count; other values change nothing.
    void Select(int i);
    // Select with the control's index; false when it is none of the boxes.
    virtual bool Select(const OClip* control);
    int GetSelected() const { return selected_; }
    const std::vector<OClipCheckBox*>& Boxes() const { return boxes_; }

    void SetVelocity(double vx, double vy, double vz);
    void MoveBy(double dx, double dy, double dz);
    void SetVisible(bool on);
    void SetDepth(double z);

private:
    OEngine* owner_;
    int selected_ = -1;
    int x_, y_, z_, spacing_;
    std::vector<OClipCheckBox*> boxes_;
};
