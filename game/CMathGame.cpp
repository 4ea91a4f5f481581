#include "game/CMathGame.h"

#include <climits>
#include <cmath>

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OPropertyFile.h"
#include "engine/OSound.h"
#include "game/CDealer.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"
#include "game/GameWidgets.h"
#include "game/SFieldSection.h"
#include "game/SLayout.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SoundIds.h"

namespace NMahJong {

namespace {

constexpr const char* kClearText = "L\xF6schen";  // Windows-1252
constexpr unsigned kClearPieces = 7;
constexpr unsigned kCompilPieces = 20;

const OClip* MathTileSet(const CMahJongCfg* cfg) {
    // The sign is tested before the index is compared with the size. With no tile sets loaded,
    // index 0 is already out of range and the result is null.
    if (!cfg || cfg->m_mathskin < 0 || cfg->m_mathskin >= static_cast<int>(cfg->m_math_skins.size()))
        return nullptr;
    return cfg->m_math_skins[cfg->m_mathskin];
}

// Cuts towards zero: 10.9 gives 10 and -1.5 gives -1.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

void SetText(CLabel* label, const std::string& text, const OPoint3& at) {
    if (label) label->SetText(text.c_str(), Trunc(at.x), Trunc(at.y), Trunc(at.z), 0);
}

}  // namespace

// Faces 0 to 9 are the digits, then 10 is '+', 11 '-', 12 '*', 13 '/' and 14 '='. Any other face
// gives 0, which AppendSymbol takes as no symbol.
char MathSymbol(int face) {
    static const char kSymbols[] = "0123456789+-*/=";
    return face >= 0 && face < 15 ? kSymbols[face] : 0;
}

CMathDie::CMathDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker)
    : CDie(x, y, layer, scene, hoverMarker) {
    MakeLooks(face, MathTileSet(Cfg()));
}

// --- the board ---

CMathGameField::CMathGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath,
                               int* score)
    : CPaidReshuffleField(*FindPlaying(PlayingMath), cfg, scene, layoutPath, score) {
    // The board's own marker, made anew from the settings' marker clip.
    if (m_scene && m_scene->HasClip(m_hoverMarker)) m_scene->RemoveClip(m_hoverMarker, true);
    else delete m_hoverMarker;
    m_hoverMarker = new OClip(cfg ? &cfg->m_mark_clip : nullptr);
    m_hoverMarker->visible = false;
    m_factor = 0;  // every pair scores 2 x m_score_per_jong
    if (m_scene) m_scene->AddClip(m_hoverMarker);
}

bool CMathGameField::Deal(CDealer& dealer) { return dealer.DealArithmetic(m_layoutCount, m_board); }

// When the layout does not read as Dealt, no tiles are dealt, and the steps below work on whatever
// m_board holds.
void CMathGameField::NewGame() {
    OClip local;
    const OClip* pictures = LayerPictures(local);
    // One deal, whatever it filled: the equations decide the tile count.
    if (ReadLayout(m_layoutPath, pictures) == Dealt) DealTiles();
    if (m_scene) m_scene->SortClips();
    SortByDepth();
    for (CDie* d : m_board) Prepare(d);
}

void CMathGameField::TypeSymbol(const CDie* first) {
    if (char c = first ? MathSymbol(first->GetFace()) : 0) m_compil_word += c;
}

void CMathGameField::SaveToStore(OPropertyFile& store) {
    CPaidReshuffleField::SaveToStore(store);
    store.SetString(MemberKey("compil_word"), m_compil_word);
}

void CMathGameField::LoadFromStore(OPropertyFile& store) {
    m_compil_word = store.GetStdString(MemberKey("compil_word"), "");
    CPaidReshuffleField::LoadFromStore(store);
}

void CMathGameField::WriteSymbols(CTokenWriter& writer) { WriteTextToken(writer, m_compil_word); }

