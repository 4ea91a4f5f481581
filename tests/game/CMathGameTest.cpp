// The arithmetic game: pairs typing an equation through the board's clicks,
// the bonus and its fade, "Löschen", the paid reshuffles, the store and the
// snapshot section; and the arithmetic demonstration replaying files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/OPropertyFile.h"
#include "game/CDemoMathGame.h"
#include "game/CMathGame.h"
#include "game/CTokenStream.h"
#include "game/DemoFiles.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "support/GameFixtures.h"

using namespace NMahJong;
using gamefix::GameTest;

namespace {

// A test spells an equation by choosing the order in which pairs are removed: each removed pair
// types its face once. The helpers load a board of known pairs, click them and advance the game.
class MathGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        cfg.m_math_skins = {tileSet};
        cfg.m_mathskin = 0;
    }
    // One pass is a game update of 30 followed by a frame of 30. The frame counts in the tests
    // below are counts of these passes.
    void Run(CAGame& game, int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Update(30);
            Frame(30);
        }
    }
    // Pairs of the given faces, each tile alone at the left of its row, so
    // that every tile is free.
    static SFieldSection Pairs(const std::vector<int>& faces) {
        // Each face takes one row, two units below the one before, with its tiles at x 0 and x 4.
        // The faces {3, 10} give (0,0), (4,0), (0,2) and (4,2), and y ends at 4, which is the
        // height passed on below. A face listed twice gets two rows, so four equal tiles.
        std::vector<STileRecord> tiles;
        int y = 0;
        for (int f : faces) {
            tiles.push_back({0, 0, y, f});
            tiles.push_back({0, 4, y, f});
            y += 2;
        }
        return gamefix::Section(8, y, 1, tiles);
    }
    // The count nth drops only at a tile that has the face and is not being removed, because &&
    // evaluates it last. With nth = 1 the first such tile lowers it to 0 and the second is
    // returned. The result is null when too few are left.
    static CDie* Face(CMathGameField& b, int face, int nth = 0) {
        for (CDie* d : b.Board())
            if (d->GetFace() == face && !d->IsRemoving() && nth-- == 0) return d;
        return nullptr;
    }
    // Clicks both tiles of a face's pair, then runs the frame after it.
    void Remove(CMathGame& g, int face) {
        CMathGameField& b = *g.Board();
        CDie* a = Face(b, face, 0);
        CDie* c = Face(b, face, 1);
        // A fatal assertion inside a helper leaves just the helper. The calling test goes on, so
        // its later checks may fail as well.
        ASSERT_TRUE(a && c) << face;
        g.OnLeftClick(CenterX(a), CenterY(a));
        g.OnLeftClick(CenterX(c), CenterY(c));
        Run(g, 1);
    }
    // The constructor deals a board from the shipped layout, which the loaded pairs then replace.
    // The score is zeroed last, so a test counts from 0. EXPECT is used because ASSERT needs a
    // function that returns void.
    std::unique_ptr<CMathGame> Game(const std::vector<int>& faces) {
        auto g = std::make_unique<CMathGame>(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
        EXPECT_NE(g->Board(), nullptr);
        EXPECT_TRUE(gamefix::Load(*g->Board(), Pairs(faces)));
        score = 0;
        return g;
    }
    int BonusSounds() const { return Count("sound play " + std::to_string(SoundBonus) + " restart"); }
    static std::string Shown(const CMathGame& g) { return g.CompilLabel()->GetText(); }
};

// The symbols follow straight after the digits: faces 0 to 9 type themselves, 10 to 14 type these.
constexpr int kPlus = 10, kMinus = 11, kTimes = 12, kDiv = 13, kEq = 14;

}  // namespace

