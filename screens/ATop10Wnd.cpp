/*
 * Lists the records of one score group in a fixed number of rows and offers to clear the group or
 * send its best record. The group follows from shownKind_ and the game screen's level, so a change
 * of kind has to be followed by Refresh, which redraws the rows from the game screen's score
 * table. Create must have built the labels before Activate picks the kind and fills them. Without
 * a game screen the rows show placeholders.
 */
#include "screens/ATop10Wnd.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/OClip.h"
#include "engine/OSound.h"
#include "engine/OUtil.h"
#include "game/GameKinds.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"
#include "screens/AConfirmDialogs.h"
#include "screens/BattleField.h"
#include "screens/Installation.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenWidgets.h"

namespace {

// Kinds whose scores are kept have a group on this screen.
bool IsShownKind(int kind) {
    const NMahJong::SGameKind* k = NMahJong::FindKind(kind);
    return k && k->sendIndex >= 0;
}

}  // namespace

ATop10Wnd::ATop10Wnd(OWindow* owner, int x, int y, int w, int h) : AFramedWnd(owner, x, y, w, h) {}

ATop10Wnd::~ATop10Wnd() = default;

const char* ATop10Wnd::KindName(int kind) { return IsShownKind(kind) ? NMahJong::KindTitle(kind) : ""; }

std::string ATop10Wnd::ShownGroup() const {
    return NScores::GroupKey(shownKind_, TheGameScreen ? TheGameScreen->Level : 0);
}

bool ATop10Wnd::Create() {
    using namespace NScreens;
    const int w = Width(), h = Height(), hg = GlyphHeight();
    if (!TheFrameClips.empty()) frame_->CopyFrom(TheFrameClips[0]);
    ok_ = NewButton(this, "Ok");
    clear_ = NewButton(this, "L\xf6schen");
    AddWidget(clear_);
    send_ = NewButton(this, "Versenden");
    AddWidget(send_);

    AFramedWnd::Create();
    SetTitle("Highscore", 0);
    if (const OPoint3* p = SettingsPlace(&CMahJongCfg::m_vt10caption)) PlaceAt(title_, *p);

    caption_ = NewBubbleLabel(this, "Mah Jong");
    if (const OPoint3* p = SettingsPlace(&CMahJongCfg::m_vt10mahjong)) PlaceAt(caption_, *p);
    else caption_->SetPos(CentredX(this, caption_), 70, -10);
    AddWidget(caption_);

    const int bottomRow = static_cast<int>(h - 1.3 * hg - 20);
    if (const OPoint3* p = SettingsPlace(&CMahJongCfg::m_vt10clear)) PlaceAt(clear_, *p);
    else clear_->SetPos(w - clear_->GetWidth() - 60, bottomRow, -40);
    if (const OPoint3* p = SettingsPlace(&CMahJongCfg::m_vt10publish)) PlaceAt(send_, *p);
    else send_->SetPos(60, bottomRow, -40);
    if (const OPoint3* p = SettingsPlace(&CMahJongCfg::m_vt10ok)) {
        PlaceAt(ok_, *p);
    } else {
        // Centres Ok in the gap between the other two buttons, wherever they were placed, so both
        // need their places first. If send_ ends at 200 and clear_ starts at 600, an Ok 80 wide
        // stands at 200 + (600 - 80 - 200) / 2 = 360, with 160 free on each side.
        const int right = static_cast<int>(send_->GetPos().x) + send_->GetWidth();
        const int clearX = static_cast<int>(clear_->GetPos().x);
        ok_->SetPos(right + (clearX - ok_->GetWidth() - right) / 2, h - hg - 15, -40);
    }

    const SBubbleTemplates& b = TheButtonBubble;
    for (int r = 0; r < Rows; ++r) {
        // The row labels are made once with a fixed number of bubble pieces; later only their
        // texts and places change.
        names_[r] = new CLabel(this, TheGlyphFonts[1], 0, nullptr, b.left, b.right, b.piece, NamePieces);
        scores_[r] = new CLabel(this, TheGlyphFonts[1], 0, nullptr, b.left, b.right, b.piece, ScorePieces);
        AddWidget(names_[r]);
        AddWidget(scores_[r]);
    }
    // Laid out with the longest text it may carry: the bubble takes its size.
    kind_ = NewButton(this, "Neu anordnen");
    AddWidget(kind_);
    return true;
}

// ---------------------------------------------------------------- opening ----

void ATop10Wnd::Activate(OEngine** activeSlot) {
    NMahJong::BattleField* game = TheGameScreen;
    // A kind without kept scores falls back to the classic one. The choice must come before
    // AddPlaceholders and Refresh, since both build the group key from it.
    shownKind_ = game && IsShownKind(game->OldKind) ? game->OldKind : NMahJong::KindClassic;
    AddPlaceholders(NScores::ShownPlaceholderDate);
    Refresh();
    PlaceKindButton();
    AFramedWnd::Activate(activeSlot);
    if (game) game->GameOverOpen = false;
    TheSound.Play(SoundScreen, false);
}

void ATop10Wnd::AddPlaceholders(const char* date) {
    if (!TheGameScreen) return;
    const std::string line = NScores::PlaceholderLine(date, ShownGroup());
    for (int i = 0; i < NScores::PlaceholderCount; ++i) TheGameScreen->Scores.AddRecord(line);
}

