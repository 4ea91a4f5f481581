/*
 * Builds a modal box from labels and buttons, places them by their measured sizes, and turns a
 * button click into a stored answer. The constructor makes both buttons and the backdrop; SetTitle
 * and SetText then split their strings into lines and add one label per line. The text block is
 * placed from the bottom of the last title line, so the title has to be set first. Activate lays
 * shadow strips over the screen below before the box takes its place, and OnCommand ends the
 * exchange by storing the answer and closing.
 */
#include "interface/CQuestionWnd.h"

#include <string>

#include "engine/OClip.h"
#include "engine/OSound.h"
#include "interface/AFramedWnd.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"

namespace NMahJong {

namespace {

constexpr int kButtonInset = 60;   // the buttons' distance from the side edges
// The Ok button ends 30 pixels left of the middle and Abbrechen starts 30 right of it, so 60
// pixels lie between them until SetButtons moves them.
constexpr int kButtonGap = 30;     // half the gap between the buttons at construction
constexpr int kBottomMargin = 10;  // below the buttons
constexpr int kTitleTop = 10;
constexpr int kLineGap = 5;
constexpr int kTextBelowTitle = 10;  // the least distance of the text from the title
constexpr double kLineDepth = -10;
constexpr double kBackgroundDepth = 250;

// A difference of two positions, so it can be taken before the label has reached its final place,
// but only once its text is set.
double LabelHeight(const CLabel* label) { return label->GetEndPos().y - label->GetPos().y; }

CBubleButton* MakeButton(CQuestionWnd* box, const char* text) {
    const SBubbleTemplates& b = TheButtonBubble;
    // One piece per character, since a bubble label refuses a text longer than its piece count:
    // "Abbrechen" needs 9.
    auto* button = new CBubleButton(box, TheGlyphFonts[1], 0, nullptr, b.left, b.right, b.piece,
                                    static_cast<unsigned>(std::string(text).size()), true);
    button->SetText(text, 0, 0, 0, 0);
    return button;
}

}  // namespace

// "A\n\nB\n" gives "A" and "B"; null gives an empty list.
std::vector<std::string> SplitQuestionLines(const char* text) {
    std::vector<std::string> lines;
    if (!text) return lines;
    std::string rest = text;
    while (!rest.empty()) {
        std::size_t end = rest.find('\n');
        std::string line = rest.substr(0, end);
        if (!line.empty()) lines.push_back(line);
        // Without the npos case, end + 1 would wrap to 0 and the last line would be read for ever.
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
    }
    return lines;
}

CQuestionWnd::CQuestionWnd(const OClip* background, OWindow* window, int x, int y, int w, int h)
    : AMyEngine(window, x, y, w, h) {
    cancel_ = MakeButton(this, "Abbrechen");
    cancel_->SetPos(w / 2 + kButtonGap, h - kBottomMargin - LabelHeight(cancel_), 0);
    AddWidget(cancel_);
    ok_ = MakeButton(this, "Ok");
    ok_->SetPos(w / 2 - kButtonGap - ok_->GetWidth(), h - kBottomMargin - LabelHeight(ok_), 0);
    AddWidget(ok_);
    if (background && !background->IsEmpty()) {
        background_ = new OClip(background);
        background_->moving = false;
        background_->SetPos(0, 0, kBackgroundDepth);
        AddClip(background_);
    }
    // The background is added last but has the greatest depth, so the clips need sorting to bring
    // it behind the buttons.
    SortClips();
}

// The widget list deletes the labels and buttons, the sprite list the
// background and the shadows.
CQuestionWnd::~CQuestionWnd() = default;

void CQuestionWnd::Setup(bool showOk, bool showCancel, const char* title, const char* text) {
    SetButtons(showOk, showCancel);
    if (title) SetTitle(title);
    if (text) SetText(text);
}

void CQuestionWnd::SetButtons(bool showOk, bool showCancel) {
    const int w = Width(), h = Height();
    // An earlier call may have hidden one of them.
    ok_->Show();
    cancel_->Show();
    ok_->SetPos(kButtonInset, h - kBottomMargin - LabelHeight(ok_), 0);
    cancel_->SetPos(w - kButtonInset - cancel_->GetWidth(), h - kBottomMargin - LabelHeight(cancel_), 0);
    if (showOk == showCancel) return;
    CBubleButton* shown = showOk ? ok_ : cancel_;
    CBubleButton* hidden = showOk ? cancel_ : ok_;
    hidden->Hide();
    // Only x changes: in a box 400 wide, a button of 100 goes to 200 - 50 = 150.
    shown->SetPos(w / 2 - shown->GetWidth() / 2, shown->GetPos().y, 0);
}

// The label is not yet in the widget list; the caller must add it.
CLabel* CQuestionWnd::MakeLine(const std::string& line, int fontIndex, bool title) {
    const SBubbleTemplates& b = title ? TheTitleBubble : TheButtonBubble;
    auto* label = new CLabel(this, TheGlyphFonts[fontIndex], 0, nullptr, b.left, b.right, b.piece,
                             static_cast<unsigned>(line.size()));
    label->SetText(line.c_str(), 0, 0, 0, 0);
    return label;
}

double CQuestionWnd::TitleBottom() const {
    return titleLines_.empty() ? 0 : titleLines_.back()->GetEndPos().y;
}

void CQuestionWnd::SetTitle(const char* text) {
    for (const std::string& line : SplitQuestionLines(text)) {
        CLabel* label = MakeLine(line, 0, true);
        // Lines already there are kept, and a further call continues below them.
        double y = titleLines_.empty() ? kTitleTop : TitleBottom() + kLineGap;
        label->SetPos((Width() - label->GetWidth()) / 2, y, kLineDepth);
        AddWidget(label);
        titleLines_.push_back(label);
    }
}

void CQuestionWnd::SetText(const char* text) {
    std::vector<std::string> lines = SplitQuestionLines(text);
    if (lines.empty()) return;
    std::vector<CLabel*> made;
    for (const std::string& line : lines) {
        CLabel* label = MakeLine(line, 1, false);
        AddWidget(label);
        made.push_back(label);
    }
    // The block is centred between the title's bottom and the box's bottom
    // edge; the buttons do not count.
    const double top = TitleBottom();
    const double lineHeight = LabelHeight(made.front());
    // The first line's height stands for all. With height 300, top 50 and two lines of 30, y = 50
    // + (250 - 70) / 2 = 140, and the second line follows at 175. Eight such lines would give 35,
    // which the next statement raises to 60.
    double y = top + ((Height() - top) - (lineHeight + kLineGap) * static_cast<double>(made.size())) / 2;
    if (y < top + kTextBelowTitle) y = top + kTextBelowTitle;
    for (CLabel* label : made) {
        label->SetPos((Width() - label->GetWidth()) / 2, y, kLineDepth);
        y = label->GetEndPos().y + kLineGap;
        textLines_.push_back(label);
    }
}

void CQuestionWnd::Activate(OEngine** activeSlot) {
    if (activeSlot && IsOnStack(activeSlot)) {
        OEngine::Activate(activeSlot);  // refused: already open
        return;
    }
    if (shadows_ && activeSlot) {
        SetBackgroundColor(AFramedWnd::Background);
        // One pair of strips, made again from what lies below now.
        RemoveShadowStrips(*this, bottomShadow_, rightShadow_);
        // The slot must be read before the base activation, while it still holds the screen below.
        SShadowStrips strips = AddShadowStrips(*this, *activeSlot);
        bottomShadow_ = strips.bottom;
        rightShadow_ = strips.right;
        SortClips();
    }
    OEngine::Activate(activeSlot);
}

OClip* CQuestionWnd::OnLButtonUp(int x, int y) {
    OClip* control = AMyEngine::OnLButtonUp(x, y);
    if (control) TheSound.Play(SoundClick, false);
    return control;
}

void CQuestionWnd::OnCommand(CLabel* widget) {
    if (!widget) return;
    if (widget == ok_) {
        // Stored before Deactivate, which tells the screen below, where the opener may read it.
        // Touch no member after that call, as the opener may delete the box.
        Result = AnswerOk;
        Deactivate(AnswerOk);
    } else if (widget == cancel_) {
        Result = AnswerCancel;
        Deactivate(AnswerCancel);
    }
}

}  // namespace NMahJong
