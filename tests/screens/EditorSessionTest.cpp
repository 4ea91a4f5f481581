// The layout editor in the running program: entered from the menu's
// "Editor", a layout of 144 tiles built by clicks, saved after its test deal,
// loaded back and played as a classic game; "Zurück zum Spiel" brings back
// the player's game with its score and board; and a screenshot of the editor
// drawn from the generated pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <tuple>

#include "engine/OClipControl.h"
#include "engine/OUtil.h"
#include "game/CConstrField.h"
#include "game/CConstrGame.h"
#include "game/CGame.h"
#include "game/CSelectMJ.h"
#include "engine/OBitmap.h"
#include "interface/CBubleButton.h"
#include "interface/CQuestionWnd.h"
#include "platform/Keys.h"
#include "screens/AMenuWnd.h"
#include "support/SessionSupport.h"

namespace {

using NMahJong::CConstrGame;

// The folder the tests were started in: screenshots are kept there, outside
// the game folder copies that go with each test.
const std::filesystem::path kShotFolder = std::filesystem::current_path();

// Works the editor as a player would, through pointer moves and clicks, and reads the outcome from
// the editor's field. The editor, its question and its chooser come and go during a test, so the
// helpers ask for them anew at each use instead of keeping pointers.
struct EditorSession : session::SessionTest {
    // Null while the game screen runs another kind of game; the tests use this to see that the
    // editor has been left.
    CConstrGame* Editor() { return dynamic_cast<CConstrGame*>(TheGameScreen->Game()); }
    AMenuWnd* Menu() { return static_cast<AMenuWnd*>(TheMenuScreen); }

    // Sets the backend's pointer and also tells the main window, so that code asking for the
    // position and code told of the move agree. The frame lets the program react before the next
    // step.
    void Move(int x, int y) {
        run->hb.cursorX = x;
        run->hb.cursorY = y;
        TheMainWindow.OnMouseMove(x, y);
        Frames(1);
    }
    // The move comes first, with a frame of its own, so the place under the pointer is up to date
    // when the click arrives.
    void ClickAt(int x, int y) {
        Move(x, y);
        Click(x, y);
        Frames(1);
    }
    // Needs the menu to be the active screen. The frames after the click let the change of screens
    // take place before it is checked.
    void OpenEditor() {
        ASSERT_EQ(TheActiveScreen, TheMenuScreen);
        ClickWidget(Menu()->EditorButton());
        Frames(2);
        ASSERT_EQ(TheActiveScreen, TheGameScreen);
        ASSERT_NE(Editor(), nullptr);
        EXPECT_TRUE(TheGameScreen->EditorRunning());
    }
    // Clicks the middle of the layer's button and makes sure the field took the change, since
    // later clicks place tiles on the current layer.
    void ChooseLayer(int l) {
        const OClipCheckBox* b = Editor()->LayerButtons()[l];
        ClickAt(static_cast<int>(b->x) + b->width / 2, static_cast<int>(b->y) + b->height / 2);
        ASSERT_EQ(Editor()->Field()->GetCurrentLayerIndex(), l);
    }
    // Clicks a block of w by h tiles whose first cell is (x0, y0) and returns how many clicks
    // added a tile. A tile spans two cells each way, hence the steps of two: 14 by 8 tiles from
    // (0, 0) start at columns 0 to 26 and rows 0 to 14. Callers compare the result with w * h to
    // learn whether a place was refused.
    int PlaceBlock(int layer, int x0, int y0, int w, int h) {
        ChooseLayer(layer);
        CConstrField* field = Editor()->Field();
        int placed = 0;
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j) {
                // Counted afresh before the click, so a refused place adds nothing to the result
                // and does not disturb the ones after it.
                int x, y, before = field->CountTiles();
                field->CellPoint(layer, x0 + 2 * i, y0 + 2 * j, x, y);
                ClickAt(x, y);
                placed += field->CountTiles() == before + 1;
            }
        return placed;
    }
    // Answers the question that is open now. Confirming can lead straight to another question, as
    // a failed test deal does, so a caller has to ask the editor again afterwards.
    void AnswerQuestion(bool ok) {
        NMahJong::CQuestionWnd* box = Editor()->Question();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(TheActiveScreen, box);
        ClickWidget(ok ? static_cast<CLabel*>(box->OkButton()) : box->CancelButton());
        Frames(2);
    }
    NMahJong::CSelectMJ* Chooser() { return Editor()->Chooser(); }
    // A clip's position is relative to its screen, so the screen's own corner is added to get
    // window pixels. The clip must belong to the active screen.
    void ClickControl(const OClip* c) {
        ASSERT_NE(c, nullptr);
        const OEngine* screen = TheActiveScreen;
        ClickAt(screen->X() + static_cast<int>(c->x) + c->width / 2, screen->Y() + static_cast<int>(c->y) + c->height / 2);
    }
    // Needs at least one own layout on disk; with none the button opens nothing and the first
    // check fails.
    void OpenChooser() {
        ClickWidget(Editor()->LoadButton());
        ASSERT_NE(Chooser(), nullptr);
        ASSERT_EQ(TheActiveScreen, Chooser());
    }
    // The chooser's preview: 280 x 210, a transparent border, the board inside.
    void ExpectPreview() {
        const OClip* preview = Chooser()->Preview();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(Chooser()->HasClip(preview));
        const OBitmap* p = preview->GetFrameBitmap(0);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->Width(), 280);
        ASSERT_EQ(p->Height(), 210);
        EXPECT_EQ(p->GetColorKey(), 0xa0a168);
        // Samples the top row and, below, the right column; both must hold the colour key to be
        // transparent.
        for (int x = 0; x < 280; x += 7) EXPECT_EQ(p->GetPixel(x, 0), 0xa0a168);
        for (int y = 0; y < 210; y += 7) EXPECT_EQ(p->GetPixel(279, y), 0xa0a168);
        // Counts distinct colours inside the border on a grid of every third pixel, which is
        // enough to tell tiles from a plain area.
        std::set<int> colours;
        for (int y = 1; y < 209; y += 3)
            for (int x = 1; x < 279; x += 3) colours.insert(p->GetPixel(x, y));
        EXPECT_GT(colours.size(), 10u);  // tiles drawn, not only the background
    }
    // (layer, x, y, face) of every tile of the running classic board.
    std::set<std::tuple<int, int, int, int>> Tiles() {
        // A set compares equal whatever order the board keeps its tiles in, and layer numbers
        // instead of pointers let a board be compared with one built later. Without a classic
        // board the set is empty.
        std::set<std::tuple<int, int, int, int>> tiles;
        NMahJong::CGameField* board = Board();
        if (!board) return tiles;
        for (const NMahJong::CDie* d : board->Board())
            tiles.insert({board->LayerIndex(d->GetLayer()), d->GetX(), d->GetY(), d->GetFace()});
        return tiles;
    }
};

