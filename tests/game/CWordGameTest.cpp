// The word game: letters on the tiles, words spelled by the removed pairs,
// the bonus and its fade, the hint line, the paid reshuffle, the store and
// the game section, played through the board's clicks on the headless screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/OPropertyFile.h"
#include "game/CTokenStream.h"
#include "game/CWordGame.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "support/GameFixtures.h"

using namespace NMahJong;
using gamefix::GameTest;

namespace {

int Face(char c) { return c - 'A'; }

class WordGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        cfg.m_word_skins = {tileSet};
        cfg.m_wordskin = 0;
        dir.Write("data/wj/eng.voc", "CAR 9\nCARD 2\nCAT 5\nCATS 3\nSAT 4\nXI 1\n");
    }

    // A game on a shipped layout whose board then holds the given letters,
    // one pair of tiles per letter, side by side on one layer (all free).
    std::unique_ptr<CWordGame> Game(const std::string& letters) {
        auto game = std::make_unique<CWordGame>(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
        EXPECT_NE(game->Board(), nullptr);
        std::vector<STileRecord> tiles;
        int x = 0;
        for (char c : letters) {
            tiles.push_back({0, x, 0, Face(c)});
            tiles.push_back({0, x, 4, Face(c)});
            x += 2;
        }
        EXPECT_TRUE(gamefix::Load(*game->Board(), gamefix::Section(x + 2, 8, 1, tiles)));
        *game->Score() = 0;
        return game;
    }
    void Run(CAGame& game, int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Update(30);
            Frame(30);
        }
    }
    // Frames until no removal runs.
    void Settle(CWordGame& game) {
        for (int i = 0; i < 500 && game.Board()->IsRemoving(); ++i) Run(game, 1);
        ASSERT_FALSE(game.Board()->IsRemoving());
    }
    // Removes the pair of the letter through two clicks on its tiles.
    void RemovePair(CWordGame& game, char c) {
        std::vector<CDie*> pair;
        for (CDie* d : game.Board()->Board())
            if (d->GetFace() == Face(c)) pair.push_back(d);
        ASSERT_GE(pair.size(), 2u) << c;
        game.OnLeftClick(CenterX(pair[0]), CenterY(pair[0]));
        game.OnLeftClick(CenterX(pair[1]), CenterY(pair[1]));
        game.SetPointer(0, 599);  // no tile under the pointer
        Run(game, 1);
    }
};

TEST_F(WordGameTest, WordsPayTheirBonusAndALetterThatContinuesNoWordStartsAgain) {
    auto game = Game("CATSX");
    const int pair = 2 * cfg.m_score_per_jong;
    RemovePair(*game, 'C');
    RemovePair(*game, 'A');
    EXPECT_EQ(game->CurrentWord(), "CA");
    EXPECT_EQ(Sounds(SoundBonus), 0);
    RemovePair(*game, 'T');
    EXPECT_EQ(game->CurrentWord(), "CAT");
    EXPECT_STREQ(game->WordLabel()->GetText(), "CAT");
    EXPECT_EQ(*game->Score(), 3 * pair + 600);
    EXPECT_STREQ(game->ScoreLabel()->GetText(), std::to_string(3 * pair + 600).c_str());
    EXPECT_EQ(Sounds(SoundBonus), 1);
    EXPECT_TRUE(game->BonusBar().IsShown());
    EXPECT_STREQ(game->BonusBar().Number()->GetText(), "600");

    // The bar fades in and out again, then hides.
    Run(*game, 10);
    EXPECT_TRUE(game->BonusActive());
    EXPECT_LT(game->BonusLevel(), 255);
    Run(*game, 60);
    EXPECT_FALSE(game->BonusActive());
    EXPECT_FALSE(game->BonusBar().IsShown());

    RemovePair(*game, 'S');
    EXPECT_EQ(game->CurrentWord(), "CATS");
    EXPECT_EQ(*game->Score(), 4 * pair + 600 + 1000);

    // CATSX starts no word: CATS is given up and X starts the next.
    RemovePair(*game, 'X');
    EXPECT_EQ(game->CurrentWord(), "X");
    EXPECT_EQ(game->UsedWords(), std::vector<std::string>{"CATS"});
    EXPECT_EQ(game->Board()->GetCompiledWord(), "X");
    EXPECT_EQ(*game->Score(), 5 * pair + 1600);

    // The board is empty: the game is over.
    Settle(*game);
    Run(*game, 1);
    EXPECT_EQ(game->Board()->GetDieCount(), 0);
    EXPECT_TRUE(game->IsGameOver());
}

