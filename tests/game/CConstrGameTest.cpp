// The layout editor driven as the game screen drives it: mouse moves, clicks
// on the board, on the layer buttons and on the editor's buttons, the
// question boxes answered, and the own layout files it writes over a real
// folder. The layer buttons and the check box come from the generated game
// folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/OClipControl.h"
#include "game/CConstrField.h"
#include "game/CConstrGame.h"
#include "game/CFieldLayer.h"
#include "game/OwnLayouts.h"
#include "interface/CBubleButton.h"
#include "interface/CQuestionWnd.h"
#include "support/GameFixtures.h"
#include "support/OrdinaryUser.h"

namespace fs = std::filesystem;
using NMahJong::CConstrGame;
using NMahJong::CQuestionWnd;

namespace {

// The game screen's part: commands and ticks go to the game.
struct EditorScreen : AMyEngine {
    using AMyEngine::AMyEngine;
    // Not owned. Start() points it at the new editor; while it is null, OnCommand drops the
    // command. It must be cleared before the screen can send commands again once the editor is
    // gone.
    NMahJong::CAGame* game = nullptr;
    void OnCommand(CLabel* w) override {
        if (game) game->OnCommand(w);
    }
};

struct EditorTest : gamefix::GameTest {
    std::unique_ptr<CConstrGame> editor;
    // The same object as the inherited screen, kept under its own type so that Start() can set its
    // game pointer. It needs no delete of its own.
    EditorScreen* editorScreen = nullptr;
    OClip checkBox;

    // The editor is not built here. A test can still put files into data/custom or change cfg, and
    // the editor meets them as they are when the test calls Start().
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(fs::exists(gamefix::kGameDir + "/clp/bs/1.clp")) << "no generated game folder";
        fs::copy(gamefix::kGameDir + "/clp/bs", dir.Path("clp/bs"));
        fs::create_directories(dir.Path("data/custom"));
        cfg.m_work_dir = dir.Path();
        cfg.m_layers_count = 8;
        cfg.m_question_wnd_x = cfg.m_question_wnd_y = -1;
        cfg.m_question_wnd_w = 500;
        cfg.m_question_wnd_h = 300;
        cfg.m_vnew = {10, 563, -10};
        cfg.m_vload = {104, 563, -10};
        cfg.m_vsave = {234, 563, -10};
        cfg.m_vback = {436, 563, -10};
        cfg.m_vlayers = {736, 296, -10};
        cfg.m_layerswidth = 10;
        cfg.m_vconstruct_dies = {6, 38, -10};
        TheButtonBubble = {&cfg.m_btn_left, &cfg.m_btn_right, &cfg.m_btn_piece};
        TheTitleBubble = {&cfg.m_btn_left, &cfg.m_btn_right, &cfg.m_btn_piece};
        TheGlyphFonts[0] = TheGlyphFonts[1] = TheGlyphFonts[2] = font;
        // The shared check box picture, as the game screen loads it.
        auto* box = new OClipButton();
        ASSERT_TRUE(box->Load((gamefix::kGameDir + "/clp/but3.clp").c_str()));
        // The three null entries put the check box at index 3. TearDown deletes each entry in
        // turn, which does nothing for the null ones.
        for (int i = 0; i < 3; ++i) TheButtonClips.push_back(nullptr);
        TheButtonClips.push_back(box);

        // The base class has already made a plain screen. It is replaced by one that passes
        // commands on, and active is cleared first because it may still point at the deleted
        // screen; Activate then makes the new screen the active one.
        delete screen;
        active = nullptr;
        editorScreen = new EditorScreen(&win, 0, 0, 800, 600);
        screen = editorScreen;
        screen->SetRedrawMode(OEngine::RedrawDirtyRects);
        screen->Activate(&active);
    }
    // The editor goes first because it was built with pointers to cfg and the screen, and it may
    // still have a question box open. The globals are emptied because the bubbles point into this
    // fixture's cfg and would dangle in the next test. The base class comes last.
    void TearDown() override {
        editor.reset();
        for (OClipButton* b : TheButtonClips) delete b;
        TheButtonClips.clear();
        TheButtonBubble = TheTitleBubble = {};
        TheGlyphFonts[0] = TheGlyphFonts[1] = TheGlyphFonts[2] = nullptr;
        GameTest::TearDown();
    }
    void Start() {
        editor = std::make_unique<CConstrGame>(&cfg, screen, nullptr);
        editorScreen->game = editor.get();
    }
    CConstrField& Field() { return *editor->Field(); }
    std::string Own(const std::string& name) const { return dir.Path("data/custom/" + name); }