// Plays one pair, visits the editor and returns. The score and the tiles noted before the visit
// must come back unchanged.
TEST_F(EditorSession, EditorFromTheMenuAndBackToThePlayersGame) {
    Key(plat::VK_RETURN);  // "Weiter"
    ASSERT_TRUE(DealDone());
    // One pair removed: the game has a score and a board of its own.
    NMahJong::CDie *a = nullptr, *b = nullptr;
    ASSERT_TRUE(boardpoints::FreePair(Board(), a, b));
    int ax, ay, bx, by;
    // Both points are found before the first click, while neither tile is selected or gone.
    ASSERT_TRUE(boardpoints::ClickPoint(Board(), a, ax, ay));
    ASSERT_TRUE(boardpoints::ClickPoint(Board(), b, bx, by));
    Click(ax, ay);
    Frames(1);
    Click(bx, by);
    // Waits for the removal to finish, but for 200 frames at most, so a removal that never ends
    // fails the checks below instead of hanging the run.
    for (int i = 0; i < 200 && Board()->IsRemoving(); ++i) Frames(1);
    const int score = TheGameScreen->Score;
    ASSERT_GT(score, 0);
    const auto tiles = Tiles();
    // Four tiles were dealt, so one removed pair leaves two.
    ASSERT_EQ(tiles.size(), 2u);

    ClickWidget(TheGameScreen->MenuButton());
    OpenEditor();
    EXPECT_EQ(TheGameScreen->GameKind, NMahJong::KindEditor);
    EXPECT_FALSE(TheGameScreen->MenuButton()->IsShown());
    EXPECT_FALSE(TheGameScreen->HintButton()->IsShown());

    // The return needs frames to take effect; until then the editor is still the current game.
    ClickWidget(Editor()->BackButton());
    Frames(2);
    ASSERT_EQ(Editor(), nullptr);
    EXPECT_FALSE(TheGameScreen->EditorRunning());
    EXPECT_EQ(TheGameScreen->m_playing_game, NMahJong::PlayingClassic);
    EXPECT_EQ(TheGameScreen->GameKind, NMahJong::KindClassic);
    EXPECT_EQ(TheGameScreen->Score, score);
    EXPECT_EQ(Tiles(), tiles);
    EXPECT_EQ(TheActiveScreen, TheMenuScreen);  // the menu opens over the game
}

