// The high-score screen: a full-window framed screen titled "Highscore" that
// lists the ten best records of one group (a game kind at the current level).
// A kind button switches between the kinds, "Löschen" clears the shown group
// after a question, and "Versenden" sends the group's best record to the
// score page by opening an address with the record encoded in digits.
#pragma once

#include <string>

#include "game/GameKinds.h"
#include "interface/AFramedWnd.h"
#include "screens/ScoreRules.h"

class ATop10Wnd : public AFramedWnd {
public:
    static constexpr int Rows = NScores::RowCount;
    static constexpr unsigned NamePieces = 30, ScorePieces = 5;

    ATop10Wnd(OWindow* owner, int x, int y, int w, int h);
    ~ATop10Wnd() override;

    // Keeps the kind button's text and place, then the framed dialog's tick.
    void Tick(int elapsedMs) override;
    using AFramedWnd::OnCommand;
    void OnCommand(CLabel* widget) override;
    // The clear question answered with Ok clears the shown group.
    void OnChildClosed(OEngine* child, int result) override;
    // Shows the group of the last played kind.
    void Activate(OEngine** activeSlot) override;
    bool Create() override;
    void OnOk() override { Deactivate(0); }
    void OnCancel() override { Deactivate(1); }

    // Fills the ten rows from the score table, best first.
    void Refresh();
    // Erases the shown group, leaves its placeholders and writes the options.
    void ClearGroup();
    // Opens the score page with the group's best record; then closes with 0.
    void SendBest();
    static std::string EncodeScore(const std::string& plain) { return NScores::EncodeScore(plain); }

    // The text on the kind button, by EGameKind.
    static const char* KindName(int kind);
    // The group key of the shown kind at the game screen's level.
    std::string ShownGroup() const;
    int ShownKind() const { return shownKind_; }

    CBubleButton* ClearButton() const { return clear_; }
    CBubleButton* SendButton() const { return send_; }
    CBubleButton* KindButton() const { return kind_; }
    CLabel* Caption() const { return caption_; }
    CLabel* NameLabel(int row) const { return row >= 0 && row < Rows ? names_[row] : nullptr; }
    CLabel* ScoreLabel(int row) const { return row >= 0 && row < Rows ? scores_[row] : nullptr; }

private:
    void PlaceKindButton();
    void AddPlaceholders(const char* date);
    int RowY(int row) const;
    void SetRow(int row, const char* name, const char* score);

    CBubleButton* clear_ = nullptr;
    CBubleButton* send_ = nullptr;
    CLabel* names_[Rows] = {};
    CLabel* scores_[Rows] = {};
    CLabel* caption_ = nullptr;
    CBubleButton* kind_ = nullptr;
    int shownKind_ = NMahJong::KindClassic;
};
