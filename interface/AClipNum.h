// A number shown as a row of digit sprites. The digit template holds one
// animation (sub-clip) per digit 0 to 9; each position is a copy of it in the
// owner screen's sprites, left to right. The template and the sprites are
// owned and removed from the owner on destruction.
#pragma once

#include <string>
#include <vector>

class OClip;
class OEngine;

class AClipNum {
public:
    // From a template sprite (copied) or from a clip file; a clip file that
    // cannot be read shows "Error: file %s not found!" and ends the program.
    AClipNum(OEngine* owner, const OClip* digitTemplate, int value, int digits, double x, double y, double z,
             int spacing);
    AClipNum(OEngine* owner, const std::string& templateFile, int value, int digits, double x, double y,
             double z, int spacing);
    virtual ~AClipNum();
    AClipNum(const AClipNum&) = delete;
    AClipNum& operator=(const AClipNum&) = delete;

    // Last position first: each shows n mod 10 and n goes on divided by 10;
    // positions n no longer reaches show 0. Spinning: the reached positions
    // run from a random frame, the others stop on their digit's last frame.
    void ShowValue(int n, bool spinning);
    // Every digit runs from a random frame of its animation, or stops on its last frame.
    void Spin(bool on);
    void SetVisible(bool on);
    void MoveBy(double dx, double dy, double dz);
    void SetLevel(int level);
    void SetBounds(int xmin, int ymin, int xmax, int ymax);

    const std::vector<OClip*>& Digits() const { return digits_; }
    double Width() const { return width_; }
    bool IsVisible() const { return visible_; }

private:
    void Build(int value);
    static void Run(OClip* digit, int sub, bool fromRandomFrame);
    static void StopOnLast(OClip* digit, int sub);

    OEngine* owner_;
    OClip* template_ = nullptr;
    std::vector<OClip*> digits_;
    int count_;
    double x_, y_, z_;
    double width_ = 0.0;
    int spacing_;
    bool visible_ = true;
};
