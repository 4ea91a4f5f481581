// The arithmetic game: the classic matching rules on arithmetic tiles (digits
// and + - * / =). Each removed pair types its symbol into an equation that the
// calculator checks; a true equation pays a bonus that grows with its length,
// shown on the bonus bar with a fade. "Löschen" clears the equation, and three
// paid reshuffles per game swap the tiles' places.
#pragma once

#include <string>
#include <vector>

#include "game/CBonusBoardGame.h"
#include "game/CCalc.h"
#include "game/CDie.h"
#include "game/CPaidReshuffleField.h"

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

class CMathGameField : public CPaidReshuffleField {
public:
    CMathGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score);

    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;
    void NewGame() override;
    bool Deal(CDealer& dealer) override;

    std::string GetCompiledWord() const { return m_compil_word; }
    void SetCompiledWord(const std::string& word) { m_compil_word = word; }
    void PushScore(int score) { m_scoreHistory.insert(m_scoreHistory.begin(), score); }

    // The board state (or field), the reshuffles left and the typed symbols.
    // A reader answers false and leaves the board as it was on a damaged text.
    bool ReadState(CTokenReader& reader) override;
    bool ReadFieldState(CTokenReader& reader);

protected:
    // The symbol of the pair of `first` joins the typed symbols.
    void TypeSymbol(const CDie* first) override;
    // The typed symbols as a text token; a paid reshuffle keeps them.
    void WriteSymbols(CTokenWriter& writer) override;

    std::string m_compil_word;

private:
    // The state (whole) or the field, then the tail; all of it or nothing.
    bool ReadWithTail(CTokenReader& reader, bool whole);
};

class CMathGame : public CBonusBoardGame {
public:
    CMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);
    ~CMathGame() override;

    // The bonus board game's update, then the "Löschen" button.
    void Update(int elapsedMs) override;
    // The reshuffle button, and "Löschen" (the equation starts anew).
    void OnCommand(CLabel* widget) override;
    // The last pair back with the equation before it.
    void Undo() override;
    void Show(bool on) override;
    // The board's state, the calculator, the previous equations and the
    // equation.
    void WriteSection(CTokenWriter& writer) override;
    void ReadSection(CTokenReader& reader) override;
    // The board's keys, the calculator's and "m_compil_word".
    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;

    // (L + 1) x L x 50 points for an equation of L symbols.
    static int Bonus(int length);

    // --- for the demonstration and tests ---
    CMathGameField* Board() const { return static_cast<CMathGameField*>(m_board); }
    const std::vector<std::string>& Expressions() const { return m_expressions; }
    const std::string& CompiledWord() const { return m_compil_word; }
    const CCalc& Calc() const { return m_calc; }
    CBubleButton* ClearButton() const { return m_clear_button; }
    CLabel* CompilLabel() const { return m_compil_label; }
    bool BonusFading() const { return m_bonus.IsFading(); }

protected:
    // The game on boards of `makeBoard`; none without one.
    CMathGame(BoardMaker makeBoard, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
              OPropertyFile* store);

    void BoardStarted() override;
    // The typed symbols through the calculator; the equation before them
    // joins the previous equations, which a paid reshuffle drops.
    void FollowBoard() override;
    void DropPrevious() override { m_expressions.clear(); }
    // What the replaying demonstration asks of the game: the head of a
    // demonstration file (the board's field state, the calculator and the
    // equation; false when damaged), and each frame's symbols typed on the
    // board, which pay bonuses as in play but keep no previous equations.
    bool ReadRecordedHead(CMathGameField& board, CTokenReader& reader);
    void WriteRecordedHead(CMathGameField& board, CTokenWriter& writer);
    void FollowRecordedBoard(CMathGameField& board);
    // Feeds the symbols typed on `board` since the last frame to the
    // calculator, paying every equation one of them solves; both strings
    // then hold the calculator's text. False when nothing was typed.
    bool TakeTypedSymbols(CMathGameField& board);
    void PayBonus();
    void ShowEquation();

    std::vector<std::string> m_expressions;
    std::string m_compil_word;
    CLabel* m_compil_label = nullptr;
    CCalc m_calc;
    CBubleButton* m_clear_button = nullptr;
};

}  // namespace NMahJong