// The player's game uses a layout file that vanishes while the editor is open. Going back must
// then settle on a listed layout, and the next new game must be dealt from it.
TEST_F(EditorSession, AnOwnLayoutDeletedMeanwhileGivesWayToTheFirstListed) {
    const std::string own = folder.Write("data/custom/0000.mj", session::FourTileLayout());
    Key(plat::VK_RETURN);
    // Sets the path and asks for a new game directly, without the layout choice on the screen; the
    // frames then start the deal.
    TheGameScreen->LayoutPath = own;
    TheNewGameNeeded = true;
    Frames(2);
    ASSERT_TRUE(DealDone());
    ASSERT_EQ(Board()->LayoutPath(), own);
    ClickWidget(TheGameScreen->MenuButton());
    OpenEditor();
    // Removed behind the editor's back, so the loss can be noticed on the way back at the
    // earliest.
    std::filesystem::remove(own);
    ClickWidget(Editor()->BackButton());
    Frames(2);
    ASSERT_EQ(Editor(), nullptr);
    EXPECT_EQ(TheGameScreen->LayoutPath, folder.Path("data/mj/001.mj"));
    EXPECT_FALSE(TheCustomLayoutInUse);
    Key(plat::VK_RETURN);
    // A second deal shows that the replaced path really is playable and not just stored.
    TheNewGameNeeded = true;
    Frames(2);
    ASSERT_TRUE(DealDone());
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->LayoutPath(), folder.Path("data/mj/001.mj"));
}

// The same loss, but caused inside the program through the chooser. Two layouts are written so
// that one remains and the chooser stays open after the deletion.
TEST_F(EditorSession, TheRunningGamesLayoutDeletedInTheChooserGivesWayToTheFirstListed) {
    folder.Write("data/custom/0000.mj", session::FourTileLayout());
    const std::string own = folder.Write("data/custom/0001.mj", session::FourTileLayout());
    Key(plat::VK_RETURN);
    TheGameScreen->LayoutPath = own;
    TheNewGameNeeded = true;
    Frames(2);
    ASSERT_TRUE(DealDone());
    ClickWidget(TheGameScreen->MenuButton());
    OpenEditor();
    ClickWidget(Editor()->LoadButton());
    NMahJong::CSelectMJ* chooser = Editor()->Chooser();
    ASSERT_NE(chooser, nullptr);
    // The chooser opens on the first layout; one step forward reaches 0001.mj, the one in play.
    const OClip* next = chooser->NextArrow();
    ClickAt(chooser->X() + static_cast<int>(next->x) + next->width / 2,
            chooser->Y() + static_cast<int>(next->y) + next->height / 2);
    ASSERT_EQ(*chooser->CurrentPath(), own);
    ClickWidget(chooser->DeleteButton());
    // This question belongs to the chooser, so the helper for the editor's own question cannot
    // answer it.
    ClickWidget(chooser->Question()->OkButton());
    // Cancelling closes the chooser but does not bring the deleted file back.
    ClickWidget(chooser->CancelButton());
    Frames(1);
    ASSERT_EQ(Editor()->Chooser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("data/custom/0000.mj")));
    ClickWidget(Editor()->BackButton());
    Frames(2);
    ASSERT_EQ(Editor(), nullptr);
    EXPECT_EQ(TheGameScreen->LayoutPath, folder.Path("data/mj/001.mj"));
}

// Follows one layout through its whole life: built, saved, cleared, loaded and played. Each stage
// relies on the one before, so the order matters.
TEST_F(EditorSession, ALayoutBuiltByClicksIsSavedLoadedAndPlayed) {
    OpenEditor();
    // 144 tiles over three layers.
    ASSERT_EQ(PlaceBlock(0, 0, 0, 14, 8), 112);
    ASSERT_EQ(PlaceBlock(1, 8, 4, 6, 4), 24);
    ASSERT_EQ(PlaceBlock(2, 12, 4, 2, 4), 8);
    EXPECT_STREQ(Editor()->TilesLeftLabel()->GetText(), "000");

    // The test deal is random and may rarely fail on a dense layout; a fixed
    // seed keeps this run the same in every build.
    OSrand(1);
    ClickWidget(Editor()->SaveButton());
    ASSERT_NE(Editor()->Question(), nullptr);
    EXPECT_TRUE(run->hb.LogContains("sound play 9"));
    // Confirming starts the test deal; the file is written when that succeeds.
    AnswerQuestion(true);
    EXPECT_EQ(Editor()->Question(), nullptr);
    // The folder held no own layouts, so the first number is used.
    const std::string path = folder.Path("data/custom/0000.mj");
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Editor()->EditedPath(), path);
    // Taken before the field is emptied, to compare with what loading brings back.
    const SLayout built = Editor()->Field()->Layout();

    ClickWidget(Editor()->NewButton());
    EXPECT_EQ(Editor()->Field()->CountTiles(), 0);
    // Loads by path without the chooser, which has tests of its own.
    Editor()->LoadLayout(path);
    EXPECT_EQ(Editor()->Field()->Layout().layers, built.layers);

    ClickWidget(Editor()->BackButton());
    Frames(2);
    ASSERT_EQ(Editor(), nullptr);
    Key(plat::VK_RETURN);  // closes the menu opened on the way back

    // The own layout plays as a classic game.
    TheGameScreen->LayoutPath = path;
    TheNewGameNeeded = true;
    Frames(2);
    ASSERT_TRUE(DealDone());
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(Board()->LayoutPath(), path);
    EXPECT_EQ(Board()->Board().size(), 144u);
    int removed = 0;
    // 144 tiles are 72 pairs at most. Taking the first free pair each time can run into a dead
    // end, so the loop may stop early and the check below asks for more than ten removed tiles,
    // not for a cleared board.
    for (int pairs = 0; pairs < 72; ++pairs) {
        NMahJong::CDie *a = nullptr, *b = nullptr;
        int ax, ay, bx, by;
        if (!boardpoints::FreePair(Board(), a, b) || !boardpoints::ClickPoint(Board(), a, ax, ay) ||
            !boardpoints::ClickPoint(Board(), b, bx, by))
            break;
        Click(ax, ay);
        Frames(1);
        Click(bx, by);
        for (int i = 0; i < 200 && Board()->IsRemoving(); ++i) Frames(1);
        removed += 2;
    }
    EXPECT_GT(removed, 10);
    // Tiles leave the board in pairs and none go uncounted: after 20 removed tiles, 124 must
    // remain.
    EXPECT_EQ(Board()->Board().size(), 144u - removed);
    EXPECT_GT(TheGameScreen->Score, 0);
}

