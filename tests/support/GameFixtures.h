// Fixtures for tests of the game rules: settings with a board geometry, a
// classic tile set, layer pictures, marker, shadow, smoke and label clips
// built in memory, the highlight clip written as a file, silent game sounds,
// and a headless 800 x 600 widget screen the game draws on.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/OClip.h"
#include "engine/OSound.h"
#include "engine/OWindow.h"
#include "game/CAGame.h"
#include "game/CDie.h"
#include "game/CFieldLayer.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "interface/SoundIds.h"
#include "game/SFieldSection.h"
#include "interface/AMyEngine.h"
#include "interface/SharedResources.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/KitFixtures.h"
#include "support/TempDir.h"
#include "support/TestClips.h"
#include "tools/lib/ClipWriter.h"

namespace gamefix {

constexpr int kTileW = 44, kTileH = 56;
constexpr int kLayerPictures = 8;
inline const std::string kGameDir = TAMAREL_GAME_DIR;
inline std::string ShippedLayout(int n) {
    char name[16];
    std::snprintf(name, sizeof name, "/data/mj/%03d.mj", n);
    return kGameDir + name;
}

// The colour of face f in the test tile set.
inline int FaceColour(int f) { return 0x300000 + f * 0x000101; }

// A headless window and screen, settings and clips for boards and games.
struct GameTest : ::testing::Test {
    plat::HeadlessBackend hb;
    OWindow win;
    TempDir dir;
    std::filesystem::path oldDir;
    CMahJongCfg cfg;
    AMyEngine* screen = nullptr;
    OEngine* active = nullptr;
    OClip* tileSet = nullptr;
    OClip* tileSet2 = nullptr;
    OClip* layerPictures = nullptr;
    OClip* font = nullptr;
    int score = 0;
    OClip* oldSmoke = nullptr;
    bool oldEffects = true, oldStars = true, oldHints = true;

    void SetUp() override {
        plat::SetBackend(&hb);
        hb.CreateWindow("game", 800, 600, 0);
        win.SetFramePeriod(30);
        oldDir = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());

        cfg.layer_pos_x = 60;
        cfg.layer_pos_y = 100;
        cfg.layer_pos_z = 100;
        cfg.layer_dpos_x = -4;
        cfg.layer_dpos_y = -4;
        cfg.layer_dpos_z = -1;
        cfg.m_field_width = 16;
        cfg.m_field_height = 8;
        cfg.m_delta_x = 4;
        cfg.m_delta_y = 4;
        cfg.m_layers_count = 6;
        cfg.m_hint = 5000;
        cfg.m_score_per_jong = 10;
        cfg.m_work_dir = kGameDir;
        tileSet = new OClip();
        testclips::AddSolidFrames(tileSet, 42, kTileW, kTileH, FaceColour);
        tileSet2 = new OClip();
        testclips::AddSolidFrames(tileSet2, 42, kTileW, kTileH, [](int f) { return 0x500000 + f; });
        cfg.m_game_skins = {tileSet, tileSet2};
        layerPictures = new OClip();
        testclips::AddSolidFrames(layerPictures, kLayerPictures, kTileW, kTileH,
                                  [](int l) { return 0x705000 + l; });
        cfg.m_layer_pictures = layerPictures;
        testclips::AddSolidFrames(&cfg.m_mark_clip, 1, kTileW + 2, kTileH + 2,
                                  [](int) { return 0xFFFF00; });
        testclips::AddSolidFrames(&cfg.m_shadow_clip, 1, kTileW, kTileH, [](int) { return 0x202020; });
        font = kit::GlyphFont(10, 14);
        cfg.m_glyph_font = font;
        for (OClip* part : {&cfg.m_btn_left, &cfg.m_btn_right, &cfg.m_btn_piece})
            testclips::AddSolidFrames(part, 1, 12, 30, [](int) { return 0x806040; });

