// The word game: every tile carries a letter, the letters of the removed pairs
// spell a word, and a word of the English vocabulary pays a bonus that the
// bonus bar shows and fades. A hint line suggests words that start with the
// word plus the letter under the pointer; a button pays for a reshuffle.
#pragma once

#include <string>
#include <vector>

#include "game/CBonusBoardGame.h"
#include "game/CDie.h"
#include "game/CPaidReshuffleField.h"
#include "game/CVocabulary.h"

class CBubleButton;
class CLabel;
class OClip;

namespace NMahJong {

// A letter tile: face f shows 'A' + f, frame f of the chosen word tile set.
class CWordDie : public CDie {
public:
    CWordDie(int face, int x, int y, CFieldLayer* layer, OEngine* scene, OClip* hoverMarker);
};

// The word tile set the settings choose; null when there is none.
const OClip* WordTileSet(const CMahJongCfg* cfg);

class CWordGameField : public CPaidReshuffleField {
public:
    // Letters a stored word may hold: one per pair of a full board.
    static constexpr int kMaxWord = SFieldSection::kMaxTiles / 2;

    CWordGameField(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath, int* score);

    void Update(int elapsedMs) override;
    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;
    // Letters go to random pairs of slots: the deal always completes.
    bool Deal(CDealer& dealer) override;

    std::string GetCompiledWord() const { return m_word; }
    // The word, and the hint text: the word plus the letter under the pointer.
    void SetWord(const std::string& w);
    std::string GetHintText() const { return m_hintText; }

    // The board state, the reshuffles and the word: refused whole, leaving
    // the board as it was, when any part is damaged.
    bool ReadState(CTokenReader& reader) override;
    // Its two halves: reading without touching the board, and applying.
    struct SWordState {
        SStateSection board;
        int reshuffles = 0;
        std::string word;
    };
    bool ParseWordState(CTokenReader& reader, SWordState& s) const;
    void ApplyWordState(const SWordState& s);
    // The same with the field section alone in place of the board state.
    bool ReadFieldState(CTokenReader& reader);

    // A word token as stored: A-Z only, at most kMaxWord letters; "1" is the
    // empty word.
    static bool ParseWord(const std::string& token, std::string& word);
    static std::string WordToken(const std::string& word) { return word.empty() ? "1" : word; }

protected:
    // The reshuffles and the word after a board part: both or neither.
    static bool ReadTail(CTokenReader& reader, int& reshuffles, std::string& word);
    void ApplyTail(int reshuffles, const std::string& word);
    // The letter of a tile, as a one-letter string.
    static std::string Letter(const CDie* d);
    // The word after the reshuffles, the empty word as "1".
    void WriteSymbols(CTokenWriter& writer) override;
    // The tiles under the pointer or hinted may move: both are dropped.
    void ReshuffleTiles() override;
    // The pair's letter joins the word.
    void TypeSymbol(const CDie* first) override;
    // The hint text follows the tile under the pointer.
    void TrackPointer();

    std::string m_word;
    std::string m_hintText;
    const CDie* m_underPointer = nullptr;  // compared only, never read
};

class CWordGame : public CBonusBoardGame {
public:
    // Lists the layouts and starts the one whose path equals layoutPath; no
    // board when none does.
    CWordGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);
    ~CWordGame() override;

    // The last pair back, its letter off the word.
    void Undo() override;
    // The word and hint labels, then the bonus board game's parts.
    void Show(bool on) override;
    // The board's state, the given-up words and the word; read back whole
    // or not at all.
    void WriteSection(CTokenWriter& writer) override;
    void ReadSection(CTokenReader& reader) override;
    // The board's keys and "m_compil_word".
    void SaveToStore(OPropertyFile& store) override;
    void LoadFromStore(OPropertyFile& store) override;

    static constexpr const char* kVocabularyPath = "data/wj/eng.voc";
    // The bonus of a vocabulary word of `letters` letters.
    static int Bonus(int letters) { return (letters + 1) * letters * 50; }

    // The layout list is read again first.
    void StartLayout(int index);

    // One step of the word logic: the board spelled `spelled` while the
    // word was `current`. A prefix of some vocabulary word becomes the word
    // (with the bonus when it is a word itself); otherwise the current word
    // is given up and the last letter starts the next.
    struct SWordStep {
        std::string word;
        std::string givenUp;  // empty: none
        int bonus = 0;
    };
    static SWordStep StepWord(const CVocabulary& vocabulary, const std::string& current,
                              const std::string& spelled);

    CWordGameField* Board() const { return static_cast<CWordGameField*>(m_board); }
    const std::vector<std::string>& UsedWords() const { return m_usedWords; }
    const std::string& CurrentWord() const { return m_word; }
    const CVocabulary& Vocabulary() const { return m_vocabulary; }
    CLabel* WordLabel() const { return m_wordLabel; }
    CLabel* HintLabel() const { return m_hintLabel; }
    bool BonusActive() const { return m_bonus.IsFading(); }
    int BonusLevel() const { return m_bonus.FadeLevel(); }

protected:
    // The game on boards of `makeBoard`; none without one.
    CWordGame(BoardMaker makeBoard, const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
              OPropertyFile* store);

    void BoardStarted() override;
    // A reshuffle drops the given-up words.
    void DropPrevious() override { m_usedWords.clear(); }
    // The word and the hint line follow the board.
    void FollowBoard() override { FollowRecordedBoard(*Board()); }
    // What the replaying demonstration asks of the game: the head of a
    // demonstration file (the board's field state), and the word and hint
    // steps of each frame.
    bool ReadRecordedHead(CWordGameField& board, CTokenReader& reader) { return board.ReadFieldState(reader); }
    void WriteRecordedHead(CWordGameField& board, CTokenWriter& writer) { board.WriteFieldState(writer); }
    void FollowRecordedBoard(CWordGameField& board) {
        FollowWord(board);
        FollowHint(board);
    }
    // The word and hint steps of an update, on the given board.
    void FollowWord(CWordGameField& board);
    void FollowHint(CWordGameField& board);
    void ShowWord();
    void ClearHint();
    // After a restore: the word, the labels, the bonus idle, the suggestions.
    void Restored(const std::string& word, int suggestions);
    void ShowSuggestions(const std::string& prefix, int n);

    std::vector<std::string> m_usedWords;
    CVocabulary m_vocabulary;
    std::string m_word;
    CLabel* m_wordLabel = nullptr;
    CLabel* m_hintLabel = nullptr;
    std::string m_lastHint;
};

}  // namespace NMahJong