void ATop10Wnd::PlaceKindButton() {
    const char* name = KindName(shownKind_);
    const int titleBottom = title_ ? NScreens::Bottom(title_) : 0;
    // Laid out again only when the text changed, so that its hover look stays.
    if (std::strcmp(kind_->GetText(), name) != 0) kind_->SetText(name, 0, titleBottom - 5, -10, 0);
    // Worked out after SetText, because centring needs the width of the new text.
    OPoint3 place(NScreens::CentredX(this, kind_), titleBottom - 10, -10);
    if (const OPoint3* p = NScreens::SettingsPlace(&CMahJongCfg::m_vt10gkind))
        place = OPoint3(std::trunc(p->x), std::trunc(p->y), std::trunc(p->z));
    if (kind_->GetPos() != place) kind_->SetPos(place.x, place.y, place.z);
}

void ATop10Wnd::Tick(int elapsedMs) {
    // A click on the button changes only shownKind_ and the rows; the button's own text follows
    // here, once its fade is over.
    if (!kind_->IsFading()) PlaceKindButton();
    AFramedWnd::Tick(elapsedMs);
}

// ------------------------------------------------------------------- rows ----

int ATop10Wnd::RowY(int row) const { return 120 + row * (NScreens::GlyphHeight() + 12); }

void ATop10Wnd::SetRow(int row, const char* name, const char* score) {
    // With a glyph height of 28 the rows lie 40 apart, so row 2 stands at 120 + 2 * 40 = 200.
    const int y = RowY(row);
    names_[row]->SetText(name, 50, y, -10, 0);
    scores_[row]->SetText(score, 0, y, -10, 0);
    // Right alignment needs the width of the text just set: a score 100 wide in a screen of 800
    // starts at 648 and ends 52 before the edge.
    scores_[row]->SetPos(Width() - scores_[row]->GetWidth() - 52, y, -10);
}

void ATop10Wnd::Refresh() {
    // Rows are first put back to placeholders, or those beyond the new group's records would keep
    // the last group's text. Texts that already match are left alone.
    for (int r = 0; r < Rows; ++r) {
        const int y = RowY(r);
        if (std::strcmp(names_[r]->GetText(), NScores::PlaceholderName) != 0)
            names_[r]->SetText(NScores::PlaceholderName, 50, y, -10, 0);
        if (std::strcmp(scores_[r]->GetText(), "0") != 0) {
            scores_[r]->SetText("0", 0, y, -10, 0);
            scores_[r]->SetPos(Width() - scores_[r]->GetWidth() - 52, y, -10);
        }
    }

    bool anyScore = false;
    int row = 0;
    if (TheGameScreen) {
        const std::string group = ShownGroup();
        const CScoreTable::Records& records = TheGameScreen->Scores.GetRecords();
        // The score is the key of a record. The walk runs from the end of the table, so its last
        // matching record takes the first row, and it stops when the rows are full.
        for (auto it = records.rbegin(); it != records.rend() && row < Rows; ++it) {
            if (it->second.group != group) continue;
            const std::string name = it->second.name.substr(0, NScores::MaxShownName);
            // Room enough for a 32-bit int: -2147483648 takes 11 characters and the closing zero.
            char score[16];
            std::snprintf(score, sizeof score, "%d", it->first);
            names_[row]->SetAlternatingOffset(true);
            scores_[row]->SetAlternatingOffset(true);
            SetRow(row, name.c_str(), score);
            // A group with nothing above 0 counts as empty and hides both buttons.
            if (it->first > 0) anyScore = true;
            ++row;
        }
    }
    for (CBubleButton* b : {clear_, send_}) {
        if (anyScore) b->Show();
        else b->Hide();
    }
}

// --------------------------------------------------------------- commands ----

void ATop10Wnd::OnCommand(CLabel* widget) {
    AFramedWnd::OnCommand(widget);
    if (!widget) return;
    if (widget == send_) {
        SendBest();
    } else if (widget == clear_) {
        // Only opens the question; the group is cleared in OnChildClosed when the answer is 0.
        ScreenHost().Open(EScreen::ClearTop10);
    } else if (widget == kind_) {
        shownKind_ = NMahJong::NextScoredKind(shownKind_);
        Refresh();
    }
}

void ATop10Wnd::OnChildClosed(OEngine* child, int result) {
    // The test of child matters while the dialog pointer is null, since two null pointers would
    // compare equal.
    if (child && child == TheClearTop10Dialog && result == 0) ClearGroup();
}

void ATop10Wnd::ClearGroup() {
    if (!TheGameScreen) return;
    // Erases the shown kind at the current level only. SaveOptions runs after the placeholders are
    // in, so it meets the table in its new state.
    TheGameScreen->Scores.EraseGroup(ShownGroup());
    AddPlaceholders(NScores::ClearedPlaceholderDate);
    TheGameScreen->SaveOptions();
    Refresh();
}

void ATop10Wnd::SendBest() {
    NMahJong::BattleField* game = TheGameScreen;
    if (game) {
        // Without a record in the group nothing is sent, but the screen closes all the same.
        if (const auto* best = NScores::BestOfGroup(game->Scores, ShownGroup())) {
            const int id = NScores::SendGameId(shownKind_, game->Level);
            const std::string plain = NScores::SendPlainText(best->first, id, best->second.name);
            // The page's address and the digits only: nothing of the record
            // reaches the address unencoded.
            const std::string address = TheScoreSubmitAddress + EncodeScore(plain);
            OpenDocument(address.c_str());
        }
    }
    Deactivate(0);
}
