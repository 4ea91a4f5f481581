// The game screen of the started program: its title strip, dragging the
// window, the picture buttons, new-game requests and the hint button.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/OPropertyFile.h"
#include "engine/OSound.h"
#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "game/CAGame.h"
#include "game/CDie.h"
#include "game/CGame.h"
#include "game/CGameField.h"
#include "game/CTokenStream.h"
#include "game/GameKinds.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "platform/Keys.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AIntroWnd.h"
#include "screens/AReklamaWnd.h"
#include "screens/BattleField.h"
#include "screens/Installation.h"
#include "screens/OMainWindow.h"
#include "support/BareGame.h"
#include "support/BoardPoints.h"
#include "support/ProgramRun.h"

namespace {

NMahJong::CGameField* Board() { return boardpoints::BoardOf(TheGameScreen->Game()); }

class GameScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(program::GameFolder::Generated()) << "the game folder has no generated data";
        run = std::make_unique<program::Started>(folder);
        ASSERT_TRUE(run->created);
        ASSERT_EQ(TheActiveScreen, static_cast<OEngine*>(TheIntroScreen));
        firstBoard = Board();
        // The splash hands over on its first tick after 3000 ms.
        run->Frames(101);
        ASSERT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
        EXPECT_TRUE(TheNewGameNeeded) << "with Autosave off the options load requests a game";
        EXPECT_FALSE(TheGameScreen->NewGameArmed);
        run->Frames(1);  // the game screen's first tick
        // A first start opens the menu and over it the game-kind chooser; Esc
        // closes the chooser, "Weiter" the menu.
        ASSERT_EQ(TheActiveScreen, TheKindChooser);
        TheMainWindow.OnKeyDown(plat::VK_ESCAPE, 0);
        ASSERT_EQ(TheActiveScreen, TheMenuScreen);
        TheMainWindow.OnKeyDown(plat::VK_RETURN, 0);
        ASSERT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
    }
    void TearDown() override { run.reset(); }
    void WaitForDeal() {
        for (int i = 0; i < 2000 && (Board()->IsDealing() || Board()->IsRemoving()); ++i) run->Frames(1);
        ASSERT_FALSE(Board()->IsDealing());
    }
    // Clicks a button and lets it report on the next frame.
    void Press(CBubleButton* b) {
        OPoint3 p = b->GetPos(), e = b->GetEndPos();
        int x = static_cast<int>((p.x + e.x) / 2), y = static_cast<int>((p.y + e.y) / 2);
        TheMainWindow.OnMouseMove(x, y);
        run->Click(x, y);
        run->Frames(1);
    }
    // Clicks a free matching pair; the first click must select its tile.
    void RemoveAPair(NMahJong::CDie** first = nullptr) {
        WaitForDeal();
        NMahJong::CDie *a = nullptr, *b = nullptr;
        ASSERT_TRUE(boardpoints::FreePair(Board(), a, b));
        int x = 0, y = 0;
        ASSERT_TRUE(boardpoints::ClickPoint(Board(), a, x, y));
        run->Click(x, y);
        ASSERT_EQ(Board()->First(), a);
        if (first) *first = a;
        ASSERT_TRUE(boardpoints::ClickPoint(Board(), b, x, y));
        run->Click(x, y);
        WaitForDeal();
    }

    program::GameFolder folder;
    std::unique_ptr<program::Started> run;
    NMahJong::CGameField* firstBoard = nullptr;
};

TEST_F(GameScreenTest, TheTitleStripShowsTheKindAndItsButtons) {
    NMahJong::BattleField* g = TheGameScreen;
    EXPECT_STREQ(g->KindTitle()->GetText(), "Klassisch");
    EXPECT_STREQ(g->MahJongLabel()->GetText(), "Mah Jong");
    EXPECT_TRUE(g->KindTitle()->IsShown());
    EXPECT_STREQ(g->MenuButton()->GetText(), "Men\xfc");
    EXPECT_STREQ(g->HintButton()->GetText(), "Tipp");
    EXPECT_STREQ(g->PickGameButton()->GetText(), "Spiel w\xe4hlen");
    // The kind title and "Mah Jong" are centred together at the top.
    int left = static_cast<int>(g->KindTitle()->GetPos().x);
    int right = static_cast<int>(g->MahJongLabel()->GetEndPos().x);
    EXPECT_LE(std::abs((left + right) - 800), 2);
    EXPECT_EQ(static_cast<int>(g->MahJongLabel()->GetPos().x), left + g->KindTitle()->GetWidth());
    // The picture buttons stand in a row to the left of the close button.
    double x = g->CloseButton()->GetPos().x;
    for (CBubleButton* b : {g->MinimizeButton(), g->FullScreenButton(), g->HelpButton(), g->MailButton()}) {
        EXPECT_LT(b->GetPos().x, x);
        EXPECT_EQ(b->GetPos().y, g->CloseButton()->GetPos().y);
        x = b->GetPos().x;
    }
}