        // The highlight: frame 0 the hint look, frame 1 the selected look.
        clipfile::Clip lbw;
        lbw.frames = {clipfile::SolidFrame(kTileW, kTileH, 0xFFFF80),
                      clipfile::SolidFrame(kTileW, kTileH, 0x8080FF)};
        std::filesystem::create_directories(dir.Path("clp"));
        ASSERT_TRUE(clipfile::WriteClipFile(dir.Path("clp/Lbw.clp"), lbw));

        oldSmoke = TheSmokeClip;
        TheSmokeClip = testclips::SolidClip(12, 8, 8, 0x909090);
        oldEffects = TheEffectsOn;
        oldStars = TheStarsEffect;
        oldHints = TheHintsOn;
        TheEffectsOn = TheStarsEffect = TheHintsOn = true;
        TheRunningScore = &score;

        std::string wav = dir.Path("silent.wav");
        {
            std::vector<uint8_t> bytes = kit::SilentWav();
            dir.Write("silent.wav", std::string(bytes.begin(), bytes.end()));
        }
        for (int id : {SoundPairRemoved, SoundTileSelected, SoundUndo, SoundTileHover,
                       SoundTileRefused, SoundBonus})
            ASSERT_TRUE(TheSound.Load(id, wav.c_str()));

        screen = new AMyEngine(&win, 0, 0, 800, 600);
        screen->SetRedrawMode(OEngine::RedrawDirtyRects);
        screen->Activate(&active);
        hb.ClearLog();
    }

    void TearDown() override {
        delete screen;
        screen = nullptr;
        TheSound.Shutdown();
        delete TheSmokeClip;
        TheSmokeClip = oldSmoke;
        TheEffectsOn = oldEffects;
        TheStarsEffect = oldStars;
        TheHintsOn = oldHints;
        TheRunningScore = nullptr;
        TheGameCfg = nullptr;
        delete tileSet;
        delete tileSet2;
        delete layerPictures;
        delete font;
        std::filesystem::current_path(oldDir);
        plat::SetBackend(nullptr);
    }

    int Count(const std::string& line) const { return hb.LogCount(line); }
    int Sounds(int id) const { return Count("sound play " + std::to_string(id)); }

    // The middle of a tile's picture, where a click reaches it.
    static int CenterX(const NMahJong::CDie* d) {
        return static_cast<int>(d->GetPicture()->x) + kTileW / 2;
    }
    static int CenterY(const NMahJong::CDie* d) {
        return static_cast<int>(d->GetPicture()->y) + kTileH / 2;
    }
    static void ClickOn(NMahJong::CGameField& board, const NMahJong::CDie* d) {
        board.Click(CenterX(d), CenterY(d));
    }
    // A screen frame after the game's update.
    void Frame(int ms = 30) { screen->Tick(ms); }
};

// A board section written by hand: tiles (layer, x, y, face) on layers of
// w x h cells whose slots are exactly the tiles' cells.
inline SFieldSection Section(int w, int h, int layers, const std::vector<STileRecord>& tiles,
                             int score = 0) {
    SFieldSection f;
    f.name = "Test";
    f.author = "Tests";
    f.width2 = w;
    f.height2 = h;
    f.score = score;
    for (int l = 0; l < layers; ++l) {
        CCellGrid g(w, h);
        g.Fill(CELL_EMPTY);
        f.layers.push_back(g);
    }
    for (const STileRecord& t : tiles)
        for (int x = t.x; x <= t.x + 1; ++x)
            for (int y = t.y; y <= t.y + 1; ++y) f.layers[t.layer].At(x, y) = CELL_TILE;
    f.tiles = tiles;
    return f;
}

// Loads a hand-made section into a board; the board's order is by depth.
inline bool Load(NMahJong::CGameField& board, const SFieldSection& f) {
    CTokenWriter w;
    f.Write(w);
    CTokenReader r;
    r.Assign(w);
    return board.ReadFieldSection(r);
}

// The tile of the board at (layer, x, y), or null.
inline NMahJong::CDie* TileAt(const NMahJong::CGameField& board, int layer, int x, int y) {
    for (NMahJong::CDie* d : board.Board())
        if (board.LayerIndex(d->GetLayer()) == layer && d->GetX() == x && d->GetY() == y) return d;
    return nullptr;
}

}  // namespace gamefix
