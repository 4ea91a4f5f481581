#include "game/CWordGame.h"

#include <string>

#include "engine/OClip.h"
#include "engine/OEngine.h"
#include "engine/OPropertyFile.h"
#include "engine/OSound.h"
#include "game/CDealer.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"
#include "game/SFieldSection.h"
#include "game/SLayout.h"
#include "game/GameWidgets.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/SoundIds.h"

namespace NMahJong {

namespace {
// A word given up has at least one letter, and each letter costs a pair of tiles, so half the tile
// limit bounds the list.
constexpr int kMaxUsedWords = SFieldSection::kMaxTiles / 2;

int Ix(double v) { return static_cast<int>(v); }
}  // namespace

// --- tile ---

const OClip* WordTileSet(const CMahJongCfg* cfg) {
    if (!cfg || cfg->m_wordskin < 0 || cfg->m_wordskin >= static_cast<int>(cfg->m_word_skins.size()))
        return nullptr;
    return cfg->m_word_skins[cfg->m_wordskin];
}

CWordDie::CWordDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker)
    : CDie(x, y, layer, scene, hoverMarker) {
    MakeLooks(face, WordTileSet(Cfg()));
}

// --- board ---

CWordGameField::CWordGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath,
                               int* score)
    : CPaidReshuffleField(*FindPlaying(PlayingWord), cfg, scene, layoutPath, score) {
    // Every pair pays twice the pair points, whatever the pace.
    m_factor = 0;
}

// Face 0 gives "A" and face 25 gives "Z". ParseWord accepts no other letters, so a word with a
// face outside this range could not be read back.
std::string CWordGameField::Letter(const CDie* d) {
    return std::string(1, static_cast<char>('A' + d->GetFace()));
}

void CWordGameField::Update(int elapsedMs) {
    // The pair points do not depend on time here: the countdown stands still.
    const int countdown = m_countdown;
    CGameField::Update(elapsedMs);
    m_countdown = countdown;
    TrackPointer();
}

void CWordGameField::TrackPointer() {
    if (m_dealing) return;
    const CDie* under = TileAt(m_pointerX, m_pointerY);
    // The text is rebuilt only when the pointer reaches another tile, so a resting pointer costs
    // no more than the lookup.
    if (under == m_underPointer) return;
    m_underPointer = under;
    // The hint text is the word as it would read if the tile under the pointer were taken next:
    // "CA" over a T tile gives "CAT".
    m_hintText = m_word + (under ? Letter(under) : std::string());
}

void CWordGameField::SetWord(const std::string& w) {
    m_word = w;
    m_hintText = w;
    // The tile under the pointer is looked up and remembered here as well, because TrackPointer
    // does nothing while the tile stays the same and would leave its letter out of the new hint
    // text.
    const CDie* under = m_dealing ? nullptr : TileAt(m_pointerX, m_pointerY);
    m_underPointer = under;
    if (under) m_hintText += Letter(under);
}

void CWordGameField::TypeSymbol(const CDie* first) { m_word += Letter(first); }

bool CWordGameField::Deal(CDealer& dealer) { return dealer.DealOrReshuffle(m_board); }

void CWordGameField::ReshuffleTiles() {
    m_underPointer = nullptr;
    ResetHint();
    ReshuffleInPlace();
    if (m_scene) m_scene->FullRedraw(0);
}

void CWordGameField::SaveToStore(OPropertyFile& store) {
    CPaidReshuffleField::SaveToStore(store);
    store.SetString(MemberKey("compil_word"), m_word);
}

void CWordGameField::LoadFromStore(OPropertyFile& store) {
    std::string word;
    if (!ParseWord(store.GetString(MemberKey("compil_word"), ""), word)) word.clear();
    CPaidReshuffleField::LoadFromStore(store);
    SetWord(word);
}

bool CWordGameField::ParseWord(const std::string& token, std::string& word) {
    // The token "1" means the empty word. It cannot be mistaken for a real word, because those
    // hold only the letters A to Z.
    if (token == "1") {
        word.clear();
        return true;
    }
    if (token.size() > static_cast<std::size_t>(kMaxWord)) return false;
    for (char c : token)
        if (c < 'A' || c > 'Z') return false;
    word = token;
    return true;
}

bool CWordGameField::ReadTail(CTokenReader& reader, int& reshuffles, std::string& word) {
    std::string token;
    if (!ReadNumberToken(reader, reshuffles) || !IsReshuffleCount(reshuffles)) return false;
    return ReadWholeToken(reader, token) && ParseWord(token, word);
}