TEST_F(GameScreenTest, ThePressBandOfTheTitleStripDragsTheWindow) {
    struct Case {
        int x, y;
        bool drags;
    } cases[] = {{280, 30, true}, {660, 30, true}, {470, 0, true}, {279, 30, false},
                 {661, 30, false}, {280, 31, false}, {500, 300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        TheMainWindow.OnLButtonDown(c.x, c.y);
        EXPECT_EQ(TheGameScreen->IsDragging(), c.drags);
        TheMainWindow.OnLButtonUp(c.x, c.y);
        EXPECT_FALSE(TheGameScreen->IsDragging());
    }
    run->ExpectDragFollowsThePointer(300, 10);
}

TEST_F(GameScreenTest, TheReleaseThatEndsADragClicksNoTile) {
    WaitForDeal();
    NMahJong::CDie *a = nullptr, *b = nullptr;
    ASSERT_TRUE(boardpoints::FreePair(Board(), a, b));
    int x = 0, y = 0;
    ASSERT_TRUE(boardpoints::ClickPoint(Board(), a, x, y));
    TheMainWindow.OnLButtonDown(400, 10);
    ASSERT_TRUE(TheGameScreen->IsDragging());
    TheMainWindow.OnLButtonUp(x, y);
    EXPECT_FALSE(TheGameScreen->IsDragging());
    EXPECT_EQ(Board()->First(), nullptr);
    int wx = TheMainWindow.X();
    run->hb.cursorX += 50;
    run->Frames(1);
    EXPECT_EQ(TheMainWindow.X(), wx) << "the window no longer follows the pointer";
}

TEST_F(GameScreenTest, MailOpensTheSupportAddressAndCloseAsksTheExitQuestion) {
    Press(TheGameScreen->MailButton());
    EXPECT_TRUE(run->hb.LogContains("open " + TheSupportAddress));
    EXPECT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));

    Press(TheGameScreen->CloseButton());
    EXPECT_EQ(TheActiveScreen, static_cast<OEngine*>(TheExitDialog));
    EXPECT_TRUE(run->hb.LogContains("sound play 8"));
    TheMainWindow.OnKeyDown(plat::VK_ESCAPE, 0);
    EXPECT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen)) << "no: back to the game";
    Press(TheGameScreen->CloseButton());
    TheMainWindow.OnKeyDown(plat::VK_RETURN, 0);
    EXPECT_EQ(TheActiveScreen, static_cast<OEngine*>(TheMoreGamesScreen));
}

TEST_F(GameScreenTest, FullScreenAndMinimiseButtons) {
    bool before = run->hb.fullScreen;
    EXPECT_TRUE(before) << "no options file: full screen";
    Press(TheGameScreen->FullScreenButton());
    EXPECT_EQ(run->hb.fullScreen, !before);
    EXPECT_EQ(TheGameScreen->WindowMode, !before);
    Press(TheGameScreen->FullScreenButton());
    EXPECT_EQ(run->hb.fullScreen, before);
    EXPECT_EQ(TheGameScreen->WindowMode, before);
    Press(TheGameScreen->MinimizeButton());
    EXPECT_TRUE(run->hb.minimised);
}

TEST_F(GameScreenTest, EscapeAndPauseNeverPauseTheGame) {
    TheMainWindow.OnKeyDown(plat::VK_ESCAPE, 0);
    TheMainWindow.OnKeyDown(plat::VK_PAUSE, 0);
    run->hb.foreground = false;
    run->Frames(3);
    run->hb.foreground = true;
    EXPECT_FALSE(TheGameScreen->Paused);
    EXPECT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
}