// The layout has the full 128 + 14 + 1 + 1 = 144 tiles, so the refusal comes from the test deal
// and not from a wrong count.
TEST_F(EditorSession, ALayoutThatCannotBeDealtIsRefusedWithTheMessage) {
    OpenEditor();
    ASSERT_EQ(PlaceBlock(0, 0, 0, 16, 8), 128);
    ASSERT_EQ(PlaceBlock(1, 0, 0, 14, 1), 14);
    ASSERT_EQ(PlaceBlock(2, 0, 0, 1, 1), 1);
    // The row below covers columns 0 to 27 and this tile covers 27 and 28, so column 27 alone
    // carries it.
    ASSERT_EQ(PlaceBlock(2, 27, 0, 1, 1), 1);  // rests on one column of cells
    ClickWidget(Editor()->SaveButton());
    AnswerQuestion(true);
    // Fetched again after the answer: this is the message that took the place of the save
    // question.
    NMahJong::CQuestionWnd* box = Editor()->Question();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Tag, CConstrGame::QuestionHard);
    std::string text;
    // Joining the lines with a newline checks the wording and the line breaks together.
    for (const CLabel* l : box->TextLines()) text += std::string(l->GetText()) + "\n";
    EXPECT_EQ(text, "Deine MahJong\n Level\n ist schwer\n zu schaffen.\n");
    // There is nothing to confirm, so the message can just be closed.
    EXPECT_FALSE(box->OkButton()->IsShown());
    AnswerQuestion(false);
    // The refused layout left no file behind, and it still counts as unsaved work.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path("data/custom")));
    EXPECT_TRUE(Editor()->IsModified());
}