void CWordGameField::ApplyTail(int reshuffles, const std::string& word) {
    // NoMovesLeft reads the count, so the count is stored first.
    m_reshuffles = reshuffles;
    m_gameOver = NoMovesLeft();
    SetWord(word);
}

void CWordGameField::WriteSymbols(CTokenWriter& writer) {
    writer.WriteString(WordToken(m_word)).WriteChar(' ');
}

bool CWordGameField::ParseWordState(CTokenReader& reader, SWordState& s) const {
    // Parsing fills only s and leaves the board alone; the first part that fails ends the reading,
    // and s may then be half filled.
    return ParseState(reader, s.board) && ReadTail(reader, s.reshuffles, s.word);
}

void CWordGameField::ApplyWordState(const SWordState& s) {
    m_reshuffles = s.reshuffles;  // before the restore, which asks NoMovesLeft
    ApplyState(s.board);
    ApplyTail(s.reshuffles, s.word);
}

bool CWordGameField::ReadState(CTokenReader& reader) {
    SWordState s;
    if (!ParseWordState(reader, s)) return false;
    ApplyWordState(s);
    return true;
}

bool CWordGameField::ReadFieldState(CTokenReader& reader) {
    // Read on a copy first, so that a damaged tail leaves the board as it was.
    CTokenReader probe = reader;
    SFieldSection f;
    OClip local;
    int reshuffles = 0;
    std::string word;
    if (!f.Read(probe, Limits(LayerPictures(local))) || !ReadTail(probe, reshuffles, word))
        return false;
    m_reshuffles = reshuffles;
    if (!ReadFieldSection(reader)) return false;
    // The result is not tested because the probe has already read a valid tail. This pass moves
    // the caller's reader past it.
    ReadTail(reader, reshuffles, word);
    ApplyTail(reshuffles, word);
    return true;
}

// --- game ---

CWordGame::CWordGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                     OPropertyFile* store)
    : CWordGame(MakeBoardOf<CWordGameField>, layoutPath, cfg, scene, store) {}

CWordGame::CWordGame(BoardMaker makeBoard, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                     OPropertyFile* store)
    : CBonusBoardGame(*FindPlaying(PlayingWord), std::move(makeBoard), layoutPath, cfg, scene, store,
                      &CMahJongCfg::m_vbonus, &CMahJongCfg::m_vwordgamereshuffles) {
    m_wordLabel = MakeLabel(20);
    m_hintLabel = MakeLabel(0);
    ShowWord();
    ClearHint();
    if (m_scene) m_scene->SortClips();
    m_vocabulary.Load(kVocabularyPath);
    StartListedLayout();
}

CWordGame::~CWordGame() {
    DropLabel(m_wordLabel);
    DropLabel(m_hintLabel);
}

void CWordGame::ShowWord() {
    if (!m_cfg) return;
    const OPoint3& p = m_cfg->m_vcompil_word;
    m_wordLabel->SetText(m_word.c_str(), Ix(p.x), Ix(p.y), Ix(p.z), 0);
}

void CWordGame::ShowSuggestions(const std::string& prefix, int n) {
    if (!m_cfg) return;
    const OPoint3& p = m_cfg->m_vprev_text;
    m_hintLabel->SetText(m_vocabulary.Suggest(prefix, n).c_str(), Ix(p.x), Ix(p.y), Ix(p.z), 0);
}

void CWordGame::ClearHint() {
    if (!m_cfg) return;
    const OPoint3& p = m_cfg->m_vprev_text;
    m_hintLabel->SetText("", Ix(p.x), Ix(p.y), Ix(p.z), 0);
}

void CWordGame::StartLayout(int index) {
    ListLayouts();
    CBoardGame::StartLayout(index);
}

void CWordGame::BoardStarted() {
    RefreshLabels();
    ClearHint();
    IdleBonus();
}

// Decides what a changed word becomes. If the list holds CAT but nothing that starts with CAX,
// then "CA" is kept without a bonus, "CAT" is kept and pays the bonus for 3 letters, and "CAX"
// gives up the current word "CA" and goes on with its last letter, "X". An empty spelling matches
// any list that has entries, so it normally gives nothing up.
CWordGame::SWordStep CWordGame::StepWord(const CVocabulary& vocabulary, const std::string& current,
                                         const std::string& spelled) {
    SWordStep step;
    if (!vocabulary.FindPrefix(spelled).empty()) {
        step.word = spelled;
        if (vocabulary.Contains(spelled)) step.bonus = Bonus(static_cast<int>(spelled.size()));
    } else {
        // An empty word (nothing spelled yet) is no word given up.
        step.givenUp = current;
        step.word = spelled.empty() ? std::string() : spelled.substr(spelled.size() - 1);
    }
    return step;
}