TEST_F(GameScreenTest, TheFirstRequestOnlyArmsAndLaterOnesDeal) {
    // The start-up's request (Autosave off) has been taken by the first tick
    // without a new deal: the board made at start-up is still there.
    EXPECT_EQ(Board(), firstBoard);
    EXPECT_TRUE(TheGameScreen->NewGameArmed);
    EXPECT_FALSE(TheNewGameNeeded);

    RemoveAPair();
    ASSERT_EQ(Board()->GetDieCount(), 142);
    // A request waits while the game-over dialog is open.
    TheGameScreen->GameOverOpen = true;
    TheNewGameNeeded = true;
    run->Frames(3);
    EXPECT_EQ(Board()->GetDieCount(), 142);
    TheGameScreen->GameOverOpen = false;
    run->Frames(1);
    EXPECT_FALSE(TheNewGameNeeded);
    EXPECT_EQ(Board()->GetDieCount(), 144) << "a new deal";
    EXPECT_EQ(TheGameScreen->Score, 0);
}

TEST_F(GameScreenTest, TheHintButtonAsksTheGameForAHint) {
    WaitForDeal();
    EXPECT_EQ(Board()->HintFirst(), nullptr);
    Press(TheGameScreen->HintButton());
    run->Frames(2);
    EXPECT_NE(Board()->HintFirst(), nullptr);
}

TEST_F(GameScreenTest, AHoverFrameShowsOnlyTheMarkersOldAndNewPlace) {
    WaitForDeal();
    // Two free tiles, each front-most at its middle, far apart.
    const auto& dies = Board()->Board();
    NMahJong::CDie* tiles[2] = {};
    int px[2] = {}, py[2] = {};
    for (size_t k = 0, found = 0; k < dies.size() && found < 2; ++k) {
        NMahJong::CDie* d = dies[found == 0 ? k : dies.size() - 1 - k];
        if (!d->IsFree() || !boardpoints::ClickPoint(Board(), d, px[found], py[found])) continue;
        tiles[found++] = d;
    }
    ASSERT_NE(tiles[1], nullptr);
    OClip* marker = Board()->HoverMarker();
    auto pointAt = [&](int i) {
        run->hb.cursorX = px[i];
        run->hb.cursorY = py[i];
        TheMainWindow.OnMouseMove(px[i], py[i]);
    };
    // The frame shows what the tick before it changed: two frames per move.
    auto frames = [&](int n) {
        for (int f = 0; f < n; ++f) {
            run->Frames(1);
            run->hb.Present();
        }
    };
    auto box = [&] {
        const OClipDrawn& d = marker->drawn;
        return plat::Area{d.lastX, d.lastY, d.lastW, d.lastH};
    };
    pointAt(0);
    frames(3);
    ASSERT_EQ(Board()->Hovered(), tiles[0]);
    ASSERT_TRUE(marker->visible);
    const auto from = box();
    run->hb.shown.clear();
    frames(3);
    EXPECT_TRUE(run->hb.shown.empty()) << "a still board shows nothing";

    pointAt(1);
    frames(3);
    ASSERT_EQ(Board()->Hovered(), tiles[1]);
    const auto to = box();
    const std::vector<plat::Area> both = {from, to};
    EXPECT_EQ(run->hb.shown, both);
}