// Goes through the chooser's outcomes in turn: load, cancel, deletion refused and deletion
// confirmed. The layout noted after saving is the measure for the field at each stage.
TEST_F(EditorSession, ALayoutBuiltByClicksIsFoundInTheChooserLoadedAndDeleted) {
    OpenEditor();
    ASSERT_EQ(PlaceBlock(0, 0, 0, 14, 8), 112);
    ASSERT_EQ(PlaceBlock(1, 8, 4, 6, 4), 24);
    ASSERT_EQ(PlaceBlock(2, 12, 4, 2, 4), 8);
    OSrand(1);
    ClickWidget(Editor()->SaveButton());
    AnswerQuestion(true);
    const std::string path = folder.Path("data/custom/0000.mj");
    ASSERT_TRUE(std::filesystem::exists(path));
    const SLayout built = Editor()->Field()->Layout();
    ClickWidget(Editor()->NewButton());
    ASSERT_EQ(Editor()->Field()->CountTiles(), 0);

    OpenChooser();
    EXPECT_TRUE(run->hb.LogContains("sound play 9"));
    EXPECT_EQ(Chooser()->Index(), 0);
    // Label texts are Windows-1252, where E4 is the a with two dots. The escape ends at the h,
    // which is no hex digit.
    EXPECT_STREQ(Chooser()->Title()->GetText(), "MahJong w\xe4hlen");
    EXPECT_TRUE(Chooser()->DeleteButton()->IsShown());
    EXPECT_FALSE(Chooser()->NextArrow()->visible);  // one layout: no arrows
    EXPECT_FALSE(Chooser()->PreviousArrow()->visible);
    ExpectPreview();
    ClickWidget(Chooser()->OkButton());
    // The chooser goes away in the frame after the click, so its pointer must not be used from
    // here on.
    Frames(1);
    ASSERT_EQ(Chooser(), nullptr);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_EQ(Editor()->EditedPath(), path);
    EXPECT_EQ(Editor()->Field()->Layout().layers, built.layers);
    EXPECT_EQ(Editor()->Field()->CountTiles(), 144);

    // "Abbrechen" changes nothing.
    OpenChooser();
    ClickWidget(Chooser()->CancelButton());
    Frames(1);
    ASSERT_EQ(Chooser(), nullptr);
    EXPECT_EQ(Editor()->Field()->Layout().layers, built.layers);

    // Deleting asks first; "Abbrechen" on the question keeps the file.
    OpenChooser();
    ClickWidget(Chooser()->DeleteButton());
    // The question opens over the chooser and is owned by it; answering it hands control back to
    // the chooser.
    NMahJong::CQuestionWnd* question = Chooser()->Question();
    ASSERT_EQ(TheActiveScreen, question);
    ClickWidget(question->CancelButton());
    ASSERT_EQ(TheActiveScreen, Chooser());
    EXPECT_TRUE(std::filesystem::exists(path));
    ClickWidget(Chooser()->DeleteButton());
    ASSERT_EQ(TheActiveScreen, Chooser()->Question());
    ClickWidget(Chooser()->Question()->OkButton());
    Frames(1);
    // The last layout gone: the chooser closed as cancelled, the board stays
    // and becomes a new layout.
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(Chooser(), nullptr);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_TRUE(Editor()->CustomLayouts().empty());
    // An empty path means that no file stands behind the board any more.
    EXPECT_EQ(Editor()->EditedPath(), "");
    EXPECT_EQ(Editor()->Field()->CountTiles(), 144);

    // No own layouts: "Laden" opens nothing and changes nothing.
    ClickWidget(Editor()->LoadButton());
    EXPECT_EQ(Chooser(), nullptr);
    EXPECT_EQ(TheActiveScreen, TheGameScreen);
    EXPECT_EQ(Editor()->Field()->Layout().layers, built.layers);
}

// The first row of the preview in which a tile is drawn (not the key colour).
int TopTileRow(const OClip* preview) {
    const OBitmap* p = preview ? preview->GetFrameBitmap(0) : nullptr;
    if (!p) return -1;
    for (int y = 0; y < p->Height(); ++y)
        for (int x = 0; x < p->Width(); ++x)
            if (p->GetPixel(x, y) != p->GetColorKey()) return y;
    return -1;
}

TEST_F(EditorSession, TheChooserStepsThroughTheListAndDeletesTheShownLayout) {
    std::vector<std::string> paths;
    int row = 2;  // each layout's tiles lower than the one before
    for (const char* name : {"data/custom/0000.mj", "data/custom/0001.mj", "data/custom/0002.mj"}) {
        paths.push_back(folder.Write(name, session::FourTileLayout(row)));
        row += 4;
    }
    OpenEditor();
    OpenChooser();
    NMahJong::CSelectMJ* chooser = Chooser();
    ASSERT_TRUE(chooser->NextArrow()->visible);
    ASSERT_TRUE(chooser->PreviousArrow()->visible);
    ExpectPreview();
    // Every step shows the layout stepped to.
    std::vector<int> tops = {TopTileRow(chooser->Preview())};
    for (int expected : {1, 2, 0}) {
        ClickControl(chooser->NextArrow());
        EXPECT_EQ(chooser->Index(), expected);
        ExpectPreview();
        tops.push_back(TopTileRow(chooser->Preview()));
    }
    EXPECT_GE(tops[0], 0);
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[2]);
    EXPECT_EQ(tops[3], tops[0]);
    ClickControl(chooser->PreviousArrow());
    EXPECT_EQ(chooser->Index(), 2);
    ExpectPreview();

    // The last entry deleted while shown: the first becomes current.
    ClickWidget(chooser->DeleteButton());
    ClickWidget(chooser->Question()->OkButton());
    ASSERT_EQ(TheActiveScreen, chooser);
    EXPECT_EQ(chooser->Index(), 0);
    EXPECT_FALSE(std::filesystem::exists(paths[2]));
    EXPECT_TRUE(std::filesystem::exists(paths[0]));
    EXPECT_TRUE(std::filesystem::exists(paths[1]));
    EXPECT_EQ(Editor()->CustomLayouts(), std::vector<std::string>(paths.begin(), paths.begin() + 2));
    ExpectPreview();
    // The arrows stay after a deletion; stepping goes on over what is left.
    ClickControl(chooser->NextArrow());
    EXPECT_EQ(chooser->Index(), 1);
    ClickControl(chooser->NextArrow());
    EXPECT_EQ(chooser->Index(), 0);

    // A middle file deleted, then the one after it chosen: the files are
    // renumbered, and the chosen one is loaded under its new name.
    ClickControl(chooser->NextArrow());
    ClickWidget(chooser->DeleteButton());
    ClickWidget(chooser->Question()->OkButton());
    ASSERT_EQ(Chooser(), chooser);
    ClickWidget(chooser->OkButton());
    Frames(1);
    ASSERT_EQ(Chooser(), nullptr);
    EXPECT_EQ(Editor()->EditedPath(), paths[0]);
    EXPECT_EQ(Editor()->Field()->CountTiles(), 4);
    EXPECT_EQ(Editor()->Question(), nullptr);
}