TEST_F(WordGameTest, HintLineSuggestsTheMostFrequentWordsFirst) {
    auto game = Game("CS");
    // Nothing spelled and no tile under the pointer: words on A (none here).
    game->SetPointer(0, 599);
    Run(*game, 1);
    EXPECT_STREQ(game->HintLabel()->GetText(), "");
    // The pointer on a C: the two most frequent words starting with C.
    CDie* c = nullptr;
    for (CDie* d : game->Board()->Board())
        if (d->GetFace() == Face('C')) c = d;
    game->SetPointer(CenterX(c), CenterY(c));
    Run(*game, 1);
    EXPECT_EQ(game->Board()->GetHintText(), "C");
    EXPECT_STREQ(game->HintLabel()->GetText(), "CAR\nCAT");
}

TEST_F(WordGameTest, ReshuffleButtonSpendsAReshuffleAndHidesAtZero) {
    auto game = Game("CATS");
    Run(*game, 1);
    CBubleButton* button = game->ReshuffleButton();
    EXPECT_STREQ(button->GetText(), "Neuanordnungen: 3");
    game->OnCommand(game->ScoreLabel());  // other widgets are ignored
    EXPECT_EQ(game->Board()->GetReshuffles(), 3);
    for (int left = 2; left >= 0; --left) {
        game->OnCommand(button);
        Run(*game, 1);
        EXPECT_EQ(game->Board()->GetReshuffles(), left);
    }
    EXPECT_STREQ(button->GetText(), "Neuanordnungen: 0");
    EXPECT_FALSE(button->IsShown());
    game->OnCommand(button);
    EXPECT_EQ(game->Board()->GetReshuffles(), 0);
    EXPECT_EQ(game->Board()->GetDieCount(), 8);
}