TEST_F(MathGameTest, TrueEquationPaysItsBonusFalseOneDoesNot) {
    auto g = Game({3, kPlus, 4, kEq, 7, 8});
    const char* shown[] = {"3", "3+", "3+4", "3+4="};
    int i = 0;
    for (int f : {3, kPlus, 4, kEq}) {
        Remove(*g, f);
        EXPECT_EQ(Shown(*g), shown[i++]);
        // The board and the game each hold the equation, so the two are compared after each step.
        EXPECT_EQ(g->Board()->GetCompiledWord(), g->CompiledWord());
    }
    // A removed pair pays 20 whatever it types; "3+4=" is four pairs, so 80 and no bonus yet.
    EXPECT_EQ(score, 4 * 20);
    EXPECT_EQ(BonusSounds(), 0);
    Remove(*g, 7);
    EXPECT_EQ(Shown(*g), "3+4=7");
    // The fifth pair adds its own 20 and completes a true equation, which adds 1500: 100 + 1500 =
    // 1600.
    EXPECT_EQ(score, 5 * 20 + 1500);
    EXPECT_EQ(BonusSounds(), 1);
    EXPECT_TRUE(g->BonusBar().IsShown());
    EXPECT_TRUE(g->BonusFading());
    // The fade: 25 frames in, 25 out, then the bar hides.
    Run(*g, 60);
    // The 50 frames of the fade fit into the 60 just run, with ten to spare.
    EXPECT_FALSE(g->BonusFading());
    EXPECT_FALSE(g->BonusBar().IsShown());
    // A digit that does not continue starts a new equation, unpaid.
    Remove(*g, 8);
    EXPECT_EQ(Shown(*g), "8");
    EXPECT_EQ(score, 6 * 20 + 1500);
    EXPECT_EQ(BonusSounds(), 1);
}

TEST_F(MathGameTest, WrongResultLeadingOperatorEqualsFirstAndDivisionByZero) {
    // Here shown is the equation left after the last face, and bonus is what is paid beyond the 20
    // for each pair.
    struct Case {
        std::vector<int> faces;
        std::string shown;
        int bonus;
    } cases[] = {
        {{3, kPlus, 4, kEq, 8}, "8", 0},      // a wrong result starts anew
        {{kPlus}, "", 0},                     // a leading operator is dropped
        {{kEq}, "", 0},                       // so is "=" first
        {{kTimes, 5, kEq, 0}, "0", 0},        // "5=" has no operator: "0" starts anew
        {{6, kDiv, 0, kEq, 0}, "6/0=0", 1500},  // a division by zero has the result 0
        {{6, kDiv, 0, kEq, 6}, "6", 0},
        {{1, 2, kTimes, 3, kEq, 3, 6}, "12*3=36", 2800},
        {{9, kMinus, 9, kEq, 0}, "9-9=0", 1500},
    };
    for (const Case& c : cases) {
        auto g = Game(c.faces);
        // In 12*3=36 the face 3 occurs twice, so the board has four of them. The second call must
        // not pick the first pair again, which holds because Face passes over tiles that are being
        // removed.
        for (int f : c.faces) Remove(*g, f);
        EXPECT_EQ(g->CompiledWord(), c.shown);
        EXPECT_EQ(g->Board()->GetCompiledWord(), c.shown);
        // Dropped symbols still pay for their pair: a lone "+" leaves an empty equation but scores
        // 20. 12*3=36 takes seven pairs, so 140 + 2800 = 2940.
        EXPECT_EQ(score, 20 * static_cast<int>(c.faces.size()) + c.bonus) << c.shown;
    }
}

TEST_F(MathGameTest, SymbolsOfSeveralPairsBetweenTwoFramesAreAllFed) {
    auto g = Game({3, kPlus, 4, kEq, 7});
    for (int f : {3, kPlus, 4, kEq, 7}) {
        CDie* a = Face(*g->Board(), f, 0);
        CDie* c = Face(*g->Board(), f, 1);
        g->OnLeftClick(CenterX(a), CenterY(a));
        // No update runs between the pairs, so several symbols are waiting when the game next
        // looks at its board.
        g->OnLeftClick(CenterX(c), CenterY(c));
    }
    // The board has the whole equation at once, before the game's next update. The game's label
    // and the bonus are checked after one frame, which has to take in the five symbols in order.
    EXPECT_EQ(g->Board()->GetCompiledWord(), "3+4=7");
    Run(*g, 1);
    EXPECT_EQ(Shown(*g), "3+4=7");
    EXPECT_EQ(score, 100 + 1500);
}