// A damaged own layout is previewed as what it is: no board's fallback
// message, no other layout in its place, and "Ok" does not choose it.
TEST_F(EditorSession, ADamagedOwnLayoutShowsTheChoosersMessageAndCannotBeChosen) {
    folder.Write("data/custom/0000.mj", session::FourTileLayout());
    folder.Write("data/custom/0001.mj", "kein MahJong");
    OpenEditor();
    OpenChooser();
    NMahJong::CSelectMJ* chooser = Chooser();
    ExpectPreview();
    EXPECT_FALSE(chooser->UnreadableLabel()->IsShown());
    run->hb.ClearLog();
    ClickControl(chooser->NextArrow());
    ASSERT_EQ(chooser->Index(), 1);
    EXPECT_FALSE(run->hb.LogContains("box")) << "no message box over the chooser";
    EXPECT_EQ(chooser->Preview(), nullptr);
    EXPECT_TRUE(chooser->UnreadableLabel()->IsShown());
    EXPECT_STREQ(chooser->UnreadableLabel()->GetText(), NMahJong::CSelectMJ::kUnreadableText);
    EXPECT_TRUE(chooser->DeleteButton()->IsShown()) << "a damaged own layout can still be deleted";
    Frames(1);
    ASSERT_TRUE(run->hb.SaveFrame((kShotFolder / "editor_chooser_damaged.png").string()));
    const int tiles = Editor()->Field()->CountTiles();
    ClickWidget(chooser->OkButton());
    Frames(1);
    EXPECT_EQ(Chooser(), chooser);
    EXPECT_EQ(TheActiveScreen, chooser);
    EXPECT_EQ(chooser->Result, NMahJong::CSelectMJ::Open);
    EXPECT_FALSE(run->hb.LogContains("box"));
    EXPECT_EQ(Editor()->Field()->CountTiles(), tiles);
    // Back on the good one: its preview, and "Ok" loads it.
    ClickControl(chooser->PreviousArrow());
    ExpectPreview();
    EXPECT_FALSE(chooser->UnreadableLabel()->IsShown());
    ClickWidget(chooser->OkButton());
    Frames(1);
    ASSERT_EQ(Chooser(), nullptr);
    EXPECT_EQ(Editor()->Field()->CountTiles(), 4);
}

// The chooser's delete question is drawn without the question box's shadows.
TEST_F(EditorSession, TheChoosersDeleteQuestionHasNoShadows) {
    folder.Write("data/custom/0000.mj", session::FourTileLayout());
    OpenEditor();
    OpenChooser();
    for (int open = 0; open < 2; ++open) {
        ClickWidget(Chooser()->DeleteButton());
        NMahJong::CQuestionWnd* question = Chooser()->Question();
        ASSERT_EQ(TheActiveScreen, question);
        EXPECT_FALSE(question->Shadows());
        for (const OClip* c : question->Clips()) EXPECT_NE(c->z, 25) << "a shadow strip";
        ClickWidget(question->CancelButton());
        ASSERT_EQ(TheActiveScreen, Chooser());
    }
}

// Covers the cases that give nothing to show. The chooser is built directly here, since the editor
// does not open one for an empty list.
TEST_F(EditorSession, AnEmptyListOrNoPictureGivesNoPreview) {
    OpenEditor();
    std::vector<std::string> none;
    NMahJong::CSelectMJ chooser(0, &TheGameScreen->Cfg, &none, TheGameScreen->Owner(), 0, 0, 502, 305);
    EXPECT_EQ(chooser.Preview(), nullptr);
    EXPECT_FALSE(chooser.DeleteButton()->IsShown());
    EXPECT_EQ(chooser.CurrentPath(), nullptr);

    OBitmap board(800, 600);
    board.Fill();
    // No board, a size of zero in either direction and a bitmap without pixels all give null
    // instead of a picture.
    EXPECT_EQ(NMahJong::CSelectMJ::MakePreview(nullptr, 280, 210), nullptr);
    EXPECT_EQ(NMahJong::CSelectMJ::MakePreview(&board, 0, 0), nullptr);
    EXPECT_EQ(NMahJong::CSelectMJ::MakePreview(&board, 280, 0), nullptr);
    const OBitmap empty;
    EXPECT_EQ(NMahJong::CSelectMJ::MakePreview(&empty, 280, 210), nullptr);
    // The caller owns the returned bitmap, hence the smart pointer.
    std::unique_ptr<OBitmap> p(NMahJong::CSelectMJ::MakePreview(&board, 280, 210));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Width(), 280);
    EXPECT_EQ(p->GetPixel(0, 0), 0xa0a168);
    EXPECT_EQ(p->GetPixel(279, 209), 0xa0a168);
}