    // One frame of the game screen: its widgets, then the game's update.
    void Tick() {
        // While a question box is open, active is the box and it alone gets the frame, so neither
        // the screen nor the editor moves on. Otherwise the pointer is handed over before Update,
        // so that the update works with this frame's position.
        if (active == screen) {
            screen->Tick(30);
            editor->SetPointer(hb.cursorX, hb.cursorY);
            editor->Update(30);
        } else {
            active->Tick(30);
        }
    }
    void Move(int x, int y) {
        // Tick() takes the pointer from hb and not from the mouse event, so both have to be given
        // the same position. Setting one without the other is what the fast move test does on
        // purpose.
        hb.cursorX = x;
        hb.cursorY = y;
        active->OnMouseMove(x, y);
    }
    // A left click as the game screen passes it: the game first, then the
    // widgets and controls unless the game used it.
    void LeftClick(int x, int y) {
        Move(x, y);
        Tick();
        active->OnLButtonDown(x, y);
        // With a box open the first test is already true, so OnLeftClick is not called and the
        // click cannot reach the board beneath the box. On the screen the button release is held
        // back when OnLeftClick returns true.
        if (active != screen || !editor->OnLeftClick(x, y)) active->OnLButtonUp(x, y);
        Tick();
    }
    // The click goes straight to the editor and passes by the widgets. Unlike LeftClick it does
    // not look at active, so use it while no question box is open.
    void RightClick(int x, int y) {
        Move(x, y);
        Tick();
        editor->OnRightClick(x, y);
        Tick();
    }
    // The result is in the coordinates of whatever holds the widget: the screen for the editor's
    // buttons, the box for the buttons of a question box. A widget from x 10 to x 90 gives 50;
    // fractions are cut off.
    static void Middle(const CLabel* w, int& x, int& y) {
        OPoint3 a = w->GetPos(), b = w->GetEndPos();
        x = static_cast<int>((a.x + b.x) / 2);
        y = static_cast<int>((a.y + b.y) / 2);
    }
    void Press(const CLabel* button) {
        int x, y;
        Middle(button, x, y);
        LeftClick(x, y);
        Tick();
    }
    // Answers the open question box with its "Ok" or "Abbrechen".
    void Answer(bool ok) {
        // A failed ASSERT in a helper leaves the helper and not the test that called it, so the
        // test runs on after a missing box.
        CQuestionWnd* box = editor->Question();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(active, box);
        int x, y;
        Middle(ok ? static_cast<CLabel*>(box->OkButton()) : box->CancelButton(), x, y);
        // The places of the buttons count from the corner of the box, while a click is given in
        // screen coordinates, so the corner is added.
        LeftClick(box->X() + x, box->Y() + y);
        // This check has to come before the last Tick. A box that reports a failed save, such as
        // QuestionCount, opens only in that later frame; if the frame ran first, active would be
        // the new box and the check would fail.
        ASSERT_EQ(active, screen);
        Tick();
    }
    // The layer must be one whose button is on the screen: 0 to 4 with the eight layers of SetUp.
    // The buttons above these exist in the list but are not controls of the screen, so a click
    // there chooses nothing.
    void ChooseLayer(int l) {
        const OClipCheckBox* b = editor->LayerButtons()[l];
        LeftClick(static_cast<int>(b->x) + b->width / 2, static_cast<int>(b->y) + b->height / 2);
    }
    // The cell counts on the current layer, so call ChooseLayer first. The answer comes from the
    // tile count before and after the click: a refused tile leaves the count as it was and gives
    // false.
    bool PlaceAt(int cx, int cy) {
        int x, y;
        Field().CellPoint(Field().GetCurrentLayerIndex(), cx, cy, x, y);
        int before = Field().CountTiles();
        LeftClick(x, y);
        return Field().CountTiles() == before + 1;
    }
    // Like PlaceAt, but true means exactly one tile fewer. A covered tile or an empty place leaves
    // the count alone and gives false.
    bool RemoveAt(int cx, int cy) {
        int x, y;
        Field().CellPoint(Field().GetCurrentLayerIndex(), cx, cy, x, y);
        int before = Field().CountTiles();
        RightClick(x, y);
        return Field().CountTiles() == before - 1;
    }
    // Takes a top tile away and puts it back: the same layout, but changed.
    void Touch() {
        // This needs the layout of BuildDealable, where cell (12, 4) of layer 2 holds the first
        // tile of the top block and nothing lies over it. Layer 2 stays chosen afterwards.
        ChooseLayer(2);
        ASSERT_TRUE(RemoveAt(12, 4));
        ASSERT_TRUE(PlaceAt(12, 4));
    }
    int PlaceBlock(int layer, int x0, int y0, int w, int h) {
        // A tile covers 2 x 2 cells, hence the steps of two. A block of 14 x 8 tiles from (0, 0)
        // fills columns 0 to 27 and rows 0 to 15 and returns 112. Refused tiles lower the result,
        // which the callers compare with w * h.
        ChooseLayer(layer);
        int placed = 0;
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j) placed += PlaceAt(x0 + 2 * i, y0 + 2 * j);
        return placed;
    }
    // 144 tiles over three layers, placed by clicks.
    void BuildDealable() {
        // The order is bottom up because an upper tile needs something to rest on. The middle
        // block covers columns 8 to 19 and rows 4 to 11, the top one columns 12 to 15 of the same
        // rows, so each lies wholly on the block below it.
        ASSERT_EQ(PlaceBlock(0, 0, 0, 14, 8), 112);
        ASSERT_EQ(PlaceBlock(1, 8, 4, 6, 4), 24);
        ASSERT_EQ(PlaceBlock(2, 12, 4, 2, 4), 8);
    }
    // 144 tiles, one of them resting on a single column of cells.
    void BuildUndealable() {
        // Layer 0 is filled completely, and layer 1 has tiles in columns 0 to 27. The last tile
        // covers columns 27 and 28, so just column 27 carries it. The editor accepts that, but a
        // deal wants all four cells below a slot filled. The sum is 128 + 14 + 1 + 1 = 144.
        ASSERT_EQ(PlaceBlock(0, 0, 0, 16, 8), 128);
        ASSERT_EQ(PlaceBlock(1, 0, 0, 14, 1), 14);
        ASSERT_EQ(PlaceBlock(2, 0, 0, 1, 1), 1);
        ASSERT_EQ(PlaceBlock(2, 27, 0, 1, 1), 1);
    }
    void SaveAndConfirm() {
        // The board must be changed and hold at least one tile, or no box opens and the helper
        // stops at the ASSERT. A refused or failed save leaves a second box open on return, which
        // the test has to answer.
        Press(editor->SaveButton());
        ASSERT_NE(editor->Question(), nullptr);
        EXPECT_EQ(editor->Question()->Tag, CConstrGame::QuestionSave);
        Answer(true);
    }
    std::string Texts(const std::vector<CLabel*>& lines) {
        // The lines are joined with a bar so that one comparison covers both the texts and where
        // they break. Blanks at the start of a line, as in " MahJong", belong to the label's own
        // text.
        std::string all;
        for (const CLabel* l : lines) all += std::string(all.empty() ? "" : "|") + l->GetText();
        return all;
    }
};