TEST_F(MathGameTest, ClearEmptiesTheEquationAndKeepsTheScore) {
    auto g = Game({3, kPlus, 4});
    Run(*g, 1);
    EXPECT_FALSE(g->ClearButton()->IsShown());
    Remove(*g, 3);
    Remove(*g, kPlus);
    EXPECT_TRUE(g->ClearButton()->IsShown());
    // The text holds ö as the single byte F6. The hex escape ends there because the following s is
    // not a hex digit.
    EXPECT_EQ(std::string(g->ClearButton()->GetText()), "L\xF6schen");
    const int before = score;
    // The command is handed over directly, as if the button had been pressed.
    g->OnCommand(g->ClearButton());
    Run(*g, 1);
    EXPECT_EQ(Shown(*g), "");
    // The board's copy has to be emptied too, not just the game's, or the two would disagree at
    // the next symbol.
    EXPECT_EQ(g->Board()->GetCompiledWord(), "");
    EXPECT_EQ(score, before);
    EXPECT_FALSE(g->ClearButton()->IsShown());
    // The calculator starts afresh: "4" is a new left side.
    Remove(*g, 4);
    EXPECT_EQ(Shown(*g), "4");
}

TEST_F(MathGameTest, ReshufflesArePaidThreeTimesAndKeepTheEquation) {
    // Four tiles of face 3 and two of "+": removing one pair of 3 types "3" and leaves four tiles
    // to reshuffle.
    auto g = Game({3, 3, kPlus});
    Remove(*g, 3);
    Run(*g, 1);
    EXPECT_EQ(std::string(g->ReshuffleButton()->GetText()), "Neuanordnungen: 3");
    for (int left : {2, 1, 0}) {
        g->OnCommand(g->ReshuffleButton());
        Run(*g, 1);
        EXPECT_EQ(g->Board()->GetReshuffles(), left);
        // A reshuffle drops the removed tiles and the list of earlier equations, while the current
        // equation stays, as the last check of this test shows.
        EXPECT_TRUE(g->Board()->Removed().empty());
        EXPECT_TRUE(g->Expressions().empty());
    }
    EXPECT_FALSE(g->ReshuffleButton()->IsShown());
    EXPECT_EQ(std::string(g->ReshuffleButton()->GetText()), "Neuanordnungen: 0");
    // The button is hidden by now, but a command can still arrive for it. The count must stay at 0
    // and not go negative.
    g->OnCommand(g->ReshuffleButton());
    EXPECT_EQ(g->Board()->GetReshuffles(), 0);
    EXPECT_EQ(Shown(*g), "3");
}