// Rectangle of a widget, a control or a clip in window pixels.
struct Box {
    int x0, y0, x1, y1;
    bool Inside(int w, int h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
// A label reports both corners itself; the fractions are cut off.
Box Of(const CLabel* w) {
    OPoint3 a = w->GetPos(), b = w->GetEndPos();
    return {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y)};
}
// A clip has a corner and a size, so the far corner is their sum.
Box Of(const OClip* c) {
    return {static_cast<int>(c->x), static_cast<int>(c->y), static_cast<int>(c->x) + c->width,
            static_cast<int>(c->y) + c->height};
}

// Besides keeping pictures for the eye, checks the arrangement by rectangles and the drawing by
// sampled pixels, first for the editor and then for its save question.
TEST_F(EditorSession, ScreenshotOfTheEditorWithAFewTiles) {
    OpenEditor();
    ASSERT_EQ(PlaceBlock(0, 10, 4, 3, 2), 6);
    ASSERT_EQ(PlaceBlock(1, 12, 6, 1, 1), 1);
    // The pointer over a free place of layer 1 shows the cursor there.
    int cx, cy;
    // Layer 1 is still current after the last placed tile, so the cursor is expected on that
    // layer.
    Editor()->Field()->CellPoint(1, 16, 6, cx, cy);
    Move(cx, cy);
    Frames(2);
    const std::string shot = (kShotFolder / "editor_screen.png").string();
    ASSERT_TRUE(run->hb.SaveFrame(shot));

    CConstrGame* editor = Editor();
    // Seven of 144 tiles are placed.
    EXPECT_STREQ(editor->TilesLeftLabel()->GetText(), "137");
    // Every widget lies on the screen, and no two overlap.
    std::vector<Box> boxes = {Of(editor->NewButton()), Of(editor->LoadButton()), Of(editor->SaveButton()),
                              Of(editor->BackButton()), Of(editor->TilesLeftLabel()),
                              Of(editor->LayersCaption()), Of(editor->ShowUpperBox())};
    for (int i = 0; i < editor->ChoosableLayers(); ++i) boxes.push_back(Of(editor->LayerButtons()[i]));
    // Starting j at i + 1 compares each pair once and no box with itself.
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_TRUE(boxes[i].Inside(800, 600)) << i;
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].Overlaps(boxes[j])) << i << " " << j;
    }
    // The board's field lies left of the layer buttons and above the buttons.
    const CConstrField* field = editor->Field();
    // The tiles of the lowest layer stand for the field's extent towards the buttons.
    for (const NMahJong::CConstrDie* d : field->Tiles(0)) {
        Box t = Of(d->GetPicture());
        EXPECT_LT(t.x1, Of(editor->LayerButtons()[0]).x0);
        EXPECT_LT(t.y1, Of(editor->NewButton()).y0);
    }
    EXPECT_TRUE(field->Cursor()->visible);
    EXPECT_EQ(field->GetCurrentLayerIndex(), 1);
    EXPECT_TRUE(editor->LayerButtons()[1]->IsChecked());

    // The pictures show: a placed tile differs from the background around
    // the field, and the layer buttons are drawn.
    const uint32_t background = run->hb.PixelAt(40, 300);
    const OClip* tile = field->Tiles(0).front()->GetPicture();
    // Counts sampled pixels, as some of a tile's may happen to match the background.
    int differs = 0;
    for (int y = 0; y < tile->height; y += 4)
        for (int x = 0; x < tile->width; x += 4)
            differs += run->hb.PixelAt(static_cast<int>(tile->x) + x, static_cast<int>(tile->y) + y) != background;
    EXPECT_GT(differs, 20);
    const OClip* button = editor->LayerButtons()[0];
    // Compares the button's middle with a point 20 pixels to the left of its edge, which is
    // outside the button.
    EXPECT_NE(run->hb.PixelAt(static_cast<int>(button->x) + button->width / 2,
                              static_cast<int>(button->y) + button->height / 2),
              run->hb.PixelAt(static_cast<int>(button->x) - 20, static_cast<int>(button->y) + 10));

    // The save question over the editor: its lines and buttons inside the
    // box, none over another.
    ClickWidget(editor->SaveButton());
    NMahJong::CQuestionWnd* box = editor->Question();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(TheActiveScreen, box);
    Frames(1);
    ASSERT_TRUE(run->hb.SaveFrame((kShotFolder / "editor_question.png").string()));
    EXPECT_TRUE(kit::ShowsPicture(box->Background(), "clp/sqw.clp")) << "read when the first question opens";
    std::vector<Box> parts = {Of(box->OkButton()), Of(box->CancelButton())};
    for (const CLabel* l : box->TitleLines()) parts.push_back(Of(l));
    for (const CLabel* l : box->TextLines()) parts.push_back(Of(l));
    // Two buttons and three lines of text; a missing line would otherwise pass unnoticed.
    ASSERT_EQ(parts.size(), 5u);
    for (size_t i = 0; i < parts.size(); ++i) {
        // The five pixels keep the parts off the box's right and bottom border.
        EXPECT_TRUE(parts[i].Inside(box->Width() - 5, box->Height() - 5)) << i;
        for (size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(parts[i].Overlaps(parts[j])) << i << " " << j;
    }
    AnswerQuestion(false);
    EXPECT_EQ(editor->Question(), nullptr);
    // Cancelling the save leaves the 6 + 1 placed tiles as they were.
    EXPECT_EQ(editor->Field()->CountTiles(), 7);
}