TEST_F(EditorTest, ANewEditorShowsItsWidgetsAndAnEmptyBoard) {
    Start();
    Tick();
    EXPECT_STREQ(editor->TilesLeftLabel()->GetText(), "144");
    EXPECT_DOUBLE_EQ(editor->TilesLeftLabel()->GetPos().x, 6);
    EXPECT_EQ(Field().Layers().size(), 8u);
    ASSERT_EQ(editor->LayerButtons().size(), 8u);
    // All eight layers get a button, but five are on the screen. Their y is 290 + 35 * (i + 1):
    // 325 for the first and 465 for the fifth.
    EXPECT_EQ(editor->ChoosableLayers(), 5);
    for (int i = 0; i < 8; ++i) {
        const OClipCheckBox* b = editor->LayerButtons()[i];
        EXPECT_DOUBLE_EQ(b->x, 765);
        EXPECT_DOUBLE_EQ(b->y, 290 + 35 * (i + 1));
        EXPECT_EQ(screen->HasControl(b), i < 5) << i;
        EXPECT_EQ(b->IsChecked(), i == 0) << i;
    }
    EXPECT_DOUBLE_EQ(editor->LayerButtons()[4]->y, 465);
    EXPECT_TRUE(screen->HasControl(editor->ShowUpperBox()));
    EXPECT_FALSE(editor->ShowUpperBox()->IsChecked());
    const std::pair<const CBubleButton*, double> buttons[] = {
        {editor->NewButton(), 10}, {editor->LoadButton(), 104},
        {editor->SaveButton(), 234}, {editor->BackButton(), 436}};
    for (auto [b, x] : buttons) {
        EXPECT_TRUE(screen->HasWidget(b));
        EXPECT_DOUBLE_EQ(b->GetPos().x, x) << b->GetText();
        EXPECT_DOUBLE_EQ(b->GetPos().y, 563) << b->GetText();
    }
    // The literal is split after \xfc because a hex escape takes in every hex digit that follows,
    // and the c of the next part would be one.
    EXPECT_STREQ(editor->BackButton()->GetText(), "Zur\xfc" "ck zum Spiel");
    EXPECT_STREQ(editor->LayersCaption()->GetText(), "Ebenen");
    EXPECT_FALSE(screen->HasWidget(editor->TilesLeftLabel()));
    // The state is -1 while the editor runs and 0 once the player has left it.
    EXPECT_EQ(editor->GetState(), -1);
}