void CWordGame::FollowWord(CWordGameField& board) {
    const std::string w = board.GetCompiledWord();
    if (w == m_word) return;
    const SWordStep step = StepWord(m_vocabulary, m_word, w);
    m_word = step.word;
    if (!step.givenUp.empty()) m_usedWords.push_back(step.givenUp);
    if (step.bonus > 0) EarnBonus(step.bonus, false);
    board.SetWord(m_word);
    ShowWord();
    if (m_scene) m_scene->SortClips();
}

void CWordGame::FollowHint(CWordGameField& board) {
    const std::string h = board.GetHintText();
    if (!h.empty()) {
        // The vocabulary search and its sort run only when the hint text has changed.
        if (h == m_lastHint) return;
        m_lastHint = h;
        ShowSuggestions(h, 2);
        return;
    }
    // Forgetting the last hint lets the same text bring its suggestions back after a pause.
    m_lastHint.clear();
    // With no word and no tile under the pointer, words starting with A are offered. A label that
    // already begins with A is left as it is.
    if (m_hintLabel->GetText()[0] != 'A') ShowSuggestions("A", 2);
}

void CWordGame::Undo() {
    if (!m_board || !m_board->Undo()) return;
    if (!m_word.empty()) m_word.pop_back();
    // The word given up last comes back; with none the word stays empty.
    if (m_word.empty() && !m_usedWords.empty()) {
        m_word = m_usedWords.back();
        m_usedWords.pop_back();
    }
    Board()->SetWord(m_word);
    ShowWord();
    RefreshLabels();
    m_lastHint.clear();
    TheSound.Play(SoundUndo, false);
}

void CWordGame::Show(bool on) {
    for (CLabel* l : {m_wordLabel, m_hintLabel}) {
        if (on) l->Show();
        else l->Hide();
    }
    CBonusBoardGame::Show(on);
}

void CWordGame::WriteSection(CTokenWriter& writer) {
    if (!m_board) return;
    CBoardGame::WriteSection(writer);
    writer.WriteInt(static_cast<int>(m_usedWords.size())).WriteChar(' ');
    for (const std::string& w : m_usedWords) writer.WriteString(w).WriteChar(' ');
    writer.WriteString(CWordGameField::WordToken(m_word)).WriteChar(' ');
}

void CWordGame::ReadSection(CTokenReader& reader) {
    if (!SeekOwnSection(reader)) return;
    // Everything is read before anything changes: a damaged section is
    // refused whole.
    CWordGameField::SWordState state;
    if (!Board()->ParseWordState(reader, state)) return;
    int count = 0;
    if (!ReadCountToken(reader, count, kMaxUsedWords, 1)) return;
    std::vector<std::string> used;
    std::string token, word;
    for (int i = 0; i < count; ++i) {
        if (!ReadWholeToken(reader, token) || !CWordGameField::ParseWord(token, word) || word.empty())
            return;
        used.push_back(word);
    }
    if (!ReadWholeToken(reader, token) || !CWordGameField::ParseWord(token, word)) return;
    Board()->ApplyWordState(state);
    m_usedWords = std::move(used);
    Restored(word, 3);
}

void CWordGame::Restored(const std::string& word, int suggestions) {
    m_word = word;
    ShowWord();
    RefreshLabels();
    RefreshReshuffleButton();
    IdleBonus();
    m_lastHint.clear();
    ShowSuggestions(m_word, suggestions);
}

void CWordGame::SaveToStore(OPropertyFile& store) {
    if (!m_board) return;
    CBoardGame::SaveToStore(store);
    store.SetString("m_compil_word", m_word);
}

void CWordGame::LoadFromStore(OPropertyFile& store) {
    // The store holds no given-up words, so those of the earlier game must go, or Undo could bring
    // one of them into the loaded game.
    m_usedWords.clear();
    if (!m_board) return;
    m_board->LoadFromStore(store);
    std::string word;
    // A missing or malformed word becomes the empty word and the rest of the game still loads,
    // unlike ReadSection, which refuses everything.
    if (!CWordGameField::ParseWord(store.GetString("m_compil_word", ""), word)) word.clear();
    Restored(word, 2);
}

}  // namespace NMahJong
