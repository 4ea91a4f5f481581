// The small message and question box that the layout editor and its layout
// chooser open over the current screen: title lines on title bubbles, text
// lines on button bubbles, and "Ok" and "Abbrechen" (either or both). It is a
// screen of its own: while open it is the current screen, and a click on a
// button stores the answer in Result and closes it, telling the screen below
// (OnChildClosed). It never acts on the answer; the opener reads Result and
// Tag and deletes the box, or keeps it to ask again.
//
// Opening: construct, Setup (or SetButtons, SetTitle, SetText), write Tag,
// Activate over the current screen. The bubbles come from the kit's shared
// templates (TheTitleBubble, TheButtonBubble) and glyph fonts; the
// background picture is given by the opener. Keys do not close the box.
#pragma once

#include <string>
#include <vector>

#include "interface/AMyEngine.h"

class CBubleButton;
class CLabel;
class OClip;

namespace NMahJong {

class CQuestionWnd : public AMyEngine {
public:
    enum EAnswer : int { AnswerOpen = -1, AnswerOk = 0, AnswerCancel = 1 };

    // A box at (x, y) of w x h with both buttons and, when background is
    // given and not empty, a copy of it at (0, 0, 250).
    CQuestionWnd(const OClip* background, OWindow* window, int x, int y, int w, int h);
    ~CQuestionWnd() override;

    void Setup(bool showOk, bool showCancel, const char* title, const char* text);
    // One button alone is centred; both, or neither, show both at their places.
    void SetButtons(bool showOk, bool showCancel);
    // One label per line ("\n" ends a line; a final one adds none; empty
    // lines are left out). Null or empty adds nothing.
    void SetTitle(const char* text);
    // The text lines, centred between the bottom of the title (0 without
    // one) and the box's bottom edge, at least 10 pixels below the title.
    void SetText(const char* text);

    // With shadows on, drop shadows over the screen below, then the screen's
    // activation. A box already open is refused.
    void Activate(OEngine** activeSlot) override;
    // The widget screen's handling; a control hit also plays the click sound.
    OClip* OnLButtonUp(int x, int y) override;
    using AMyEngine::OnCommand;
    // "Ok" answers 0, "Abbrechen" 1, and the box closes with that answer.
    void OnCommand(CLabel* widget) override;

    void SetShadows(bool on) { shadows_ = on; }
    bool Shadows() const { return shadows_; }
    CBubleButton* OkButton() const { return ok_; }
    CBubleButton* CancelButton() const { return cancel_; }
    const std::vector<CLabel*>& TitleLines() const { return titleLines_; }
    const std::vector<CLabel*>& TextLines() const { return textLines_; }
    OClip* Background() const { return background_; }

    // The answer: AnswerOpen until a button is clicked; never reset.
    int Result = AnswerOpen;
    // Which question the opener asked; the box never reads it.
    int Tag = 0;

private:
    // A label of the font on the bubble, one piece per character of line.
    CLabel* MakeLine(const std::string& line, int fontIndex, bool title);
    double TitleBottom() const;

    bool shadows_ = true;
    CBubleButton* ok_ = nullptr;
    CBubleButton* cancel_ = nullptr;
    std::vector<CLabel*> titleLines_;
    std::vector<CLabel*> textLines_;
    OClip* background_ = nullptr;
    OClip* bottomShadow_ = nullptr;
    OClip* rightShadow_ = nullptr;
};

// The lines of a title or text: the parts between "\n"; a final "\n" adds no
// line, and empty parts are left out.
std::vector<std::string> SplitQuestionLines(const char* text);

}  // namespace NMahJong