TEST_F(EditorTest, ClicksBuildALayoutThatIsSavedAndLoadedBackTheSame) {
    Start();
    EXPECT_TRUE(PlaceAt(0, 0));
    Tick();
    EXPECT_STREQ(editor->TilesLeftLabel()->GetText(), "143");
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(RemoveAt(0, 0));
    EXPECT_EQ(Field().CountTiles(), 0);
    BuildDealable();
    Tick();
    EXPECT_STREQ(editor->TilesLeftLabel()->GetText(), "000");
    EXPECT_EQ(Field().GetCurrentLayerIndex(), 2);
    EXPECT_TRUE(editor->LayerButtons()[2]->IsChecked());
    EXPECT_FALSE(editor->LayerButtons()[0]->IsChecked());
    EXPECT_FALSE(PlaceAt(20, 4));  // no 145th tile

    SaveAndConfirm();
    EXPECT_EQ(editor->Question(), nullptr);
    EXPECT_FALSE(editor->IsModified());
    EXPECT_EQ(editor->EditedPath(), Own("0000.mj"));
    EXPECT_EQ(editor->CustomLayouts(), std::vector<std::string>{Own("0000.mj")});
    // Kept as the one reference for what follows: the file on disk, the board after the load, and
    // the file again after leaving without a save.
    SLayout built = Field().Layout();
    SLayout onDisk;
    ASSERT_EQ(onDisk.Read(Own("0000.mj"), Field().Limits()), ELayoutRead::Ok);
    EXPECT_EQ(onDisk.layers, built.layers);
    EXPECT_EQ(onDisk.name, "Name");
    EXPECT_EQ(onDisk.author, "Ersteller");

    // A new layout, then the saved one loaded back.
    Press(editor->NewButton());
    // The layout has just been saved, so the new board comes at once, without a question to
    // answer.
    EXPECT_EQ(Field().CountTiles(), 0);
    EXPECT_TRUE(editor->EditedPath().empty());
    editor->LoadLayout(Own("0000.mj"));
    EXPECT_EQ(editor->Question(), nullptr);
    EXPECT_EQ(Field().Layout().layers, built.layers);
    EXPECT_EQ(editor->EditedPath(), Own("0000.mj"));
    EXPECT_TRUE(editor->LayerButtons()[2]->IsChecked());

    // After a change that keeps 144 tiles, leaving asks first; "Abbrechen"
    // leaves without saving.
    Touch();
    Press(editor->BackButton());
    ASSERT_NE(editor->Question(), nullptr);
    EXPECT_EQ(editor->Question()->Tag, CConstrGame::QuestionSave);
    Answer(false);
    Tick();
    EXPECT_EQ(editor->GetState(), 0);
    EXPECT_EQ(TempDir::ReadAll(Own("0000.mj")), built.Compose());
}

TEST_F(EditorTest, AfterASaveLeavingAsksNothing) {
    Start();
    BuildDealable();
    SaveAndConfirm();
    Press(editor->BackButton());
    EXPECT_EQ(editor->Question(), nullptr);
    Tick();
    EXPECT_EQ(editor->GetState(), 0);
}