// Does for the chooser and its delete question what the test before does for the editor. Two
// layouts are written so that the arrows are shown and can be measured.
TEST_F(EditorSession, ScreenshotOfTheChooserOverTheEditor) {
    folder.Write("data/custom/0000.mj", session::FourTileLayout());
    folder.Write("data/custom/0001.mj", session::FourTileLayout());
    OpenEditor();
    OpenChooser();
    NMahJong::CSelectMJ* chooser = Chooser();
    Frames(1);
    ASSERT_TRUE(run->hb.SaveFrame((kShotFolder / "editor_chooser.png").string()));
    // Inside the frame, none over another; the preview between the arrows,
    // above the buttons and below the title.
    const Box frame = Of(chooser->Frame());
    EXPECT_TRUE(frame.Inside(chooser->Width(), chooser->Height()));
    // The order counts: the overlap check below leaves out one pair by index, the title at 3 and
    // the preview at 6.
    std::vector<Box> parts = {Of(chooser->OkButton()),  Of(chooser->CancelButton()), Of(chooser->DeleteButton()),
                              Of(chooser->Title()),     Of(chooser->NextArrow()),    Of(chooser->PreviousArrow()),
                              Of(chooser->Preview())};
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(parts[i].Inside(chooser->Width() - 5, chooser->Height() - 5)) << i;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            // The title lies in front of the preview's top rows, which are
            // the board's background (transparent).
            if (i == 3 && j == 6) continue;
            EXPECT_FALSE(parts[i].Overlaps(parts[j])) << i << " " << j;
        }
    }
    // The preview is drawn: its middle differs from the chooser's frame.
    const Box p = Of(chooser->Preview());
    std::set<uint32_t> colours;
    // The preview's box is relative to the chooser, so the chooser's corner is added to reach
    // pixels of the frame. Two pixels at each side are skipped to stay clear of the transparent
    // border.
    for (int y = p.y0 + 2; y < p.y1 - 2; y += 5)
        for (int x = p.x0 + 2; x < p.x1 - 2; x += 5) colours.insert(run->hb.PixelAt(chooser->X() + x, chooser->Y() + y));
    EXPECT_GT(colours.size(), 5u);

    // The delete question over the chooser.
    ClickWidget(chooser->DeleteButton());
    NMahJong::CQuestionWnd* box = chooser->Question();
    ASSERT_EQ(TheActiveScreen, box);
    Frames(1);
    ASSERT_TRUE(run->hb.SaveFrame((kShotFolder / "editor_chooser_question.png").string()));
    // Measured against the question's own size, since its parts are placed relative to it.
    std::vector<Box> lines = {Of(box->OkButton()), Of(box->CancelButton())};
    for (const CLabel* l : box->TitleLines()) lines.push_back(Of(l));
    for (const CLabel* l : box->TextLines()) lines.push_back(Of(l));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].Inside(box->Width() - 5, box->Height() - 5)) << i;
        for (size_t j = i + 1; j < lines.size(); ++j) EXPECT_FALSE(lines[i].Overlaps(lines[j])) << i << " " << j;
    }
    // Cancelling returns to the chooser, which stayed open underneath.
    ClickWidget(box->CancelButton());
    EXPECT_EQ(TheActiveScreen, chooser);
}

}  // namespace