TEST_F(MathGameTest, NoMoveEndsTheGameOnlyWithoutReshuffles) {
    // A lone tile of each face leaves no pair.
    auto g = std::make_unique<CMathGame>(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    ASSERT_TRUE(gamefix::Load(*g->Board(), gamefix::Section(8, 2, 1, {{0, 0, 0, 3}, {0, 4, 0, 4}})));
    EXPECT_FALSE(g->Board()->NoMovesLeft());
    // The two queries differ on purpose: NoMovesLeftIdle looks for a pair alone, while NoMovesLeft
    // also needs the reshuffles to be used up. With two unequal tiles the first is true at once,
    // the second after three reshuffles.
    EXPECT_TRUE(g->Board()->NoMovesLeftIdle());
    for (int i = 0; i < 3; ++i) g->OnCommand(g->ReshuffleButton());
    EXPECT_TRUE(g->Board()->NoMovesLeft());
}

TEST_F(MathGameTest, StoreRestoresBoardCalculatorAndEquation) {
    auto g = Game({3, kPlus, 4, kEq, 7});
    for (int f : {3, kPlus, 4}) Remove(*g, f);
    g->OnCommand(g->ReshuffleButton());
    OPropertyFile store;
    g->SaveToStore(store);
    // The default of -5 lies outside the range 0 to 3, so a missing key cannot pass for a stored
    // count.
    EXPECT_EQ(store.GetInt("m_MathGameField_reshuffles", -5), 2);
    EXPECT_EQ(store.GetStdString("m_MathGameField_compil_word", ""), "3+4");
    EXPECT_EQ(store.GetStdString("m_compil_word", ""), "3+4");
    // Three of the five pairs are gone, which leaves "=" and 7, four tiles.
    EXPECT_EQ(store.GetInt("MathGameField_dies", 0), 4);

    auto h = std::make_unique<CMathGame>(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    h->LoadFromStore(store);
    EXPECT_EQ(h->Board()->GetDieCount(), 4);
    EXPECT_EQ(h->Board()->GetReshuffles(), 2);
    EXPECT_EQ(Shown(*h), "3+4");
    // Zeroed after the load, so that just the two pairs removed next are counted: 40, plus 1500 if
    // the calculator still knows "3+4".
    score = 0;
    Remove(*h, kEq);
    Remove(*h, 7);
    EXPECT_EQ(Shown(*h), "3+4=7");
    EXPECT_EQ(score, 40 + 1500) << "the restored calculator finishes the equation";

    // A store without the reshuffles reads 3; counts stay within 0..3.
    for (auto [stored, read] : {std::pair{-1, 0}, {7, 3}, {1, 1}}) {
        store.SetInt("m_MathGameField_reshuffles", stored);
        // The same game is loaded again, so each pass must overwrite the count of the pass before.
        // A stored -1 is raised to 0 and a 7 lowered to 3.
        h->LoadFromStore(store);
        EXPECT_EQ(h->Board()->GetReshuffles(), read);
    }
    std::string text = store.Save();
    const std::size_t at = text.find("m_MathGameField_reshuffles");
    ASSERT_NE(at, std::string::npos);
    // Erases from the key up to its newline but keeps the newline, so the neighbouring lines stay
    // apart and an empty line remains.
    text.erase(at, text.find('\n', at) - at);
    OPropertyFile without;
    without.Parse(text);
    ASSERT_EQ(without.Values().count("m_MathGameField_reshuffles"), 0u);
    h->LoadFromStore(without);
    // The game held 1 from the last pass of the loop, so a 3 here comes from the missing key and
    // is not left over.
    EXPECT_EQ(h->Board()->GetReshuffles(), 3);
}

TEST_F(MathGameTest, SectionRoundTripsAndRefusesAnUnboundedExpressionCount) {
    auto g = Game({3, kPlus, 4, kEq, 7});
    for (int f : {3, kPlus, 4}) Remove(*g, f);
    g->OnCommand(g->ReshuffleButton());
    // The reshuffle emptied the list of earlier equations, so typing "=" afterwards puts exactly
    // one entry, "3+4", back into it. The section therefore carries a list of known length.
    Remove(*g, kEq);
    CTokenWriter w;
    g->WriteSection(w);

    auto h = std::make_unique<CMathGame>(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    CTokenReader r;
    r.Assign(w);
    h->ReadSection(r);
    EXPECT_EQ(h->Board()->GetDieCount(), 2);
    EXPECT_EQ(h->Board()->GetReshuffles(), 2);
    EXPECT_EQ(h->CompiledWord(), "3+4=");
    EXPECT_EQ(h->Board()->GetCompiledWord(), "3+4=");
    EXPECT_EQ(h->Expressions(), g->Expressions());
    EXPECT_EQ(h->Calc().History().size(), g->Calc().History().size());
    CTokenWriter again;
    h->WriteSection(again);
    // Writing the restored game again must give the same text, which also covers values that have
    // no check of their own above.
    EXPECT_EQ(again.Text(), w.Text());

    // A huge count of previous equations is refused, not allocated.
    std::string text = w.Text();
    ASSERT_EQ(g->Expressions(), std::vector<std::string>{"3+4"});
    // The section ends with the number of earlier equations, then those equations, then the
    // current one: 1, "3+4", "3+4=". The check below makes sure that the replacement hits this
    // count.
    const std::string tail = " 1 3+4 3+4= ";
    ASSERT_EQ(text.substr(text.size() - tail.size()), tail);
    // The count now promises two billion entries while one follows. A reader that reserved memory
    // by it would fail before it noticed the end of the text.
    text.replace(text.size() - tail.size(), tail.size(), " 2000000000 3+4 3+4= ");
    CTokenWriter bad;
    bad.WriteString(text);
    CTokenReader rb;
    rb.Assign(bad);
    auto k = std::make_unique<CMathGame>(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    ASSERT_NE(text, w.Text());
    k->ReadSection(rb);
    EXPECT_TRUE(k->Expressions().empty());
}

TEST_F(MathGameTest, DealUsesArithmeticTilesOnAShippedLayout) {
    CMathGame g(gamefix::ShippedLayout(1), &cfg, screen, nullptr);
    ASSERT_NE(g.Board(), nullptr);
    EXPECT_GT(g.Board()->GetDieCount(), 0);
    for (CDie* d : g.Board()->Board()) {
        EXPECT_NE(dynamic_cast<CMathDie*>(d), nullptr);
        // Face 14 is "=", the highest of the arithmetic faces.
        EXPECT_LE(d->GetFace(), 14);
    }
    EXPECT_EQ(g.Board()->GetReshuffles(), 3);
}

// --- the arithmetic demonstration ---

namespace {

// Demonstrations are read from files, so this fixture writes small ones into a temporary work
// folder and points the configuration there.
class MathDemoTest : public MathGameTest {
protected:
    // A work folder holding the given demonstration files.
    std::string Folder(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) dir.Write("work/data/MDemo/" + name, text);
        // With an empty list nothing has been written, so the work folder has to be created here.
        std::filesystem::create_directories(dir.Path("work"));
        return dir.Path("work");
    }
    // A file's text made with the game's writers: the board of `field`, a
    // fresh calculator, an empty equation, then the moves.
    std::string DemoText(const SFieldSection& field, const std::vector<SDemoMove>& moves) {
        CMathGameField board(&cfg, nullptr, "", nullptr);
        EXPECT_TRUE(gamefix::Load(board, field));
        CTokenWriter w;
        board.WriteFieldState(w);
        CCalc().WriteSection(w);
        // The reader takes the parts by position, so the equation is written even though it is
        // empty; without it the first move would be read in its place.
        WriteTextToken(w, std::string());
        for (const SDemoMove& m : moves) WriteDemoMove(w, m);
        return w.Text();
    }
    // Updates until the demonstration is over; false when it never ends.
    bool Play(CDemoMathGame& d, int maxFrames = 40000) {
        // The end is tested before each update, so a demonstration that finishes in the very last
        // update still counts as unfinished. The bound turns a replay that hangs into a failed
        // test.
        for (int i = 0; i < maxFrames; ++i) {
            if (d.IsGameOver()) return true;
            d.Update(30);
            if (i % 50 == 0) Frame(30);
        }
        return false;
    }
};

}  // namespace

TEST_F(MathDemoTest, DemonstrationNamesAreMdAndThreeDigits) {
    // Each refused name breaks the pattern in one way: too few or too many digits, a letter among
    // them, upper case, another prefix or another extension.
    for (auto [name, ok] : {std::pair{"md000.dm", true}, {"md999.dm", true}, {"md00.dm", false},
                            {"md0000.dm", false}, {"md0a0.dm", false}, {"MD000.dm", false},
                            {"wd000.dm", false}, {"md000.dx", false}})
        EXPECT_EQ(CDemoMathGame::IsDemoName(name), ok) << name;
}

TEST_F(MathDemoTest, WithoutFilesNoDemonstrationAndNoBoardIsMade) {
    cfg.m_work_dir = Folder({});
    // Counted before the attempt, so that a clip left on the screen by the failed constructor
    // would show.
    const std::size_t clips = screen->Clips().size();
    EXPECT_THROW(CDemoMathGame(gamefix::ShippedLayout(1), &cfg, screen, nullptr, false),
                 CDemoMathGame::CENoDemos);
    EXPECT_EQ(screen->Clips().size(), clips);
    const SGameKind* math = FindPlaying(PlayingMath);
    ASSERT_NE(math->makeDemo, nullptr);
    // The factory reports the lack of files with a null pointer, where the constructor throws.
    EXPECT_EQ(math->makeDemo(gamefix::ShippedLayout(1), &cfg, screen, nullptr), nullptr);
}

TEST_F(MathDemoTest, ReplayTypesTheEquationAndSkipsAMoveOnOneTile) {
    // 3 + 4 = 7 pairs; the first move names the "3" at (0, 0) twice.
    const SFieldSection field = Pairs({3, kPlus, 4, kEq, 7});
    // A move is x and y of the first tile, then x and y of the second. This one names a single
    // tile; the five added below take the rows from top to bottom and so type 3+4=7.
    std::vector<SDemoMove> moves = {{0, 0, 0, 0}};
    for (int y = 0; y < 10; y += 2) moves.push_back({0, y, 4, y});
    cfg.m_work_dir = Folder({{"md000.dm", DemoText(field, moves)}});
    CDemoMathGame d(gamefix::ShippedLayout(1), &cfg, screen, nullptr, false);
    EXPECT_EQ(d.Board(), nullptr);
    ASSERT_EQ(d.DemoFiles().size(), 1u);
    EXPECT_EQ(d.DemoBoard()->GetDieCount(), 10);
    d.Update(30);
    // The move on one tile uses up this update without choosing a pair; the next update takes the
    // following move.
    EXPECT_EQ(d.DemoBoard()->DemoFirst(), nullptr) << "a move on one tile is not replayed";
    d.Update(30);
    ASSERT_NE(d.DemoBoard()->DemoFirst(), nullptr);
    EXPECT_EQ(d.DemoBoard()->DemoFirst()->GetFace(), 3);
    // The pair blinks for 40 updates (the first is the one that chose it)
    // and goes on the 41st.
    EXPECT_EQ(d.DemoBoard()->BlinkCountdown(), 39);
    // These updates bring the countdown from 39 to 0 with the pair still on the board. One more
    // removes it, and the label follows an update later.
    for (int i = 0; i < 39; ++i) d.Update(30);
    EXPECT_EQ(d.DemoBoard()->GetDieCount(), 10);
    d.Update(30);
    EXPECT_EQ(d.DemoBoard()->GetDieCount(), 8);
    d.Update(30);
    EXPECT_EQ(std::string(d.CompilLabel()->GetText()), "3");
    ASSERT_TRUE(Play(d));
    EXPECT_EQ(d.DemoBoard()->GetDieCount(), 0);
    EXPECT_EQ(d.CompiledWord(), "3+4=7");
    EXPECT_EQ(score, 5 * 20 + 1500);
    EXPECT_EQ(BonusSounds(), 1);
    // Input changes nothing.
    EXPECT_FALSE(d.OnLeftClick(10, 10));
    d.OnCommand(d.ClearButton());
    EXPECT_EQ(d.CompiledWord(), "3+4=7");
}

TEST_F(MathDemoTest, EveryShippedFileEmptiesItsBoardWithBonuses) {
    std::vector<std::string> files = ListDemoFiles(gamefix::kGameDir, kMathDemoFolder);
    ASSERT_GE(files.size(), 3u);
    std::set<std::string> layouts;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        // Each shipped file is copied under the same name as the sole file of the folder, so the
        // demonstration has no other to choose.
        cfg.m_work_dir = Folder({{"md000.dm", TempDir::ReadAll(path)}});
        score = 0;
        hb.ClearLog();
        {
            // The inner block ends the demonstration before its work folder is deleted.
            CDemoMathGame d(gamefix::ShippedLayout(1), &cfg, screen, nullptr, false);
            const int tiles = d.DemoBoard()->GetDieCount();
            EXPECT_GT(tiles, 100);
            layouts.insert(d.DemoBoard()->Name());
            ASSERT_TRUE(Play(d));
            EXPECT_EQ(d.DemoBoard()->GetDieCount(), 0) << "the replay empties the board";
            EXPECT_EQ(Count("sound play " + std::to_string(SoundPairRemoved) + " restart"), tiles / 2)
                << "every move removed its pair";
            EXPECT_GT(BonusSounds(), 0);
            // The pairs alone give 20 each, so a higher score shows that bonuses reached it.
            EXPECT_GT(score, tiles / 2 * 20);
        }
        std::filesystem::remove_all(dir.Path("work"));
    }
    // A set keeps equal names once, so the sizes agree only if no two files share a layout.
    EXPECT_EQ(layouts.size(), files.size()) << "each file on its own layout";
}