// Saving asks when the board is changed and not empty; two tiles are enough, as the next test
// shows. Leaving is stricter and asks for a changed board with all 144 tiles.
TEST_F(EditorTest, SpeichernOnAnUnchangedOrEmptyBoardAsksNothing) {
    Start();
    Press(editor->SaveButton());
    EXPECT_EQ(editor->Question(), nullptr);
    EXPECT_TRUE(PlaceAt(0, 0));
    EXPECT_TRUE(RemoveAt(0, 0));
    Press(editor->SaveButton());  // changed, but empty
    EXPECT_EQ(editor->Question(), nullptr);
    Press(editor->BackButton());  // an incomplete layout is dropped without a question
    Tick();
    EXPECT_EQ(editor->GetState(), 0);
}

TEST_F(EditorTest, AnIncompleteLayoutGetsTheCountError) {
    Start();
    ASSERT_EQ(PlaceBlock(0, 0, 0, 2, 1), 2);
    SaveAndConfirm();
    ASSERT_NE(editor->Question(), nullptr);
    // The count is checked after the player has agreed to save, so this second box replaces the
    // first. Just its Ok button is shown, and that is the one Answer() must press.
    EXPECT_EQ(editor->Question()->Tag, CConstrGame::QuestionCount);
    EXPECT_EQ(Texts(editor->Question()->TitleLines()), "Fehler| MahJong");
    EXPECT_EQ(Texts(editor->Question()->TextLines()), "Du musst|144 Werkzeuge.");
    EXPECT_TRUE(editor->Question()->OkButton()->IsShown());
    EXPECT_FALSE(editor->Question()->CancelButton()->IsShown());
    Answer(true);
    EXPECT_EQ(editor->Question(), nullptr);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(fs::is_empty(dir.Path("data/custom")));
}

TEST_F(EditorTest, ALayoutThatCannotBeDealtIsRefused) {
    Start();
    BuildUndealable();
    SaveAndConfirm();
    ASSERT_NE(editor->Question(), nullptr);
    EXPECT_EQ(editor->Question()->Tag, CConstrGame::QuestionHard);
    EXPECT_EQ(Texts(editor->Question()->TitleLines()), "Fehler|MahJong|Erstellung");
    EXPECT_EQ(Texts(editor->Question()->TextLines()), "Deine MahJong| Level| ist schwer| zu schaffen.");
    EXPECT_FALSE(editor->Question()->OkButton()->IsShown());
    EXPECT_TRUE(editor->Question()->CancelButton()->IsShown());
    // This box shows the cancel button alone, the reverse of the count error, so the answer has to
    // be false. Pressing it does not throw the layout away: the board stays modified.
    Answer(false);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(fs::is_empty(dir.Path("data/custom")));
}

TEST_F(EditorTest, ALayoutWithTooFewFreeTilesIsRefusedAsHardToSolve) {
    Start();
    // 144 tiles that the test deal fills, but only the six ends of the top
    // rows are free: most deals of it would have no first move.
    for (int l = 0; l < 3; ++l) ASSERT_EQ(PlaceBlock(l, 0, 0, 16, 3), 48);
    ASSERT_EQ(Field().CountFreeTiles(), 6);
    SaveAndConfirm();
    ASSERT_NE(editor->Question(), nullptr);
    EXPECT_EQ(editor->Question()->Tag, CConstrGame::QuestionHard);
    EXPECT_EQ(Texts(editor->Question()->TextLines()), "Deine MahJong| Level| ist schwer| zu schaffen.");
    Answer(false);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(fs::is_empty(dir.Path("data/custom")));
}

TEST_F(EditorTest, TheCommandOfAChoosableLayerButtonSelectsItsLayer) {
    Start();
    const auto& buttons = editor->LayerButtons();
    ASSERT_EQ(editor->ChoosableLayers(), 5);
    editor->OnCommand(static_cast<OClip*>(buttons[3]));
    EXPECT_EQ(Field().GetCurrentLayerIndex(), 3);
    EXPECT_EQ(Field().Cursor()->GetFrame(), 3);
    // A hidden top layer's button, and other controls, change nothing.
    editor->OnCommand(static_cast<OClip*>(buttons[5]));
    editor->OnCommand(static_cast<OClip*>(editor->ShowUpperBox()));
    EXPECT_EQ(Field().GetCurrentLayerIndex(), 3);
    editor->OnCommand(static_cast<OClip*>(buttons[0]));
    EXPECT_EQ(Field().GetCurrentLayerIndex(), 0);
    EXPECT_TRUE(PlaceAt(0, 0));
}

