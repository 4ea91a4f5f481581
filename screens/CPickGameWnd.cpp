#include "screens/CPickGameWnd.h"

#include <cmath>
#include <filesystem>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "game/GameKinds.h"
#include "game/SLayout.h"
#include "interface/AMyEngine.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "screens/AConfirmDialogs.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenWidgets.h"

namespace {

constexpr int kBoxPicture = 7;  // clp/but7.clp
constexpr int kNameLabelPieces = 8;
// Deal steps before a preview gives up waiting for its board.
constexpr int kMaxDealSteps = 10000;

// Ties one check box to its game class, its game kind, its label and the settings member that
// holds the box's position.
struct SPickKind {
    int playing;  // EPlayingGame
    int kind;     // EGameKind
    const char* label;
    OPoint3 CMahJongCfg::*key;
};

// The row number is the box number used in boxes_ and labels_, and BoxClassic and BoxShuffle index
// the same order, so rows can't be moved without changing those constants.
const SPickKind kPickKinds[CPickGameWnd::BoxCount] = {
    {NMahJong::PlayingClassic, NMahJong::KindClassic, "Klassisches MahJong", &CMahJongCfg::m_vpsimple},
    {NMahJong::PlayingWord, NMahJong::KindWord, "Wort-MahJong", &CMahJongCfg::m_vpword},
    {NMahJong::PlayingMath, NMahJong::KindMath, "Rechen-MahJong", &CMahJongCfg::m_vpmath},
    {NMahJong::PlayingShuffle, NMahJong::KindShuffle, "Shuffle-MahJong", &CMahJongCfg::m_vpreshuffle},
};

OPoint3 Key(OPoint3 CMahJongCfg::*key) { return TheScreenCfg ? TheScreenCfg->*key : OPoint3(0, 0, 0); }

// "Standard" is only a starting text; ShowLayoutName replaces it on both labels.
CLabel* NameLabel(OEngine* owner) {
    const SBubbleTemplates& tb = TheTitleBubble;
    auto* l = new CLabel(owner, TheGlyphFonts[0], 0, nullptr, tb.left, tb.right, tb.piece, kNameLabelPieces);
    l->SetText("Standard", 0, 0, -10, 0);
    return l;
}

}  // namespace

// The range check matters because GetSelectedKind returns -1 when no box is checked; that gives 0
// instead of a read outside the table.
int CPickGameWnd::PlayingOf(int box) { return box >= 0 && box < BoxCount ? kPickKinds[box].playing : 0; }
int CPickGameWnd::KindOf(int box) { return box >= 0 && box < BoxCount ? kPickKinds[box].kind : 0; }

// A kind without a row falls back to the classic box, so Activate has a box to check whatever kind
// is running.
int CPickGameWnd::BoxOf(int kind) {
    for (int i = 0; i < BoxCount; ++i)
        if (kPickKinds[i].kind == kind) return i;
    return BoxClassic;
}