// What the window may have lost (a move, an exposure, a restore, a switch to
// or from full screen) is shown whole with the next frame, once however many
// asked; a still screen shows nothing. The same on the menu, and after a drag
// by its top strip.
TEST_F(GameScreenTest, AMovedExposedRestoredOrSwitchedWindowIsShownWholeOnce) {
    WaitForDeal();
    plat::HeadlessBackend& hb = run->hb;
    run->PointerAt(400, 598);
    TheMainWindow.OnMouseMove(400, 598);
    const plat::Area whole{0, 0, 800, 600};
    auto frame = [&] {
        hb.shown.clear();
        run->Frames(1);
        hb.Present();
    };
    auto showsWhole = [&] { return std::count(hb.shown.begin(), hb.shown.end(), whole) > 0; };
    // The events the backend queued, as the loop takes them before a frame.
    auto queued = [&] {
        plat::Event e;
        while (hb.PollEvent(e)) TheMainWindow.Dispatch(e);
    };
    auto moved = [] { return plat::Event{plat::EvType::Moved, 30, 40}; };
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases = {
        {"moved", [&] { TheMainWindow.Dispatch(moved()); }},
        {"moved three times", [&] { for (int i = 0; i < 3; ++i) TheMainWindow.Dispatch(moved()); }},
        {"exposed", [&] { TheMainWindow.Dispatch(plat::Event{plat::EvType::Paint}); }},
        {"exposed and moved", [&] {
             TheMainWindow.Dispatch(plat::Event{plat::EvType::Paint});
             TheMainWindow.Dispatch(moved());
         }},
        {"restored", [&] {
             TheMainWindow.Restore(false);
             queued();
             TheMainWindow.Restore(true);
             queued();
         }},
        {"full screen", [&] { ASSERT_TRUE(TheMainWindow.EnterFullScreen()); }},
        {"windowed again", [&] { TheMainWindow.LeaveFullScreen(); }},
    };
    auto check = [&](const char* screen) {
        frame();
        frame();
        EXPECT_TRUE(hb.shown.empty()) << screen << ": a still screen";
        for (const Case& c : cases) {
            c.act();
            frame();
            EXPECT_TRUE(showsWhole()) << screen << ", " << c.what;
            frame();
            EXPECT_TRUE(hb.shown.empty()) << screen << ", " << c.what << ": only once";
        }
    };
    // A first start is in full screen.
    ASSERT_TRUE(TheMainWindow.IsFullScreen());
    TheMainWindow.LeaveFullScreen();
    check("game screen");
    TheMainWindow.ShowMenu();
    ASSERT_EQ(TheActiveScreen, TheMenuScreen);
    check("menu");

    // A drag: every tick that places the window shows it whole once more; a
    // held still pointer moves nothing and shows nothing.
    run->PointerAt(400, 20);
    TheMainWindow.OnLButtonDown(400, 20);
    for (int step = 1; step <= 3; ++step) {
        run->PointerAt(400 + 10 * step, 20 + 5 * step);
        frame();
        queued();
        frame();
        EXPECT_TRUE(showsWhole()) << "drag step " << step;
    }
    frame();
    queued();
    frame();
    EXPECT_TRUE(hb.shown.empty()) << "a held still pointer";
    TheMainWindow.OnLButtonUp(430, 35);
}

TEST_F(GameScreenTest, AClickOnAFreeTileSelectsIt) {
    NMahJong::CDie* first = nullptr;
    RemoveAPair(&first);
    EXPECT_TRUE(run->hb.LogContains("sound play 2")) << "the first tile was selected";
    EXPECT_EQ(Board()->GetDieCount(), 142);
}

TEST_F(GameScreenTest, AClickBelowTheLayerLineEndsAFinishedGame) {
    WaitForDeal();
    // A saved board that cannot be built leaves an empty board: no move left.
    OPropertyFile broken;
    broken.SetInt("m_Game_layers_count", -1);
    TheGameScreen->Game()->LoadFromStore(broken);
    ASSERT_TRUE(TheGameScreen->IsGameOver());
    run->Frames(1);
    EXPECT_TRUE(TheGameScreen->GameOverLabel()->IsShown());
    EXPECT_STREQ(TheGameScreen->GameOverLabel()->GetText(), "Game over \nBeliebige Taste dr\xfc" "cken...");

    TheMainWindow.OnKeyDown(plat::VK_SPACE, 0);
    int line = static_cast<int>(TheGameScreen->Cfg.layer_pos_y);
    run->Click(400, line - 1);
    run->Frames(2);
    EXPECT_TRUE(TheGameScreen->IsGameOver()) << "keys and clicks above the layer line leave it";

    run->Click(400, line);
    EXPECT_TRUE(TheNewGameNeeded);
    EXPECT_FALSE(TheGameScreen->GameOverLabel()->IsShown());
    ASSERT_EQ(TheActiveScreen, TheGameOverScreen);
    run->Frames(1);
    EXPECT_TRUE(TheGameScreen->IsGameOver()) << "no deal while the game-over screen is open";
    TheMainWindow.OnKeyDown(plat::VK_RETURN, 0);  // a score of 0: "Weiter" only closes it
    ASSERT_EQ(TheActiveScreen, static_cast<OEngine*>(TheGameScreen));
    run->Frames(1);
    EXPECT_FALSE(TheGameScreen->IsGameOver());
    EXPECT_EQ(Board()->GetDieCount(), 144) << "the new deal follows the game-over screen";
}

}  // namespace