TEST_F(EditorTest, NewLayoutsTakeTheFirstFreeNameAndSavesStayWithTheirFile) {
    dir.Write("data/custom/0000.mj", "a");
    dir.Write("data/custom/0002.mj", "b");
    Start();  // renumbers: 0002.mj becomes 0001.mj
    EXPECT_EQ(editor->CustomLayouts(), (std::vector<std::string>{Own("0000.mj"), Own("0001.mj")}));
    EXPECT_EQ(TempDir::ReadAll(Own("0001.mj")), "b");
    BuildDealable();
    SaveAndConfirm();
    // After the renumbering 0000.mj and 0001.mj are taken, which makes 0002.mj the first free
    // name.
    EXPECT_EQ(editor->EditedPath(), Own("0002.mj"));
    // A second save of the changed layout writes the same file.
    Touch();
    SaveAndConfirm();
    EXPECT_EQ(editor->EditedPath(), Own("0002.mj"));
    EXPECT_EQ(editor->CustomLayouts().size(), 3u);

    // The file before it is deleted: the edited file moves down to 0001.mj
    // and is saved there; no other file is written.
    fs::remove(Own("0000.mj"));
    Touch();
    SaveAndConfirm();
    // Renumbering closes the gap: "b" goes from 0001.mj to 0000.mj and the edited file from
    // 0002.mj to 0001.mj. The edited path has to move along, or the save would leave a third file
    // behind.
    EXPECT_EQ(editor->EditedPath(), Own("0001.mj"));
    EXPECT_EQ(TempDir::ReadAll(Own("0000.mj")), "b");
    EXPECT_EQ(editor->CustomLayouts().size(), 2u);

    // The edited file itself deleted: the next save makes a new file.
    fs::remove(Own("0001.mj"));
    Touch();
    SaveAndConfirm();
    // The name is the same as before, but the file is new: with 0000.mj alone in the folder,
    // 0001.mj is again the first free name. The file with "b" must not be overwritten in its
    // place.
    EXPECT_EQ(editor->EditedPath(), Own("0001.mj"));
    EXPECT_EQ(TempDir::ReadAll(Own("0000.mj")), "b");
}