CPickGameWnd::CPickGameWnd(OWindow* owner, int x, int y, int w, int h) : AFramedWnd(owner, x, y, w, h) {
    SetRedrawMode(RedrawDirtyRects);
    const OClip* picture =
        static_cast<int>(TheButtonClips.size()) > kBoxPicture ? TheButtonClips[kBoxPicture] : nullptr;
    for (int i = 0; i < BoxCount; ++i) {
        auto* box = new OClipCheckBox();
        box->CopyFrom(picture);
        const OPoint3 p = Key(kPickKinds[i].key);
        box->SetPos(p.x, p.y, p.z);
        box->Uncheck();
        AddControl(box);
        boxes_.push_back(box);
    }
    for (int i = 0; i < BoxCount; ++i) {
        labels_[i] = NScreens::NewButton(this, kPickKinds[i].label);
        const OClipCheckBox* box = boxes_[i];
        labels_[i]->SetPos(static_cast<int>(box->x) + box->width + 5, static_cast<int>(box->y), -10);
        AddWidget(labels_[i]);
    }

    // The next button stands right of the preview, so it shows the arrow that
    // points right (the layout chooser's forward arrow); the previous one the other.
    next_ = new OClipButton();
    next_->Load("clp/bs/p.clp");
    const OPoint3 n = Key(&CMahJongCfg::m_vpnext);
    next_->SetPos(n.x, n.y, n.z);
    next_->SetFrame(0, 0);
    previous_ = new OClipButton();
    previous_->Load("clp/bs/n.clp");
    const OPoint3 p = Key(&CMahJongCfg::m_vpprev);
    previous_->SetPos(w - previous_->width - n.x, p.y, p.z);
    previous_->SetFrame(0, 0);
    AddControl(next_);
    AddControl(previous_);

    scene_ = new AMyEngine(owner, 0, 0, 800, 600);
    scene_->SetBlit(false);
    scene_->SetRedrawMode(RedrawDirtyRects);
    scene_->SetBackgroundColor(PreviewBackground);

    layoutCaption_ = NScreens::NewBubbleLabel(this, "Steingrafik");
    if (const OPoint3* c = NScreens::SettingsPlace(&CMahJongCfg::m_vptilelayot))
        NScreens::PlaceAt(layoutCaption_, *c);
    else
        layoutCaption_->SetPos(NScreens::CentredX(this, layoutCaption_),
                               static_cast<int>(boxes_[BoxShuffle]->y) + boxes_[BoxShuffle]->height + 10, -10);
    AddWidget(layoutCaption_);

    background_ = new OClip();
    LoadSharedPicture(background_, "clp/sk2.clp");
    background_->SetPos(0, 0, 0);
    AddClip(background_);

    folderLabel_ = NameLabel(this);
    numberLabel_ = NameLabel(this);
    AddWidget(folderLabel_);
    AddWidget(numberLabel_);
}

CPickGameWnd::~CPickGameWnd() {
    DropPreview();
    delete scene_;
}

bool CPickGameWnd::Create() {
    const int w = Width(), h = Height(), hg = NScreens::GlyphHeight();
    ok_ = NScreens::NewButton(this, "Ok", 2);
    ok_->SetPos(210, h - 20 - hg, -10);
    cancel_ = NScreens::NewButton(this, "Abbrechen");
    cancel_->SetPos(w - 210 - cancel_->GetWidth(), h - 20 - hg, -10);
    AFramedWnd::Create();
    // The umlaut is the single byte E4. The literal needs no split here, because the h after the
    // escape is no hex digit.
    SetTitle("Spiel w\xe4hlen", 0);
    SortClips();
    return true;
}

// ------------------------------------------------------------------ kinds ----

void CPickGameWnd::SelectKind(int index) {
    // Makes the boxes act as a radio group. An index out of range leaves them all unchecked, and
    // GetSelectedKind then returns -1.
    for (OClipCheckBox* b : boxes_) b->Uncheck();
    if (index >= 0 && index < BoxCount) boxes_[index]->Check();
}

int CPickGameWnd::GetSelectedKind() const {
    for (int i = 0; i < BoxCount; ++i)
        if (boxes_[i]->IsChecked()) return i;
    return -1;
}

// ---------------------------------------------------------------- layouts ----

void CPickGameWnd::ScanLayouts() {
    layouts_ = ListLayoutFiles(TheScreenCfg ? TheScreenCfg->m_work_dir : std::string());
}

void CPickGameWnd::StepLayout(int by) {
    const int n = static_cast<int>(layouts_.size());
    if (n == 0) return;
    // Wraps at both ends. The added n is needed because % keeps the sign in C++: with 5 layouts,
    // stepping -1 from 0 gives -1, then 4.
    selected_ = ((selected_ + by) % n + n) % n;
    // The kind is unchanged here, so passing true would skip the drawing and leave the old
    // layout's picture.
    RenderPreview(false);
}

// ---------------------------------------------------------------- preview ----

void CPickGameWnd::DropPreview() {
    // A clip on the screen's list has to leave it through RemoveClip; one not yet added is deleted
    // directly. Clearing the pointer lets the next render and the destructor call this again.
    if (!preview_) return;
    if (HasClip(preview_))
        RemoveClip(preview_, true);
    else
        delete preview_;
    preview_ = nullptr;
}