namespace {

// Every row of the kind table against what the game screen makes for it: a
// row with a game of its own gives that game with the row's numbers, title
// and button place; a row without one runs the classic game.
TEST_F(GameScreenTest, EveryKindRowIsWhatTheScreenMakes) {
    NMahJong::BattleField* g = TheGameScreen;
    for (const NMahJong::SGameKind& row : NMahJong::GameKinds()) {
        SCOPED_TRACE(row.title);
        const NMahJong::SGameKind& made = row.makeGame ? row : NMahJong::ClassicKind();
        g->m_playing_game = row.playing;
        g->NewGameArmed = true;
        g->NewGame();
        ASSERT_NE(g->Game(), nullptr);
        EXPECT_EQ(g->m_playing_game, made.playing);
        EXPECT_EQ(g->GameKind, made.kind);
        EXPECT_EQ(g->EditorRunning(), made.editor);
        EXPECT_STREQ(g->KindTitle()->GetText(), made.title);
        EXPECT_EQ(static_cast<int>(g->PickGameButton()->GetPos().y), made.pickButtonY);
        if (!made.editor) {
            EXPECT_EQ(g->OldKind, made.kind);
            EXPECT_EQ(g->m_last_game, made.playing);
        }
        // The game's own keys carry the row's prefix.
        OPropertyFile store;
        g->Game()->SaveToStore(store);
        if (made.storePrefix) {
            EXPECT_EQ(store.Values().count("m_" + std::string(made.storePrefix) + "_name"), 1u);
        }
        // Its snapshot section starts with the row's marker.
        CTokenWriter w;
        g->Game()->WriteSection(w);
        if (made.sectionMarker) {
            EXPECT_EQ(w.Text().rfind(made.sectionMarker, 0), 0u);
        }
        // Its tiles are of the row's tile set.
        if (made.tileSets && Board() && Board()->GetDieCount() > 0) {
            const std::vector<OClip*>& sets = g->Cfg.*made.tileSets->list;
            ASSERT_FALSE(sets.empty());
            const NMahJong::CDie* d = Board()->Board().front();
            EXPECT_LE(d->GetFace(), made.largestFace);
            const OClip* set = sets[g->Cfg.*made.tileSets->index];
            ASSERT_NE(set->GetFrameBitmap(d->GetFace()), nullptr);
            EXPECT_EQ(d->GetPicture()->Frames().front()->GetBits(),
                      set->GetFrameBitmap(d->GetFace())->GetBits());
        }
    }
}

// Lists that share a folder share its clips: the classic sets are decoded once.
TEST_F(GameScreenTest, TileSetsOfOneFolderAreLoadedOnce) {
    const CMahJongCfg& cfg = TheGameScreen->Cfg;
    ASSERT_FALSE(cfg.m_game_skins.empty());
    EXPECT_EQ(cfg.m_reshuffle_skins, cfg.m_game_skins);
    for (const NMahJong::STileSetList& l : NMahJong::TileSetLists())
        EXPECT_FALSE((cfg.*l.list).empty()) << l.folder;
}

}  // namespace