TEST_F(EditorTest, AFailedWriteIsReportedAndTheChangesStay) {
    dir.Write("data/custom/0000.mj", "a");
    Start();
    BuildDealable();
    // Without write permission on the folder no new file can be made in it, while 0000.mj can
    // still be read and listed.
    fs::permissions(dir.Path("data/custom"), fs::perms::owner_write | fs::perms::group_write |
                                                 fs::perms::others_write,
                    fs::perm_options::remove);
    {
        OrdinaryUser user;
        Press(editor->BackButton());  // asks to save first
        ASSERT_NE(editor->Question(), nullptr);
        Answer(true);
        ASSERT_NE(editor->Question(), nullptr);
        EXPECT_EQ(editor->Question()->Tag, CConstrGame::QuestionWrite);
        EXPECT_TRUE(editor->Question()->OkButton()->IsShown());
        Answer(true);
    }
    // The right is given back before the checks, because the files in the folder cannot be removed
    // without it when the test cleans up.
    fs::permissions(dir.Path("data/custom"), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(editor->IsModified());
    EXPECT_TRUE(editor->EditedPath().empty());
    EXPECT_EQ(Field().CountTiles(), 144);
    Tick();
    // The question came from the back button, and a good save would have let the editor close. The
    // failed write calls the leaving off, and the extra Tick shows that it does not happen a frame
    // later either.
    EXPECT_EQ(editor->GetState(), -1);  // the player stays with his layout
    EXPECT_EQ(editor->CustomLayouts(), std::vector<std::string>{Own("0000.mj")});
    EXPECT_EQ(TempDir::ReadAll(Own("0000.mj")), "a");
}

TEST_F(EditorTest, AnUnreadableOwnLayoutGivesAnEmptyBoardAndAMessage) {
    dir.Write("data/custom/0000.mj", "Name\r\nAutor\r\n-5\r\n16\r\n1\r\n0\r\n");
    Start();
    BuildDealable();
    editor->LoadLayout(Own("0000.mj"));
    ASSERT_NE(editor->Question(), nullptr);
    EXPECT_EQ(editor->Question()->Tag, CConstrGame::QuestionRead);
    Answer(true);
    EXPECT_EQ(Field().Layers().size(), 8u);
    // The 144 tiles placed before the load are gone as well: a failed read does not bring the old
    // board back. As the edited path is empty, a later save would take a free name and leave the
    // unreadable file alone.
    EXPECT_EQ(Field().CountTiles(), 0);
    EXPECT_TRUE(editor->EditedPath().empty());
    EXPECT_TRUE(editor->LayerButtons()[0]->IsChecked());
    EXPECT_TRUE(PlaceAt(0, 0));
}

TEST_F(EditorTest, UpperLayersShowThroughTheCheckBox) {
    Start();
    ASSERT_EQ(PlaceBlock(0, 0, 0, 1, 1), 1);
    ASSERT_EQ(PlaceBlock(1, 0, 0, 1, 1), 1);
    ChooseLayer(0);
    const OClip* upper = Field().Tiles(1).front()->GetPicture();
    EXPECT_FALSE(upper->visible);
    const OClipCheckBox* box = editor->ShowUpperBox();
    LeftClick(static_cast<int>(box->x) + box->width / 2, static_cast<int>(box->y) + box->height / 2);
    EXPECT_TRUE(box->IsChecked());
    EXPECT_TRUE(Field().ShowUpperLayers());
    EXPECT_TRUE(upper->visible);
    LeftClick(static_cast<int>(box->x) + box->width / 2, static_cast<int>(box->y) + box->height / 2);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_FALSE(upper->visible);
}

TEST_F(EditorTest, NoLayerCountInTheSettingsStillGivesOneLayer) {
    cfg.m_layers_count = 0;
    Start();
    EXPECT_EQ(Field().Layers().size(), 1u);
    ASSERT_EQ(editor->LayerButtons().size(), 1u);
    EXPECT_TRUE(editor->LayerButtons()[0]->IsChecked());
    // One layer and its button are made even for a count of 0, but a single layer leaves nothing
    // to choose between, so the number of choosable layers is 0 and not 1.
    EXPECT_EQ(editor->ChoosableLayers(), 0);
    EXPECT_TRUE(PlaceAt(0, 0));
}

TEST_F(EditorTest, TheEditorTakesAnOpenQuestionBoxWithIt) {
    Start();
    ASSERT_EQ(PlaceBlock(0, 0, 0, 1, 1), 1);
    Press(editor->SaveButton());
    ASSERT_NE(editor->Question(), nullptr);
    ASSERT_EQ(active, editor->Question());
    // The box is still the active window here. Destroying the editor has to hand active back to
    // the screen, or the next event would go to a deleted box.
    editor.reset();
    // The screen would otherwise pass its next command to the deleted editor. TearDown resets the
    // already empty pointer again, which does nothing.
    editorScreen->game = nullptr;
    EXPECT_EQ(active, screen);
}

}  // namespace

namespace {

TEST_F(EditorTest, AClickRightAfterAFastMoveLandsWhereItHappens) {
    Start();
    int ax, ay, bx, by;
    Field().CellPoint(0, 0, 0, ax, ay);
    Field().CellPoint(0, 10, 6, bx, by);
    Move(ax, ay);
    Tick();  // the cursor shows cell (0, 0)
    // The position is set without a mouse event or a frame, so the board's own cursor still stands
    // on cell (0, 0) when the click arrives. The tile must land on (10, 6), the place given with
    // the click.
    hb.cursorX = bx;
    hb.cursorY = by;
    ASSERT_TRUE(editor->OnLeftClick(bx, by));  // no frame between the move and the click
    ASSERT_EQ(Field().Tiles(0).size(), 1u);
    EXPECT_EQ(Field().Tiles(0).front()->GetX(), 10);
    EXPECT_EQ(Field().Tiles(0).front()->GetY(), 6);
    Move(ax, ay);
    Tick();
    // The same the other way round: the cursor has been moved back to (0, 0), where there is no
    // tile, and the right click names (10, 6). The count falls to 0 if the click's own position is
    // used.
    EXPECT_TRUE(editor->OnRightClick(bx, by));
    EXPECT_EQ(Field().CountTiles(), 0);
}

}  // namespace
