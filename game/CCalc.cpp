/*
 * Types an equation one symbol at a time and judges the result. OnChar saves the state for Undo,
 * then adds the symbol to the left side while m_status is 0, or to the right side once "=" has
 * made it 1 and ComputeResult has filled m_str_res. Typing 12+3=15 gives left 12+3 and result 15,
 * and IsSolved turns true at the 5. The store keeps just the current state, while sections carry
 * the undo history as well.
 */
#include "game/CCalc.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/OPropertyFile.h"
#include "game/CExprParser.h"
#include "game/CTokenStream.h"

namespace {

constexpr const char* kStoreKeys[] = {"calc_m_status",    "calc_m_last_entered", "calc_m_str",
                                      "calc_m_str_left", "calc_m_str_right",    "calc_m_str_res"};
// Two numbers and four texts, as WriteState puts them; ReadSection needs it to check the count
// against the tokens left before it sizes the vector.
constexpr int kEntryTokens = 6;  // of one history entry

bool IsOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/' || c == '='; }

bool IsPrefix(const std::string& part, const std::string& whole) {
    return !part.empty() && !whole.empty() && whole.compare(0, part.size(), part) == 0;
}

// A state whose status no symbol can handle is cleared to a fresh left side.
void Sanitise(CCalcState& s) {
    if (s.status == 0 || s.status == 1) return;
    s.status = 0;
    s.last_entered = 1;
    s.str.clear();
    s.str_left.clear();
    s.str_right.clear();
}

void WriteState(CTokenWriter& w, const CCalcState& s) {
    w.WriteInt(s.status).WriteChar(' ');
    w.WriteInt(s.last_entered).WriteChar(' ');
    for (const std::string* t : {&s.str, &s.str_left, &s.str_right, &s.str_res}) WriteTextToken(w, *t);
}

bool ReadState(CTokenReader& r, CCalcState& s) {
    if (!ReadNumberToken(r, s.status) || !ReadNumberToken(r, s.last_entered)) return false;
    for (std::string* t : {&s.str, &s.str_left, &s.str_right, &s.str_res})
        if (!ReadTextToken(r, *t)) return false;
    Sanitise(s);
    return true;
}

}  // namespace

CCalc::CCalc() {
    Reset();
    m_record = true;
}

// Leaves m_str_res and the history alone: Undo can still bring the cleared equation back, and the
// old result cannot count as solved while the right side is empty.
void CCalc::Reset() {
    m_status = 0;
    m_last_entered = 1;
    m_str.clear();
    m_str_left.clear();
    m_str_right.clear();
    m_minus = false;
}

CCalcState CCalc::State() const {
    return {m_status, m_last_entered, m_str, m_str_left, m_str_right, m_str_res};
}

void CCalc::Restore(const CCalcState& s) {
    m_status = s.status;
    m_last_entered = s.last_entered;
    m_str = s.str;
    m_str_left = s.str_left;
    m_str_right = s.str_right;
    m_str_res = s.str_res;
}

void CCalc::OnChar(char symbol) {
    if (m_record) m_history.push_back(State());
    m_record = true;
    const bool op = IsOperator(symbol);
    if (m_status == 0) {
        // m_last_entered is 1 at the start and after an operator, where a minus may follow but
        // another operator clears the equation: 5*-3 is accepted, 5*+ is not.
        if (m_last_entered == 1 && symbol != '-') {
            if (op) {
                Reset();  // an operator cannot start an equation or follow another
                return;
            }
            m_str += symbol;
            m_str_left += symbol;
            m_last_entered = 0;
        } else if (op) {
            m_last_entered = 1;
            m_str += symbol;
            if (symbol == '=') {
                m_status = 1;
                ComputeResult();
            } else {
                m_str_left += symbol;
            }
        } else {
            m_last_entered = 0;
            m_str_left += symbol;
            m_str += symbol;
        }
    } else if (m_status == 1) {
        // One minus is let through for a negative result; a second one, or another operator,
        // clears the equation.
        if (op && !(symbol == '-' && !m_minus)) {
            Reset();
            return;
        }
        if (symbol == '-') m_minus = true;
        m_str += symbol;
        m_str_right += symbol;
        m_last_entered = 0;
        if (!IsPrefix(m_str_right, m_str_res)) {
            // The wrong symbol starts a new equation, under the same undo entry.
            Reset();
            // The outer call has already saved the state, so the nested one must not: after 2+3= a
            // 7 becomes the new left side, and one Undo returns to 2+3=. The nested call runs with
            // m_status 0 and cannot recurse again.
            m_record = false;
            OnChar(symbol);
        }
    }
}

void CCalc::ComputeResult() {
    CExprParser parser;
    parser.Parse(m_str_left);
    const double v = parser.Eval();
    // The range is tested before the cast, which is undefined for a double outside int; the cast
    // drops the fraction, so 3.5 becomes 3 and -3.5 becomes -3.
    int r = 0;
    // Division by zero and values beyond int give 0.
    if (std::isfinite(v) && v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX))
        r = static_cast<int>(v);
    char text[16];
    std::snprintf(text, sizeof text, "%d", r);
    m_str_res = text;
}

// The left side needs a non-digit, so 5=5 does not count as solved.
bool CCalc::IsSolved() const {
    return !m_str_right.empty() && !m_str_res.empty() &&
           m_str_left.find_first_not_of("0123456789") != std::string::npos && m_str_right == m_str_res;
}

void CCalc::PushState() { m_history.push_back(State()); }

void CCalc::Undo() {
    if (m_history.empty()) return;
    Restore(m_history.back());
    m_history.pop_back();
}

void CCalc::SaveToStore(OPropertyFile& store) const {
    store.SetInt(kStoreKeys[0], m_status);
    store.SetInt(kStoreKeys[1], m_last_entered);
    store.SetString(kStoreKeys[2], m_str);
    store.SetString(kStoreKeys[3], m_str_left);
    store.SetString(kStoreKeys[4], m_str_right);
    store.SetString(kStoreKeys[5], m_str_res);
}

void CCalc::LoadFromStore(OPropertyFile& store) {
    m_history.clear();
    // All keys are checked before any is read, as the getters' defaults would hide a missing one.
    for (const char* key : kStoreKeys)
        if (!store.Values().count(key)) {
            Reset();
            m_str_res.clear();
            return;
        }
    CCalcState s;
    s.status = store.GetInt(kStoreKeys[0], 0);
    s.last_entered = store.GetInt(kStoreKeys[1], 0);
    s.str = store.GetStdString(kStoreKeys[2], "");
    s.str_left = store.GetStdString(kStoreKeys[3], "");
    s.str_right = store.GetStdString(kStoreKeys[4], "");
    s.str_res = store.GetStdString(kStoreKeys[5], "");
    Sanitise(s);
    Restore(s);
}

void CCalc::WriteSection(CTokenWriter& writer) const {
    WriteState(writer, State());
    writer.WriteInt(static_cast<int>(m_history.size())).WriteChar(' ');
    for (const CCalcState& s : m_history) WriteState(writer, s);
}

bool CCalc::ReadSection(CTokenReader& reader) {
    CCalcState now;
    int count = 0;
    if (!ReadState(reader, now) || !ReadCountToken(reader, count, INT_MAX, kEntryTokens)) return false;
    std::vector<CCalcState> history(static_cast<std::size_t>(count));
    for (CCalcState& s : history)
        if (!ReadState(reader, s)) return false;
    // Members change only from here on, after every read has succeeded.
    Restore(now);
    m_history = std::move(history);
    return true;
}