// With true, the call returns early if the kind was already previewed; a changed layout alone is
// not noticed, so layout changes pass false. Past that check the old picture goes even if no new
// one can be made.
void CPickGameWnd::RenderPreview(bool onlyWhenKindChanged) {
    const int kind = GetSelectedKind();
    if (onlyWhenKindChanged && kind == previewedKind_) return;
    previewedKind_ = kind;
    DropPreview();
    const NMahJong::SGameKind* row = NMahJong::FindPlaying(PlayingOf(kind));
    const bool haveLayout = selected_ >= 0 && selected_ < static_cast<int>(layouts_.size());
    if (TheScreenCfg && row && row->makePreview && haveLayout) {
        // The settings object is shared with the game screen, so shadows are off just for this
        // drawing and on again below.
        TheScreenCfg->m_shadow_on = false;
        // The scene's back buffer (1.4 MB) exists only while a preview is drawn.
        scene_->Activate(nullptr);
        int score = 0;
        NMahJong::CGameField* board = row->makePreview(TheScreenCfg, scene_, layouts_[selected_], &score);
        board->StartNewGame();
        board->Show(true);
        // Update runs with 0 ms, so the deal advances by calls, not by elapsed time, and finishes
        // within this one call.
        for (int i = 0; i < kMaxDealSteps && board->IsDealing(); ++i) board->Update(0);
        ++previewsDealt_;
        scene_->SortClips();
        scene_->FullRedraw(0);

        OBitmap* picture = nullptr;
        const int pw = TheScreenCfg->m_pprevwidth, ph = TheScreenCfg->m_pprevheight;
        // The scaled copy must be taken before the scene is deactivated, since the back buffer
        // doesn't outlive that.
        if (scene_->BackBuffer()) picture = ScaleBitmap(scene_->BackBuffer(), pw, ph);
        delete board;
        scene_->RemoveAll(true);
        scene_->Deactivate(0);
        TheScreenCfg->m_shadow_on = true;

        // A preview size of 0 gives no picture: no preview clip then.
        if (picture) {
            // The outermost pixels are painted in the key colour and so become transparent: a 300
            // x 200 picture shows 298 x 198.
            picture->SetColorKey(PreviewKey);
            for (int x = 0; x < picture->Width(); ++x) {
                picture->SetPixel(x, 0, PreviewKey);
                picture->SetPixel(x, picture->Height() - 1, PreviewKey);
            }
            for (int y = 0; y < picture->Height(); ++y) {
                picture->SetPixel(0, y, PreviewKey);
                picture->SetPixel(picture->Width() - 1, y, PreviewKey);
            }
            preview_ = new OClip();
            preview_->AddFrame(picture);
            if (const OPoint3* at = NScreens::SettingsPlace(&CMahJongCfg::m_vppreview))
                preview_->SetPos(std::trunc(at->x), std::trunc(at->y), std::trunc(at->z));
            else
                preview_->SetPos((Width() - preview_->width) / 2 + 20,
                                 static_cast<int>(boxes_[BoxShuffle]->y) + boxes_[BoxClassic]->height + 20, -10);
            AddClip(preview_);
        }
    }
    ShowLayoutName();
    SortClips();
}

void CPickGameWnd::ShowLayoutName() {
    const bool haveLayout = selected_ >= 0 && selected_ < static_cast<int>(layouts_.size());
    const std::string path = haveLayout ? layouts_[selected_] : std::string();
    const bool own = IsOwnLayoutName(path);
    const std::string number = haveLayout ? std::filesystem::path(path).stem().string() : std::string();
    const int y = title_ ? static_cast<int>(title_->GetPos().y) : 15;
    folderLabel_->SetText(own ? "Eigene" : "Standard", 10, y, -10, 0);
    numberLabel_->SetText(number.c_str(), 0, y, -20, 0);
    // The text is set first because the width depends on it; the label is then placed 10 pixels
    // from the right edge. In an 800 wide window a 90 wide label starts at 700.
    numberLabel_->SetPos(Width() - numberLabel_->GetWidth() - 10, y, -20);
}

// ------------------------------------------------------------------ input ----

bool CPickGameWnd::InPreview(int x, int y, int widthCut) const {
    // Takes coordinates relative to this window, with both edges included. widthCut narrows the
    // area on the right: from x 250 with width 300 and a cut of 10, clicks count up to 540.
    if (!TheScreenCfg) return false;
    const OPoint3& at = TheScreenCfg->m_vppreview;
    return at.x <= x && x <= at.x + TheScreenCfg->m_pprevwidth - widthCut && at.y <= y &&
           y <= at.y + TheScreenCfg->m_pprevheight;
}

