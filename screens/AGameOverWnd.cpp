/*
 * Shows the final score and, when it qualifies for the high scores, asks for a name. Activate
 * decides this afresh on each showing and builds or drops the entry controls to match. From then
 * on a non-null nameField_ means that a name is being asked for, and OnOk chooses its path by it.
 * Cancelling leaves without a record.
 */
#include "screens/AGameOverWnd.h"

#include <cstdio>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"
#include "screens/ScoreRules.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr const char* kNamePrompt = "Trag' deinen Namen ein";

}  // namespace

AGameOverWnd::AGameOverWnd(OWindow* owner, int x, int y, int w, int h) : AFramedWnd(owner, x, y, w, h) {}

AGameOverWnd::~AGameOverWnd() = default;

bool AGameOverWnd::Create() {
    if (!TheFrameClips.empty()) frame_->CopyFrom(TheFrameClips[0]);
    SetTitle("Game Over", 0);
    ok_ = NScreens::NewButton(this, "Weiter");
    AFramedWnd::Create();
    pointsCaption_ = NScreens::NewBubbleLabel(this, "Deine Punkte");
    scoreLabel_ = NScreens::NewBubbleLabel(this, "", 8);
    AddWidget(pointsCaption_);
    AddWidget(scoreLabel_);
    SortClips();
    return true;
}

void AGameOverWnd::Activate(OEngine** activeSlot) {
    NMahJong::BattleField* game = TheGameScreen;
    const int h = Height(), hg = NScreens::GlyphHeight();
    TheNewGameNeeded = true;
    // DropNameEntry does not touch the bubble, so one left from an earlier showing is removed
    // here, before AskForName makes another.
    if (nameBubble_) {
        RemoveWidget(nameBubble_, true);
        nameBubble_ = nullptr;
    }

    const int score = game ? game->Score : 0;
    // Without a game the score is 0 and no name is asked for; AskForName relies on this, as it
    // uses the game unchecked.
    const bool qualifies =
        game && NScores::Qualifies(game->Scores, NScores::GroupKey(game->GameKind, game->Level), score,
                                   TheCustomLayoutInUse);
    if (qualifies) {
        ok_->SetPos(NScreens::CentredX(this, ok_), h - hg - 15, -4);
        AskForName();
        pointsCaption_->SetPos(NScreens::CentredX(this, pointsCaption_), 125, -10);
    } else {
        DropNameEntry();
        pointsCaption_->SetPos(NScreens::CentredX(this, pointsCaption_), 190, -10);
        ok_->SetPos(NScreens::CentredX(this, ok_), h - hg - 45, -4);
    }

    char points[16];
    std::snprintf(points, sizeof points, "%d", score);
    // Taken from the caption's position, so the caption has to be placed first in both branches
    // above.
    const int y = NScreens::Bottom(pointsCaption_) + 5;
    scoreLabel_->SetText(points, 0, y, 0, 0);
    scoreLabel_->SetPos(NScreens::CentredX(this, scoreLabel_), y, 0);

    AFramedWnd::Activate(activeSlot);
}

void AGameOverWnd::AskForName() {
    DropNameEntry();
    namePrompt_ = NScreens::NewBubbleLabel(this, kNamePrompt);
    namePrompt_->SetPos(NScreens::CentredX(this, namePrompt_), 340, -10);
    AddWidget(namePrompt_);

    nameField_ = new OClipEdit();
    if (TheButtonClips.size() > 2) nameField_->CopyFrom(TheButtonClips[2]);
    nameField_->SetPos((Width() - nameField_->width) / 2, 410, -2);
    nameField_->font = OFont(NameColor, NameBackground, FONT_BOLD, 13, "Times new roman");
    nameField_->leftMargin = 1;
    nameField_->topMargin = 1;
    nameField_->areaWidth = nameField_->width - 1;
    nameField_->areaHeight = nameField_->height - 1;
    AddControl(nameField_);

    const SBubbleTemplates& b = TheButtonBubble;
    const int pieceWidth = b.piece ? b.piece->width : 0;
    // Whole pieces that fit across the field: a width of 200 with pieces of 16 gives 12. Without a
    // piece clip the count is 0, which also avoids dividing by zero.
    const unsigned pieces = pieceWidth > 0 ? static_cast<unsigned>(nameField_->width / pieceWidth) : 0;
    nameBubble_ = new CLabel(this, TheGlyphFonts[1], 0, nullptr, b.left, b.right, b.piece, pieces);
    // The left cap sits outside the field, so the bubble starts one cap width further left.
    const int capWidth = b.left ? b.left->width : 0;
    nameBubble_->SetText("", static_cast<int>(nameField_->x) - capWidth, static_cast<int>(nameField_->y) - 2,
                         static_cast<int>(nameField_->z) + 10, 0);
    AddWidget(nameBubble_);

    NMahJong::BattleField* game = TheGameScreen;
    if (NScores::IsBlankName(game->PlayerName)) game->PlayerName = NScores::EmptyName;
    // A stored name longer than the field takes is shown cut to its length.
    nameField_->maxLength = NameFieldLength;
    nameField_->SetText(game->PlayerName.substr(0, NameFieldLength));
    nameField_->Render();
    nameField_->SetFocus(true);
}

// The pointers are cleared along with the controls, so calling this twice does no harm.
void AGameOverWnd::DropNameEntry() {
    if (nameField_) {
        RemoveControl(nameField_, true);
        nameField_ = nullptr;
    }
    if (namePrompt_) {
        RemoveWidget(namePrompt_, true);
        namePrompt_ = nullptr;
    }
}

void AGameOverWnd::GameOverDone() {
    TheNewGameNeeded = true;
    if (TheGameScreen) TheGameScreen->GameOverOpen = false;
}

void AGameOverWnd::OnOk() {
    NMahJong::BattleField* game = TheGameScreen;
    if (nameField_ && game) {
        // The text must be read before DropNameEntry at the end removes the field.
        std::string name = NScores::CleanName(nameField_->GetText());
        game->PlayerName = name;
        game->Scores.AddRecord(
            NScores::RecordLineToday(name, NScores::GroupKey(game->GameKind, game->Level), game->Score));
        // On the disk at once: a kill, a hang-up or a lost machine must not
        // take the new high score with it.
        game->SaveOptions();
        Deactivate(0);
        // Opened after this dialog is deactivated. GameOverDone is not called on this path, so
        // GameOverOpen is not cleared here.
        ScreenHost().Open(EScreen::Top10);
    } else {
        Deactivate(0);
        GameOverDone();
    }
    DropNameEntry();
}

// A typed name is discarded: neither PlayerName nor the score table is changed.
void AGameOverWnd::OnCancel() {
    DropNameEntry();
    Deactivate(1);
    GameOverDone();
}
