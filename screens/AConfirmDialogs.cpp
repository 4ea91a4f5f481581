/*
 * Lays out the yes/no dialogs and gives the restart question its effect on the game. Build places
 * buttons, frame, title and question in one pass, and the answer leaves through Deactivate, 0 for
 * yes and 1 for no. The restart answers also set TheNewGameNeeded before deactivating.
 */
#include "screens/AConfirmDialogs.h"

#include <cstring>

#include "engine/OClip.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"

bool AQuestionWnd::Build(const char* title, const char* question, int questionShift) {
    const int w = Width(), h = Height();
    OClip* font = TheGlyphFonts[1];
    const int fontHeight = font ? font->height : 0;
    const SBubbleTemplates& b = TheButtonBubble;

    ok_ = new CBubleButton(this, font, 0, nullptr, b.left, b.right, b.piece, 2, true);
    ok_->SetText("Ok", 30, h - 20 - fontHeight, -10, 0);
    cancel_ = new CBubleButton(this, font, 0, nullptr, b.left, b.right, b.piece, 9, true);
    cancel_->SetText("Abbrechen", 0, h - 20 - fontHeight, -10, 0);
    cancel_->SetPos(w - 30 - cancel_->GetWidth(), h - 20 - fontHeight, -10);

    if (TheFrameClips.size() > 1) frame_->CopyFrom(TheFrameClips[1]);
    AFramedWnd::Create();

    SetTitle(title, 0);
    // Centred in a width 5 pixels short of the window's.
    if (title_) title_->SetPos(((w - 5) - title_->GetWidth()) / 2, 55, -10);

    const SBubbleTemplates& tb = TheTitleBubble;
    question_ = new CLabel(this, TheGlyphFonts[0], 0, nullptr, tb.left, tb.right, tb.piece,
                           static_cast<unsigned>(std::strlen(question)));
    question_->SetText(question, 0, 0, -10, 0);
    // The width is known only once the text is set, so the label is placed at 0 first and centred
    // afterwards.
    question_->SetPos((w - question_->GetWidth()) / 2 + questionShift, 115, -10);
    AddWidget(question_);
    SortClips();
    return true;
}

void ARestartWnd::OnOk() {
    if (TheGameScreen) {
        // A running demonstration is ended before the game is hidden.
        if (TheGameScreen->DemoRunning()) TheGameScreen->StopDemo(true);
        TheGameScreen->ShowGame(false);
    }
    TheNewGameNeeded = true;
    Deactivate(0);
}

void ARestartWnd::OnCancel() {
    TheNewGameNeeded = false;
    Deactivate(1);
}