bool CMathGameField::ReadWithTail(CTokenReader& reader, bool whole) {
    // The whole text is checked before the board is touched.
    const int start = reader.Position();
    OClip local;
    const SSectionLimits limits = Limits(LayerPictures(local));
    SStateSection state;
    SFieldSection field;
    if (!(whole ? state.Read(reader, limits) : field.Read(reader, limits))) return false;
    int reshuffles = 0;
    std::string word;
    if (!ReadNumberToken(reader, reshuffles) || !ReadTextToken(reader, word)) return false;
    const int end = reader.Position();
    reader.Seek(start);
    if (!(whole ? CGameField::ReadState(reader) : ReadFieldSection(reader))) return false;
    reader.Seek(end);
    m_reshuffles = KeptReshuffles(reshuffles);
    m_compil_word = word;
    m_gameOver = NoMovesLeft();
    return true;
}

bool CMathGameField::ReadState(CTokenReader& reader) { return ReadWithTail(reader, true); }

bool CMathGameField::ReadFieldState(CTokenReader& reader) { return ReadWithTail(reader, false); }

// --- the game ---

CMathGame::CMathGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : CMathGame(MakeBoardOf<CMathGameField>, layoutPath, cfg, scene, store) {}

CMathGame::CMathGame(BoardMaker makeBoard, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                     OPropertyFile* store)
    : CBonusBoardGame(*FindPlaying(PlayingMath), std::move(makeBoard), layoutPath, cfg, scene, store,
                      &CMahJongCfg::m_vbonus_math, &CMahJongCfg::m_vmathgamereshuffles) {
    const OPoint3 reshuffleAt = cfg ? cfg->m_vmathgamereshuffles : OPoint3();
    m_reshuffle_button->SetPos(Trunc(reshuffleAt.x), Trunc(reshuffleAt.y), Trunc(reshuffleAt.z));

    m_compil_label = MakeLabel(kCompilPieces);
    ShowEquation();

    const OPoint3 clearAt = cfg ? cfg->m_vclear : OPoint3();
    m_clear_button = MakeGameButton(cfg, scene, kClearPieces);
    SetText(m_clear_button, kClearText, clearAt);
    m_clear_button->SetPos(Trunc(clearAt.x), Trunc(clearAt.y), Trunc(clearAt.z));

    if (m_scene) m_scene->SortClips();
    StartListedLayout();
}

CMathGame::~CMathGame() {
    DropLabel(m_compil_label);
    CLabel* button = m_clear_button;
    DropLabel(button);
    m_clear_button = nullptr;
}

void CMathGame::BoardStarted() {
    m_bonus.StopFade();
    m_calc.Reset();
    RefreshLabels();
    m_compil_word.clear();
    ShowEquation();
    m_bonus.Hide();
}

bool CMathGame::ReadRecordedHead(CMathGameField& board, CTokenReader& reader) {
    std::string word;
    if (!board.ReadFieldState(reader) || !m_calc.ReadSection(reader) || !ReadTextToken(reader, word))
        return false;
    m_compil_word = word;
    ShowEquation();
    return true;
}

void CMathGame::WriteRecordedHead(CMathGameField& board, CTokenWriter& writer) {
    board.WriteFieldState(writer);
    m_calc.WriteSection(writer);
    WriteTextToken(writer, m_compil_word);
}

void CMathGame::FollowRecordedBoard(CMathGameField& board) {
    if (board.GetCompiledWord() == m_compil_word) return;
    TakeTypedSymbols(board);
    ShowEquation();
}

// The length is the number of characters in the equation: "5+3=8" has 5, which gives 6 * 5 * 50 =
// 1500, and one of 7 characters gives 2800.
int CMathGame::Bonus(int length) { return (length + 1) * length * 50; }

void CMathGame::ShowEquation() {
    SetText(m_compil_label, m_compil_word, m_cfg ? m_cfg->m_vcompil_math : OPoint3());
}

void CMathGame::PayBonus() {
    EarnBonus(Bonus(static_cast<int>(m_compil_word.size())), true);
}