TEST_F(WordGameTest, StoreAndSectionKeepTheWordAndRefuseDamage) {
    auto game = Game("CAXS");
    RemovePair(*game, 'C');
    RemovePair(*game, 'A');
    RemovePair(*game, 'X');  // CA given up, word X
    game->OnCommand(game->ReshuffleButton());  // clears the used words
    RemovePair(*game, 'S');                    // XS: X given up again
    Settle(*game);
    ASSERT_EQ(game->CurrentWord(), "S");
    const int score = *game->Score();

    OPropertyFile store;
    game->SaveToStore(store);
    EXPECT_EQ(store.GetStdString("m_compil_word", ""), "S");
    EXPECT_EQ(store.GetStdString("m_WordGameField_compil_word", ""), "S");
    EXPECT_EQ(store.GetInt("m_WordGameField_reshuffles", -5), 2);
    CTokenWriter section;
    game->WriteSection(section);

    auto other = Game("ZZ");
    other->LoadFromStore(store);
    EXPECT_EQ(other->CurrentWord(), "S");
    EXPECT_STREQ(other->WordLabel()->GetText(), "S");
    EXPECT_EQ(other->Board()->GetCompiledWord(), "S");
    EXPECT_EQ(other->Board()->GetReshuffles(), 2);
    EXPECT_EQ(other->Board()->GetDieCount(), 0);
    EXPECT_EQ(*other->Score(), score);

    // A missing reshuffle count is a new game's; a stored one stays in 0..3.
    for (auto [stored, expected] : {std::pair{-1, 0}, {7, 3}, {1, 1}}) {
        store.SetInt("m_WordGameField_reshuffles", stored);
        other->LoadFromStore(store);
        EXPECT_EQ(other->Board()->GetReshuffles(), expected) << stored;
    }
    OPropertyFile missing;
    for (const auto& [key, value] : store.Values())
        if (key != "m_WordGameField_reshuffles") missing.Parse(missing.Save() + key + " = " + value + "\n");
    ASSERT_EQ(missing.GetInt("m_WordGameField_reshuffles", -9), -9);
    ASSERT_EQ(missing.GetStdString("m_compil_word", ""), "S");
    other->LoadFromStore(missing);
    EXPECT_EQ(other->Board()->GetReshuffles(), 3);

    // The section round trip, with its used words.
    auto third = Game("ZZ");
    CTokenReader r;
    r.Assign(section);
    third->ReadSection(r);
    EXPECT_EQ(third->CurrentWord(), "S");
    EXPECT_EQ(third->UsedWords(), std::vector<std::string>{"X"});
    EXPECT_EQ(third->Board()->GetReshuffles(), 2);

    // Damaged sections leave the game as it was.
    const std::string text = section.Text();
    const std::string tail = "2 S 1 X S ";
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail);
    const std::string head = text.substr(0, text.size() - tail.size());
    for (const std::string& bad : {head + "2 S 99999999 X S ", head + "9 S 1 X S ", head + "2 s 1 X S ",
                                   head + "2 S 1 X ", head + "2 S 3 X Y S "}) {
        auto fresh = Game("ZZ");
        CTokenWriter w;
        w.WriteString(bad);
        CTokenReader br;
        br.Assign(w);
        fresh->ReadSection(br);
        EXPECT_EQ(fresh->Board()->GetDieCount(), 4) << bad;
        EXPECT_EQ(fresh->CurrentWord(), "") << bad;
    }
}

TEST_F(WordGameTest, UndoTakesBackALetterAndNeverInventsAWord) {
    auto game = Game("CX");
    RemovePair(*game, 'C');
    Settle(*game);
    game->Undo();
    EXPECT_EQ(game->CurrentWord(), "");  // no word was given up
    EXPECT_EQ(game->Board()->GetDieCount(), 4);
    EXPECT_EQ(Sounds(SoundUndo), 1);
    RemovePair(*game, 'C');
    RemovePair(*game, 'X');  // C given up, word X
    Settle(*game);
    game->Undo();
    EXPECT_EQ(game->CurrentWord(), "C");
    EXPECT_TRUE(game->UsedWords().empty());
}

TEST_F(WordGameTest, WithoutAVocabularyEveryPairStartsAgain) {
    std::filesystem::remove(dir.Path("data/wj/eng.voc"));
    auto game = Game("CA");
    RemovePair(*game, 'C');
    RemovePair(*game, 'A');
    EXPECT_EQ(game->CurrentWord(), "A");
    EXPECT_EQ(game->UsedWords(), std::vector<std::string>{"C"});
    EXPECT_STREQ(game->HintLabel()->GetText(), "");
}

TEST_F(WordGameTest, ADealPlacesLetterPairsAndTheTableMakesTheGame) {
    const SGameKind* kind = FindPlaying(PlayingWord);
    ASSERT_NE(kind->makeGame, nullptr);
    std::unique_ptr<CAGame> game(kind->makeGame(gamefix::ShippedLayout(1), &cfg, screen, nullptr));
    auto* word = dynamic_cast<CWordGame*>(game.get());
    ASSERT_NE(word, nullptr);
    ASSERT_NE(word->Board(), nullptr);
    EXPECT_EQ(word->Board()->GetDieCount(), 144);
    std::vector<int> count(26);
    for (CDie* d : word->Board()->Board()) {
        ASSERT_NE(dynamic_cast<CWordDie*>(d), nullptr);
        ASSERT_GE(d->GetFace(), 0);
        ASSERT_LT(d->GetFace(), 26);
        ++count[d->GetFace()];
    }
    for (int c : count) EXPECT_EQ(c % 2, 0);
}

}  // namespace
