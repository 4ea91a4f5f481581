// The equation machine of the arithmetic game: removed pairs type one symbol
// each (a digit or + - * / =). It collects the left side, computes it with the
// expression evaluator when "=" arrives, then checks the typed result symbol
// by symbol. A symbol that cannot continue clears it; a wrong result symbol
// starts a new equation. It draws nothing; the game shows GetText.
#pragma once

#include <string>
#include <vector>

class CTokenReader;
class CTokenWriter;
class OPropertyFile;

// One undo entry: the calculator's values apart from its minus flag.
struct CCalcState {
    int status = 0;
    int last_entered = 1;
    std::string str;
    std::string str_left;
    std::string str_right;
    std::string str_res;
};

class CCalc {
public:
    CCalc();

    void Reset();
    void OnChar(char symbol);
    bool IsSolved() const;
    std::string GetText() const { return m_str; }
    void PushState();
    void Undo();

    // The "calc_m_..." keys. A store that lacks any of them, or holds a status
    // other than 0 or 1, gives a fresh calculator. The history is not stored.
    void SaveToStore(OPropertyFile& store) const;
    void LoadFromStore(OPropertyFile& store);

    // The calculator's tokens in a game section or demonstration file; empty
    // strings are written as "a". ReadSection reads all of it or nothing: a
    // cut or damaged section, or a history count larger than the tokens left,
    // leaves the calculator as it was and answers false.
    void WriteSection(CTokenWriter& writer) const;
    bool ReadSection(CTokenReader& reader);

    int Status() const { return m_status; }
    int LastEntered() const { return m_last_entered; }
    const std::string& Left() const { return m_str_left; }
    const std::string& Right() const { return m_str_right; }
    const std::string& Result() const { return m_str_res; }
    const std::vector<CCalcState>& History() const { return m_history; }

private:
    CCalcState State() const;
    void Restore(const CCalcState& s);
    void ComputeResult();

    bool m_minus = false;
    int m_status = 0;
    int m_last_entered = 1;
    std::string m_str;
    std::string m_str_left;
    std::string m_str_right;
    std::string m_str_res;
    bool m_record = true;
    std::vector<CCalcState> m_history;
};
