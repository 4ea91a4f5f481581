// The arithmetic game: the classic matching rules on arithmetic tiles (digits
// and + - * / =). Each removed pair types its symbol into an equation that the
// calculator checks; a true equation pays a bonus that grows with its length,
// shown on the bonus bar with a fade. "Löschen" clears the equation, and three
// paid reshuffles per game swap the tiles' places.
#pragma once

#include <string>
#include <vector>

#include "game/CAGame.h"
#include "game/CBonusBar.h"
#include "game/CCalc.h"
#include "game/CDie.h"
#include "game/CGameField.h"

class CBubleButton;
class CLabel;
class OClip;

namespace NMahJong {

// An arithmetic tile: frame `face` of the current arithmetic tile set.
class CMathDie : public CDie {
public:
    CMathDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker);
};

// The symbol a face types: '0'..'9', '+', '-', '*', '/', '='; 0 for none.
char MathSymbol(int face);

class CMathGameField : public CGameField {
public:
    static constexpr int kReshuffles = 3;

    CMathGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score);

    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;
    void NewGame() override;
    void RemoveSelectedPair() override;
    bool NoMovesLeft() override;
    bool Deal(CDealer& dealer) override;

    // The paid reshuffle: one of the reshuffles left; deselects, swaps the
    // tiles' places and ends the undo history. The typed symbols stay.
    void Reshuffle();
    int GetReshuffles() const { return m_reshuffles; }
    std::string GetCompiledWord() const { return m_compil_word; }
    void SetCompiledWord(const std::string& word) { m_compil_word = word; }
    bool NoMovesLeftIdle();
    void PushScore(int score) { m_scoreHistory.insert(m_scoreHistory.begin(), score); }

    // The board state (or field), the reshuffles left and the typed symbols.
    // A reader answers false and leaves the board as it was on a damaged text.
    void WriteState(CTokenWriter& writer);
    bool ReadState(CTokenReader& reader);
    void WriteFieldState(CTokenWriter& writer);
    bool ReadFieldState(CTokenReader& reader);

protected:
    // Typed symbols appended for the pair of `first`.
    void AppendSymbol(const CDie* first);

    int m_reshuffles = kReshuffles;
    std::string m_compil_word;

private:
    void WriteTail(CTokenWriter& writer);
    // The state (whole) or the field, then the tail; all of it or nothing.
    bool ReadWithTail(CTokenReader& reader, bool whole);
};

class CMathGame : public CAGame {
public:
    CMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);
    ~CMathGame() override;

    void Update(int elapsedMs) override;
    bool OnLeftClick(int x, int y) override;
    bool OnRightClick(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnCommand(CLabel* widget) override;
    void Undo() override;
    void Hint() override;
    void SetTileSet(int index) override;
    void Show(bool on) override;
    void WriteSection(CTokenWriter& writer) override;
    void SaveFile() override;
    void ReadSection(CTokenReader& reader) override;
    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;
    bool IsGameOver() override;
    bool HoldsBoard() override;
    bool IsDealing() override;

    void StartLayout(int index);
    // (L + 1) x L x 50 points for an equation of L symbols.
    static int Bonus(int length);

    // --- for the demonstration and tests ---
    CMathGameField* Board() const { return m_board; }
    const std::vector<std::string>& Layouts() const { return m_layouts; }
    const std::vector<std::string>& Expressions() const { return m_expressions; }
    const std::string& CompiledWord() const { return m_compil_word; }
    const CCalc& Calc() const { return m_calc; }
    CBonusBar& BonusBar() { return m_bonus; }
    CBubleButton* ReshuffleButton() const { return m_reshuffle_button; }
    CBubleButton* ClearButton() const { return m_clear_button; }
    CLabel* CompilLabel() const { return m_compil_label; }
    CLabel* ScoreLabel() const { return m_score_label; }
    CLabel* TilesLabel() const { return m_tiles_label; }
    bool BonusFading() const { return m_bonus_fade; }

protected:
    // The game part without a board: the demonstration makes its own.
    CMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store,
              bool startLayout);

    // Feeds the symbols typed on `board` since the last frame to the
    // calculator, paying every equation one of them solves; both strings
    // then hold the calculator's text. False when nothing was typed.
    bool TakeTypedSymbols(CMathGameField& board);
    void PayBonus();
    void FadeStep();
    void ResetFade();
    void RefreshLabels(const CMathGameField* board);
    void ShowEquation();

    CBonusBar m_bonus;
    CMathGameField* m_board = nullptr;
    std::vector<std::string> m_layouts;
    std::vector<std::string> m_expressions;
    std::string m_layout_path;
    CBubleButton* m_reshuffle_button = nullptr;
    OClip* m_background = nullptr;
    CLabel* m_score_label = nullptr;
    CLabel* m_tiles_label = nullptr;
    std::string m_compil_word;
    CLabel* m_compil_label = nullptr;
    CCalc m_calc;
    bool m_bonus_fade = false;
    bool m_bonus_fade_in = true;
    int m_mdt_alphabonus = 10;
    int m_pdt_alphabonus = 10;
    int m_bonus_alpha = 255;
    CBubleButton* m_clear_button = nullptr;
};

}  // namespace NMahJong