OClip* CPickGameWnd::OnLButtonUp(int x, int y) {
    OClip* released = AFramedWnd::OnLButtonUp(x, y);
    for (int i = 0; i < BoxCount; ++i)
        if (released == boxes_[i]) {
            // Selecting again keeps the clicked box checked, whatever the click itself did to its
            // mark.
            SelectKind(i);
            RenderPreview(true);
            return released;
        }
    // Only a release that hit no control counts as a click on the picture; left steps forward,
    // right steps back.
    if (!released && InPreview(x - X(), y - Y(), 10)) StepLayout(1);
    return released;
}

bool CPickGameWnd::OnRButtonUp(int x, int y) {
    if (InPreview(x - X(), y - Y(), 0)) StepLayout(-1);
    return true;
}

void CPickGameWnd::OnCommand(CLabel* widget) {
    AFramedWnd::OnCommand(widget);
    for (int i = 0; i < BoxCount; ++i)
        if (widget && widget == labels_[i]) {
            SelectKind(i);
            RenderPreview(true);
        }
}

void CPickGameWnd::OnCommand(OClip* control) {
    // Check boxes are handled in OnLButtonUp, so other controls are ignored here.
    if (control == next_)
        StepLayout(1);
    else if (control == previous_)
        StepLayout(-1);
}

// ---------------------------------------------------------------- opening ----

void CPickGameWnd::Activate(OEngine** activeSlot) {
    NMahJong::BattleField* game = TheGameScreen;
    const int kind = game ? game->GameKind : NMahJong::KindClassic;
    SelectKind(BoxOf(kind));
    // No box has number -1 and one was just checked, so the render below can't be skipped, even if
    // the same kind was previewed at the last opening.
    previewedKind_ = -1;
    ScanLayouts();
    selected_ = 0;
    // The running game's layout wins over the stored path. If neither is in the list, the first
    // layout stays selected.
    const std::string& current = ::CurrentLayoutPath.empty() && game ? game->LayoutPath
                                                                              : ::CurrentLayoutPath;
    for (int i = 0; i < static_cast<int>(layouts_.size()); ++i)
        if (layouts_[i] == current) selected_ = i;
    RenderPreview(true);
    layoutAtOpening_ = selected_;
    // The offset makes the value differ from a plain box number, so Ok asks for a restart even if
    // nothing was changed while the editor ran. The remainder by EditorOffset gives the box back,
    // which requires the offset to exceed the highest box number.
    kindAtOpening_ = GetSelectedKind() + (NMahJong::IsEditorKind(kind) ? EditorOffset : 0);
    AFramedWnd::Activate(activeSlot);
}

// ---------------------------------------------------------------- closing ----

void CPickGameWnd::OnOk() {
    // Without a layout there is nothing to start a game on.
    if (layouts_.empty() || (kindAtOpening_ == previewedKind_ && layoutAtOpening_ == selected_)) {
        Deactivate(0);
        return;
    }
    ScreenHost().Open(EScreen::Restart);
}

void CPickGameWnd::OnCancel() { Deactivate(1); }

void CPickGameWnd::OnChildClosed(OEngine* child, int result) {
    // Without the null test, a null child would match a restart dialog that doesn't exist.
    if (!child || child != static_cast<OEngine*>(TheRestartDialog)) return;
    NMahJong::BattleField* game = TheGameScreen;
    if (result != 0) {
        // Refused: the selection of the opening comes back and this screen stays open.
        selected_ = layoutAtOpening_;
        SelectKind(kindAtOpening_ % EditorOffset);
        RenderPreview(false);
        return;
    }
    if (game) {
        // Must come before the assignments: stopping a demonstration makes a game again and sets
        // the class, kind and last game, which would overwrite the choice.
        if (game->DemoRunning()) game->StopDemo(true);
        // Saves the old class before m_playing_game is replaced.
        game->m_last_game = game->m_playing_game;
        game->ShowGame(false);
        game->m_playing_game = PlayingOf(previewedKind_);
        game->GameKind = KindOf(previewedKind_);
        if (selected_ >= 0 && selected_ < static_cast<int>(layouts_.size())) game->LayoutPath = layouts_[selected_];
        game->ShowKindLabel();
        TheCustomLayoutInUse = IsOwnLayoutName(game->LayoutPath);
    }
    // No game is made here. BattleField::NewGame later builds it from the m_playing_game and
    // LayoutPath set above.
    TheNewGameNeeded = true;
    Deactivate(0);
}