bool CMathGame::TakeTypedSymbols(CMathGameField& board) {
    const std::string typed = board.GetCompiledWord();
    if (typed == m_compil_word || typed.empty()) return false;
    // Every symbol appended since the last frame; a string that does not
    // continue the equation shown gives its last symbol only.
    std::string fresh = typed.substr(typed.size() - 1);
    // With "5+" shown and "5+3=" on the board, the new part is "3=".
    if (typed.size() > m_compil_word.size() && typed.compare(0, m_compil_word.size(), m_compil_word) == 0)
        fresh = typed.substr(m_compil_word.size());
    // Symbols go in one at a time and the solved test follows each, so an equation completed in
    // the middle of a batch is still paid. The text is fetched again after each symbol because
    // PayBonus measures its length.
    for (char c : fresh) {
        m_calc.OnChar(c);
        m_compil_word = m_calc.GetText();
        if (m_calc.IsSolved()) PayBonus();
    }
    // Keeps the board's string equal to the calculator's text. Without this, any difference would
    // look like new input to Update on the next frame.
    board.SetCompiledWord(m_compil_word);
    return true;
}

void CMathGame::FollowBoard() {
    if (Board()->GetCompiledWord() == m_compil_word) return;
    m_expressions.push_back(m_compil_word);
    if (!TakeTypedSymbols(*Board())) m_compil_word.clear();
    ShowEquation();
}

void CMathGame::Update(int elapsedMs) {
    CBonusBoardGame::Update(elapsedMs);
    if (m_compil_word.empty()) m_clear_button->Hide();
    else m_clear_button->Show();
}

void CMathGame::OnCommand(CLabel* widget) {
    CBonusBoardGame::OnCommand(widget);
    if (m_board && widget == m_clear_button && !m_compil_word.empty()) {
        m_expressions.push_back(m_compil_word);
        Board()->PushScore(*m_score);
        m_calc.PushState();
        m_compil_word.clear();
        Board()->SetCompiledWord("");
        m_calc.Reset();
        ShowEquation();
    }
}

void CMathGame::Undo() {
    if (!m_board || m_expressions.empty() || !m_board->Undo()) return;
    m_calc.Undo();
    m_compil_word = m_expressions.back();
    m_expressions.pop_back();
    Board()->SetCompiledWord(m_compil_word);
    ShowEquation();
    RefreshLabels();
    m_bonus.Hide();
    TheSound.Play(SoundUndo, true);
}

void CMathGame::Show(bool on) {
    for (CLabel* l : {static_cast<CLabel*>(m_clear_button), m_compil_label}) {
        if (on) l->Show();
        else l->Hide();
    }
    CBonusBoardGame::Show(on);
}

void CMathGame::WriteSection(CTokenWriter& writer) {
    if (!m_board) return;
    CBoardGame::WriteSection(writer);
    m_calc.WriteSection(writer);
    writer.WriteInt(static_cast<int>(m_expressions.size())).WriteChar(' ');
    for (const std::string& e : m_expressions) WriteTextToken(writer, e);
    writer.WriteString(m_compil_word).WriteChar(' ');
}

void CMathGame::ReadSection(CTokenReader& reader) {
    if (!m_board || reader.AtEnd()) return;
    m_expressions.clear();
    if (SeekOwnSection(reader) && m_board->ReadState(reader) &&
        m_calc.ReadSection(reader)) {
        // The count is refused when the tokens left cannot hold it.
        int count = 0;
        std::vector<std::string> expressions;
        bool ok = ReadCountToken(reader, count, INT_MAX, 1);
        for (int i = 0; ok && i < count; ++i) {
            std::string e;
            ok = ReadTextToken(reader, e);
            expressions.push_back(e);
        }
        std::string word;
        if (ok) {
            reader.ReadString(word);
            m_expressions = std::move(expressions);
            m_compil_word = word;
        }
    }
    RefreshLabels();
    ShowEquation();
    IdleBonus();
}

void CMathGame::SaveToStore(OPropertyFile& store) {
    if (!m_board) return;
    CBoardGame::SaveToStore(store);
    m_calc.SaveToStore(store);
    store.SetString("m_compil_word", m_compil_word);
}

void CMathGame::LoadFromStore(OPropertyFile& store) {
    if (!m_board) return;
    m_expressions.clear();
    m_board->LoadFromStore(store);
    m_calc.LoadFromStore(store);
    m_compil_word = store.GetStdString("m_compil_word", "");
    ShowEquation();
    RefreshLabels();
    IdleBonus();
}


}  // namespace NMahJong
