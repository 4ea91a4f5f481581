#include "screens/AConfirmDialogs.h"

#include <cstring>

#include "engine/OClip.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "screens/BattleField.h"
#include "screens/OMainWindow.h"

namespace {

// Builds a question dialog: the two buttons, the frame picture, the framed
// dialog's own parts, the title and the question label, whose x is centred
// and then moved by questionShift.
CLabel* BuildQuestion(AFramedWnd* dlg, CBubleButton*& ok, CBubleButton*& cancel, OClip* frame,
                      const char* title, const char* question, int questionShift) {
    const int w = dlg->Width(), h = dlg->Height();
    OClip* font = TheGlyphFonts[1];
    const int fontHeight = font ? font->height : 0;
    const SBubbleTemplates& b = TheButtonBubble;

    ok = new CBubleButton(dlg, font, 0, nullptr, b.left, b.right, b.piece, 2, true);
    ok->SetText("Ok", 30, h - 20 - fontHeight, -10, 0);
    cancel = new CBubleButton(dlg, font, 0, nullptr, b.left, b.right, b.piece, 9, true);
    cancel->SetText("Abbrechen", 0, h - 20 - fontHeight, -10, 0);
    cancel->SetPos(w - 30 - cancel->GetWidth(), h - 20 - fontHeight, -10);

    if (TheFrameClips.size() > 1) frame->CopyFrom(TheFrameClips[1]);
    dlg->AFramedWnd::Create();

    dlg->SetTitle(title, 0);
    if (CLabel* t = dlg->Title()) t->SetPos(((w - 5) - t->GetWidth()) / 2, 55, -10);

    const SBubbleTemplates& tb = TheTitleBubble;
    auto* label = new CLabel(dlg, TheGlyphFonts[0], 0, nullptr, tb.left, tb.right, tb.piece,
                             static_cast<unsigned>(std::strlen(question)));
    label->SetText(question, 0, 0, -10, 0);
    label->SetPos((w - label->GetWidth()) / 2 + questionShift, 115, -10);
    dlg->AddWidget(label);
    dlg->SortClips();
    return label;
}

}  // namespace

bool AExitWnd::Create() {
    question_ = BuildQuestion(this, ok_, cancel_, frame_, "Dieses", "Spiel beenden?", 0);
    return true;
}

bool ARestartWnd::Create() {
    question_ = BuildQuestion(this, ok_, cancel_, frame_, "Neues", "Spiel starten?", -5);
    return true;
}

bool AClearTop10Wnd::Create() {
    question_ = BuildQuestion(this, ok_, cancel_, frame_, "Bist Du", "Sicher?", -5);
    return true;
}

void ARestartWnd::OnOk() {
    if (TheGameScreen) {
        if (TheGameScreen->DemoRunning) TheGameScreen->StopDemo(true);
        TheGameScreen->ShowGame(false);
    }
    TheNewGameNeeded = true;
    Deactivate(0);
}

void ARestartWnd::OnCancel() {
    TheNewGameNeeded = false;
    Deactivate(1);
}
