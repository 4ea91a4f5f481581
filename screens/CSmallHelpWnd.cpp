#include "screens/CSmallHelpWnd.h"

#include <cstring>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "game/GameKinds.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "screens/AConfirmDialogs.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenWidgets.h"

namespace {

// Out of sight beyond the 800-pixel window.
constexpr int kAway = 950;
constexpr int kHidePicture = 3;  // clp/but3.clp
constexpr int kQuadrantPicture = 3;  // the fourth dialog frame, clp/jp3.clp

struct SQuadrant {
    int kind;     // EGameKind
    int playing;  // EPlayingGame
    const char* title;
    int titleX, titleY;
    int hoverX, hoverY;  // a point inside the title
};

// Indexed by the result of QuadrantAt, so the rows must keep the order of the Quad enum; two
// swapped rows would propose the wrong kind for a click.
const SQuadrant kQuadrants[CSmallHelpWnd::QuadCount] = {
    {NMahJong::KindClassic, NMahJong::PlayingClassic, "Klassisches MahJong", 75, 12, 77, 15},
    {NMahJong::KindWord, NMahJong::PlayingWord, "Wort-MahJong", 480, 0, 482, 2},
    {NMahJong::KindMath, NMahJong::PlayingMath, "Rechen-MahJong", 95, 305, 97, 307},
    {NMahJong::KindShuffle, NMahJong::PlayingShuffle, "Shuffle-MahJong", 480, 310, 482, 312},
};

}  // namespace

CSmallHelpWnd::CSmallHelpWnd(OWindow* owner, int x, int y, int w, int h) : AFramedWnd(owner, x, y, w, h) {}

CSmallHelpWnd::~CSmallHelpWnd() = default;

int CSmallHelpWnd::QuadrantAt(int x, int y) {
    // The outer edges count as no quadrant, like the dividing lines: (400, 100) and (0, 100) give
    // -1, (401, 100) gives QuadWord and (401, 301) gives QuadShuffle.
    if (x <= 0 || x == MidX || x >= 2 * MidX || y <= 0 || y == MidY || y >= BottomY) return -1;
    const bool right = x > MidX, lower = y > MidY;
    return lower ? (right ? QuadShuffle : QuadMath) : (right ? QuadWord : QuadClassic);
}

bool CSmallHelpWnd::Create() {
    const int h = Height(), hg = NScreens::GlyphHeight();
    ok_ = NScreens::NewButton(this, "Ok");
    ok_->SetPos(kAway, h - 20 - hg + 5, -10);
    cancel_ = NScreens::NewButton(this, "Abbrechen");
    cancel_->SetPos(kAway, h - 20 - hg, -10);

    for (int i = 0; i < QuadCount; ++i) {
        const SQuadrant& q = kQuadrants[i];
        titles_[i] = NScreens::NewButton(this, q.title);
        titles_[i]->SetPos(q.titleX, q.titleY, -10);
        AddWidget(titles_[i]);
    }
    // With fewer than four frame clips loaded the index would run past the list, so the frame then
    // keeps the picture it has.
    if (static_cast<int>(TheFrameClips.size()) > kQuadrantPicture) frame_->CopyFrom(TheFrameClips[kQuadrantPicture]);
    AFramedWnd::Create();
    SetTitle("Beenden", 0);
    if (title_) title_->SetPos(kAway, 55, -10);

    const SBubbleTemplates& tb = TheTitleBubble;
    const char* caption = "Dieses Spiel?";
    caption_ = new CLabel(this, TheGlyphFonts[0], 0, nullptr, tb.left, tb.right, tb.piece,
                          static_cast<unsigned>(std::strlen(caption)));
    caption_->SetText(caption, kAway, 115, -10, 0);
    AddWidget(caption_);

    hideBox_ = new OClipCheckBox();
    if (static_cast<int>(TheButtonClips.size()) > kHidePicture) hideBox_->CopyFrom(TheButtonClips[kHidePicture]);
    hideBox_->SetPos(70, 555, -10);
    hideBox_->Uncheck();
    AddControl(hideBox_);
    // The escape is the Latin-1 byte of the umlaut; it ends before the "r" because that is no hex
    // digit.
    hideLabel_ = NScreens::NewButton(this, "Diese Erkl\xe4rung nicht mehr anzeigen");
    // Placed from the box's width, so the box must have its picture by now.
    hideLabel_->SetPos(70 + hideBox_->width + 5, 555 + 10, -10);
    AddWidget(hideLabel_);
    SortClips();
    return true;
}

void CSmallHelpWnd::TakeHideBox() {
    // The option is the opposite of the box: checked means the chooser stays away.
    if (TheGameScreen) TheGameScreen->MiniHelp = !hideBox_->IsChecked();
}

OClip* CSmallHelpWnd::OnLButtonUp(int x, int y) {
    NMahJong::BattleField* game = TheGameScreen;
    // Saved before the pair is overwritten below; OnChildClosed has no other source for the old
    // values.
    if (game) {
        kindBefore_ = game->GameKind;
        classBefore_ = game->m_playing_game;
    }
    TakeHideBox();
    // The hide box starts at y 555, below BottomY (550), so a click on it proposes no kind.
    const int q = QuadrantAt(x - X(), y - Y());
    if (q >= 0 && game) {
        chosenKind_ = kQuadrants[q].kind;
        game->GameKind = kQuadrants[q].kind;
        game->m_playing_game = kQuadrants[q].playing;
        ScreenHost().Open(EScreen::Restart);
    }
    return AFramedWnd::OnLButtonUp(x, y);
}

OClip* CSmallHelpWnd::OnMouseMove(int x, int y) {
    OClip* hit = AFramedWnd::OnMouseMove(x, y);
    const int q = QuadrantAt(x - X(), y - Y());
    // The title gets a fixed point inside itself, so it reacts wherever in its quadrant the mouse
    // is. This comes after the base class has handled the real position.
    if (q >= 0) titles_[q]->OnMouseMove(kQuadrants[q].hoverX, kQuadrants[q].hoverY, true);
    return hit;
}

void CSmallHelpWnd::OnCommand(CLabel* widget) {
    AFramedWnd::OnCommand(widget);
    if (widget && widget == hideLabel_) hideBox_->IsChecked() ? hideBox_->Uncheck() : hideBox_->Check();
}

void CSmallHelpWnd::OnChildClosed(OEngine* child, int result) {
    // A null child is turned away first, as it would equal a restart dialog that does not exist.
    if (!child || child != static_cast<OEngine*>(TheRestartDialog)) return;
    NMahJong::BattleField* game = TheGameScreen;
    // Result 1 means the question was refused.
    if (result == 1) {
        if (game) {
            game->GameKind = kindBefore_;
            game->m_playing_game = classBefore_;
            game->ShowGame(false);
            game->ShowGame(true);
        }
        TheNewGameNeeded = false;
        Deactivate(1);
        return;
    }
    // The question has requested the new game; the game screen deals it at once.
    TheNewGameNeeded = true;
    if (game) game->NewGameArmed = true;
    Deactivate(0);
}

void CSmallHelpWnd::ShowHiddenGame() {
    NMahJong::BattleField* game = TheGameScreen;
    if (game && !TheNewGameNeeded && game->GameHidden()) game->ShowGame(true);
}

void CSmallHelpWnd::OnOk() {
    TakeHideBox();
    ShowHiddenGame();
    Deactivate(0);
}

void CSmallHelpWnd::OnCancel() {
    ShowHiddenGame();
    Deactivate(1);
}