namespace {

// --------------------------------------------------------- demonstrations ----

// Every tile of a board as (layer, x, y, face), in a fixed order.
std::vector<std::array<int, 4>> Tiles(const NMahJong::CGameField* board) {
    std::vector<std::array<int, 4>> t;
    if (!board) return t;
    for (const NMahJong::CDie* d : board->Board())
        t.push_back({board->LayerIndex(d->GetLayer()), d->GetX(), d->GetY(), d->GetFace()});
    std::sort(t.begin(), t.end());
    return t;
}

// A demonstration that is over at once, having removed `pairs` pairs.
struct OverDemo : gamefix::BareGame {
    OverDemo(int pairs, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
        : BareGame(cfg, scene, store), pairs_(pairs) {}
    bool IsGameOver() override { return true; }
    int DemoPairsRemoved() override { return pairs_; }
    int pairs_;
};

// The stand-in demonstration row of the classic game: a classic game, a
// demonstration over after a pair, one over before any, or none.
enum class EStub { Game, Over, OverAtOnce, None };
EStub g_stub = EStub::Game;
int g_demosMade = 0;

NMahJong::CAGame* StubDemo(const std::string& layout, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store) {
    if (g_stub == EStub::None) return nullptr;
    ++g_demosMade;
    if (g_stub == EStub::Over) return new OverDemo(1, cfg, scene, store);
    if (g_stub == EStub::OverAtOnce) return new OverDemo(0, cfg, scene, store);
    return new NMahJong::CGame(layout, cfg, scene, store);
}

class DemoTest : public GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        TheGameScreen->Session.UseFactories(NMahJong::PlayingClassic, nullptr, StubDemo);
        g_stub = EStub::Game;
        g_demosMade = 0;
        // The player's game: a pair removed, some points.
        RemoveAPair();
        ASSERT_GT(TheGameScreen->Score, 0);
        score_ = TheGameScreen->Score;
        tiles_ = Tiles(Board());
        ASSERT_EQ(tiles_.size(), 142u);
    }
    void TearDown() override {
        if (TheGameScreen) TheGameScreen->Session.UseFactories(NMahJong::PlayingClassic, nullptr, nullptr);
        GameScreenTest::TearDown();
    }
    // The player's game is back as it was, and no demonstration runs.
    void ExpectPlayersGame() {
        EXPECT_FALSE(TheGameScreen->DemoRunning());
        ASSERT_NE(TheGameScreen->Game(), nullptr);
        EXPECT_EQ(TheGameScreen->Score, score_);
        EXPECT_EQ(Tiles(Board()), tiles_);
        EXPECT_EQ(TheGameScreen->DemoLabel(), nullptr);
    }

    int score_ = 0;
    std::vector<std::array<int, 4>> tiles_;
};

TEST_F(DemoTest, WatchingADemonstrationAndStoppingItGivesThePlayersGameBack) {
    TheGameScreen->StartDemo(true);
    ASSERT_TRUE(TheGameScreen->DemoRunning());
    EXPECT_EQ(g_demosMade, 1);
    EXPECT_NE(TheGameScreen->DemoLabel(), nullptr);
    EXPECT_EQ(TheGameScreen->Score, 0) << "the demonstration plays a score of its own";
    run->Frames(5);
    TheGameScreen->StopDemo(true);
    ExpectPlayersGame();

    // The player's way out: any key.
    TheGameScreen->StartDemo(true);
    ASSERT_TRUE(TheGameScreen->DemoRunning());
    run->Frames(3);
    TheMainWindow.OnKeyDown(plat::VK_SPACE, 0);
    ExpectPlayersGame();
}

TEST_F(DemoTest, ADemonstrationThatCannotBeMadeGivesThePlayersGameBack) {
    g_stub = EStub::None;
    TheGameScreen->StartDemo(true);
    ExpectPlayersGame();
    run->Frames(3);
    ExpectPlayersGame();
}

TEST_F(DemoTest, ADemonstrationThatEndsStartsAgainUntilItCannot) {
    g_stub = EStub::Over;
    TheGameScreen->StartDemo(true);
    ASSERT_TRUE(TheGameScreen->DemoRunning());
    run->Frames(1);
    EXPECT_TRUE(TheGameScreen->DemoRunning());
    EXPECT_GE(g_demosMade, 2) << "an ended demonstration starts again";
    // The next start fails: never a demonstration state without a game.
    g_stub = EStub::None;
    run->Frames(1);
    ExpectPlayersGame();
}

TEST_F(DemoTest, ADemonstrationThatEndsWithoutRemovingAPairIsNotStartedAgain) {
    g_stub = EStub::OverAtOnce;
    TheGameScreen->StartDemo(true);
    ASSERT_TRUE(TheGameScreen->DemoRunning());
    run->Frames(1);
    EXPECT_EQ(g_demosMade, 1) << "no re-deal every frame";
    ExpectPlayersGame();
    run->Frames(3);
    EXPECT_EQ(g_demosMade, 1);
    ExpectPlayersGame();
}

}  // namespace
