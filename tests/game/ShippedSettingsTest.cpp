// The settings file of the game folder, as the data generator wrote it: every
// key readable, the board fitting every shipped layout, and each screen's
// widgets inside the screen and clear of each other and of the tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/OClip.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "game/CFieldLayer.h"
#include "game/CMahJongCfg.h"
#include "game/SLayout.h"
#include "tools/lib/SettingsCheck.h"

namespace {

const std::string kGame = TAMAREL_GAME_DIR;

// Sizes of the shipped pictures: tiles, the bubbles of buttons and labels
// (caps and one piece per character of the second glyph font), titles, the
// glyph cells, check boxes and arrow buttons.
constexpr int kTileW = 44, kTileH = 56;
constexpr int kCapW = 12, kPieceW = 16, kBubbleH = 26;
constexpr int kTitleCapW = 15, kTitlePieceW = 22, kTitleH = 41;
constexpr int kGlyphW = 16, kGlyphH = 20, kSmallGlyphW = 12, kSmallGlyphH = 16;
constexpr int kBoxW = 30, kArrowW = 36;
constexpr int kLayerPictures = 9;

int BubbleW(int pieces) { return 2 * kCapW + pieces * kPieceW; }
int Chars(const std::string& text1252) { return static_cast<int>(text1252.size()); }

struct Box {
    std::string name;
    double x, y, w, h;
    bool fromSettings = true;  // placed by the settings (the others are built in)
    double Right() const { return x + w; }
    double Bottom() const { return y + h; }
    bool Overlaps(const Box& o) const {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    bool InsideScreen() const { return x >= 0 && y >= 0 && Right() <= 800 && Bottom() <= 600; }
};

Box At(const std::string& name, const OPoint3& p, double w, double h) { return {name, p.x, p.y, w, h}; }
Box Fixed(const std::string& name, double x, double y, double w, double h) { return {name, x, y, w, h, false}; }

CMahJongCfg& Shipped() {
    static CMahJongCfg cfg;
    static bool read = false;
    if (!read) {
        read = true;
        std::string text;
        if (ReadKeyedFile(kGame + "/mahjong.cfg", text, OKeys::Settings)) {
            OPropertyFile props;
            props.Parse(text);
            cfg.ReadKeys(props);
        }
    }
    return cfg;
}

std::vector<SLayout> ShippedLayouts() {
    std::vector<SLayout> out;
    SLayoutLimits limits = SLayoutLimits::FromCfg(Shipped(), kLayerPictures);
    for (const std::string& path : ListLayoutFiles(kGame)) {
        SLayout l;
        EXPECT_EQ(l.Read(path, limits), ELayoutRead::Ok) << path;
        out.push_back(l);
    }
    return out;
}

// Every tile of every shipped layout where the board puts it.
std::vector<Box> ShippedTiles() {
    CMahJongCfg& cfg = Shipped();
    std::vector<Box> tiles;
    for (const SLayout& layout : ShippedLayouts()) {
        for (size_t l = 0; l < layout.layers.size(); ++l) {
            CFieldLayer layer(nullptr, layout.layers[l], &cfg);
            OPoint3 o = LayerOrigin(cfg, static_cast<int>(l));
            layer.SetOrigin(o.x, o.y, o.z);
            std::vector<SCellPos> origins;
            FindTiles(layout.layers[l], &origins, static_cast<int>(l));
            for (const SCellPos& t : origins) {
                OPoint3 p = layer.CellToScreen(t.x, t.y, kTileW, kTileH);
                tiles.push_back({layout.name + " tile", p.x, p.y, kTileW, kTileH});
            }
        }
    }
    return tiles;
}

// The title strip that every kind shares: the kind title (with "Mah Jong"
// but in the editor), the picture buttons on their bar placed from the close
// button, and the demonstration labels near the bottom.
std::vector<Box> TitleStrip(bool editor) {
    const CMahJongCfg& c = Shipped();
    int w = BubbleW(9) + (editor ? 0 : BubbleW(8));
    std::vector<Box> b = {Fixed("kind title", (800 - w) / 2, 5, w, kBubbleH)};
    double barX = c.m_vclose.x - 4 * kGlyphW - kCapW;
    b.push_back(Box{"picture buttons", barX, c.m_vclose.y - 5, static_cast<double>(BubbleW(5)), kBubbleH});
    if (!editor) {
        int pitch = static_cast<int>(1.2 * kGlyphW), demo = 10 * pitch, play = 7 * pitch;
        int x = (800 - (demo + 15 + play)) / 2;
        b.push_back(Fixed("demonstration labels", x, 550, demo + 15 + play, kGlyphH));
        b.push_back(At("Men\xFC", c.m_vmenu, BubbleW(4), kBubbleH));
        if (c.m_vhintbtn.x == -1)
            b.push_back(Box{"Tipp", 800.0 - BubbleW(4), 600.0 - 5 - kBubbleH, static_cast<double>(BubbleW(4)), kBubbleH});
        else
            b.push_back(At("Tipp", c.m_vhintbtn, BubbleW(4), kBubbleH));
    }
    return b;
}

// The column of the bonus bar: "BONUS" and a number downwards, the picture
// below them, and the bubbles that start 30 pixels above.
Box BonusColumn(const std::string& name, const OPoint3& p) {
    return {name, p.x - 7, p.y - 30, 24, 280};
}

std::vector<Box> GameScreen(const std::string& kind) {
    const CMahJongCfg& c = Shipped();
    std::vector<Box> b = TitleStrip(false);
    if (kind == "classic" || kind == "shuffle") {
        b.push_back(Fixed("tiles label", 6, 3, BubbleW(3), kBubbleH));
        b.push_back(Fixed("score label", 120, 3, BubbleW(4), kBubbleH));
        b.push_back(Fixed("Spiel w\xE4hlen", 0, 36, BubbleW(12), kBubbleH));
        if (kind == "shuffle") b.push_back(Fixed("reshuffle label", 275, 3, BubbleW(17), kBubbleH));
        return b;
    }
    b.push_back(Fixed("Spiel w\xE4hlen", 0, 3, BubbleW(12), kBubbleH));
    b.push_back(At("tiles left", c.m_vdies, BubbleW(3), kBubbleH));
    b.push_back(At("score", c.m_vscore, BubbleW(6), kBubbleH));
    if (kind == "word") {
        b.push_back(At("reshuffles", c.m_vwordgamereshuffles, BubbleW(17), kBubbleH));
        b.push_back(At("word", c.m_vcompil_word, BubbleW(20), kBubbleH));
        b.push_back(At("suggestions", c.m_vprev_text, 10 * kGlyphW, 2 * kGlyphH));
        b.push_back(BonusColumn("bonus", c.m_vbonus));
    } else {
        b.push_back(At("reshuffles", c.m_vmathgamereshuffles, BubbleW(17), kBubbleH));
        b.push_back(At("equation", c.m_vcompil_math, BubbleW(20), kBubbleH));
        b.push_back(At("L\xF6schen", c.m_vclear, BubbleW(7), kBubbleH));
        b.push_back(BonusColumn("bonus", c.m_vbonus_math));
    }
    return b;
}

std::vector<Box> EditorScreen() {
    const CMahJongCfg& c = Shipped();
    std::vector<Box> b = TitleStrip(true);
    b.push_back(At("tiles to place", c.m_vconstruct_dies, BubbleW(3), kBubbleH));
    b.push_back(At("Neu", c.m_vnew, BubbleW(3), kBubbleH));
    b.push_back(At("Laden", c.m_vload, BubbleW(5), kBubbleH));
    b.push_back(At("Speichern", c.m_vsave, BubbleW(9), kBubbleH));
    b.push_back(At("Zur\xFC" "ck zum Spiel", c.m_vback, BubbleW(16), kBubbleH));
    if (c.m_layerswidth == -1)
        b.push_back(At("layer caption", c.m_vlayers, kSmallGlyphW, 6 * kSmallGlyphH));
    else
        b.push_back(At("layer caption", c.m_vlayers, 5 * c.m_layerswidth + kSmallGlyphW, kSmallGlyphH));
    for (int i = 1; i <= c.m_layers_count - 3; ++i)
        b.push_back(Fixed("layer button " + std::to_string(i), 765, 290 + 35 * i, kBoxW, kBoxW));
    b.push_back(Fixed("upper layers box", 760, 530, kBoxW, kBoxW));
    return b;
}

// The places the editor's cursor can reach: the whole field on every layer
// the player can choose.
std::vector<Box> EditorField() {
    const CMahJongCfg& c = Shipped();
    std::vector<Box> field;
    for (int l = 0; l < c.m_layers_count - 3; ++l) {
        OPoint3 o = LayerOrigin(c, l);
        double w = (kTileW - c.m_delta_x) * c.m_field_width + c.m_delta_x;
        double h = (kTileH - c.m_delta_y) * c.m_field_height + c.m_delta_y;
        field.push_back({"field layer " + std::to_string(l), o.x, o.y - c.m_delta_y, w, h});
    }
    return field;
}

// Every box inside the screen; every box the settings place clear of every
// other box and of the tiles (the tiles are placed by the settings too).
void ExpectApart(const std::vector<Box>& boxes, const std::vector<Box>& tiles) {
    for (const Box& a : boxes) {
        EXPECT_TRUE(a.InsideScreen()) << a.name << " at " << a.x << ", " << a.y;
        for (const Box& t : tiles)
            if (a.Overlaps(t)) {
                ADD_FAILURE() << a.name << " lies over " << t.name << " at " << t.x << ", " << t.y;
                break;
            }
        if (!a.fromSettings) continue;
        for (const Box& b : boxes)
            if (&a != &b && a.Overlaps(b)) ADD_FAILURE() << a.name << " overlaps " << b.name;
    }
    for (const Box& t : tiles) EXPECT_TRUE(t.InsideScreen()) << t.name << " at " << t.x << ", " << t.y;
}

}  // namespace

TEST(ShippedSettings, DeciphersAndHoldsEveryKeyWithAValueOfItsType) {
    std::string text;
    ASSERT_TRUE(ReadKeyedFile(kGame + "/mahjong.cfg", text, OKeys::Settings));
    OPropertyFile props;
    ASSERT_EQ(props.Parse(text), 0);
    EXPECT_EQ(settings::CheckSettingsText(props), std::vector<std::string>{});
    // Each key read finds its value (status 0), none falls back to a default.
    for (const CMahJongCfg::SKey& k : CMahJongCfg::Keys()) {
        if (k.type == CMahJongCfg::EKeyType::Position)
            EXPECT_EQ(props.GetIntArray(k.name).size(), 3u) << k.name;
        else
            props.GetString(k.name, nullptr);
        EXPECT_EQ(props.Status(), 0) << k.name;
    }
}

TEST(ShippedSettings, BoardGeometryOfTheTiles) {
    const CMahJongCfg& c = Shipped();
    EXPECT_EQ(c.m_field_width, 16);
    EXPECT_EQ(c.m_field_height, 8);
    EXPECT_GE(c.m_layers_count, 6);
    EXPECT_LE(c.m_layers_count, kLayerPictures);
    EXPECT_EQ(c.m_delta_x, 4);
    EXPECT_EQ(c.m_delta_y, 4);
    // Higher layers move right and up and come to the front, by more than the
    // depth spread of one layer's cells.
    EXPECT_GT(c.layer_dpos_x, 0);
    EXPECT_LT(c.layer_dpos_y, 0);
    EXPECT_LT(c.layer_dpos_z, -0.01 * (2 * c.m_field_width + 2 * c.m_field_height));
    // Tiles lie in front of the backgrounds (depth 500 and more) and behind the
    // labels and buttons (depth below 0).
    for (int l = 0; l < c.m_layers_count; ++l) {
        double z = LayerOrigin(c, l).z;
        EXPECT_GT(z - 0.01 * 2 * c.m_field_height, 0) << l;
        EXPECT_LT(z + 0.01 * 2 * c.m_field_width, 500) << l;
    }
    // A click below the layer line ends a demonstration: the line lies under
    // the title strip and above every tile.
    EXPECT_GE(c.layer_pos_y, 40);
    for (const Box& t : ShippedTiles()) EXPECT_GE(t.Bottom(), c.layer_pos_y);
    EXPECT_GT(c.m_hint, 0);
    EXPECT_GT(c.m_score_per_jong, 0);
    EXPECT_TRUE(c.m_kind);
}

TEST(ShippedSettings, EveryShippedLayoutFitsTheBoard) {
    const CMahJongCfg& c = Shipped();
    std::vector<SLayout> layouts = ShippedLayouts();
    ASSERT_EQ(layouts.size(), 10u);
    for (const SLayout& l : layouts) {
        EXPECT_LE(l.width2, 2 * c.m_field_width) << l.name;
        EXPECT_LE(l.height2, 2 * c.m_field_height) << l.name;
        EXPECT_LE(static_cast<int>(l.layers.size()), c.m_layers_count - 3) << l.name;  // the editor's choosable layers
    }
    std::vector<Box> tiles = ShippedTiles();
    ASSERT_EQ(tiles.size(), 1440u);
    for (const Box& t : tiles) EXPECT_TRUE(t.InsideScreen()) << t.name << " at " << t.x << ", " << t.y;
}

TEST(ShippedSettings, GameScreensKeepWidgetsApartAndOffTheTiles) {
    std::vector<Box> tiles = ShippedTiles();
    for (const char* kind : {"classic", "shuffle", "word", "arithmetic"}) {
        SCOPED_TRACE(kind);
        ExpectApart(GameScreen(kind), tiles);
    }
    SCOPED_TRACE("editor");
    ExpectApart(EditorScreen(), EditorField());
}

TEST(ShippedSettings, MenuButtonsCentredBelowTheDragStrip) {
    const CMahJongCfg& c = Shipped();
    const std::pair<const char*, OPoint3> buttons[] = {
        {"Neues Spiel", c.m_vnewgame}, {"Demo", c.m_vdemo},       {"Optionen", c.m_voptions},
        {"Hilfe", c.m_vhelp},          {"Highscore", c.m_vtop10}, {"Mehr Spiele", c.m_vmoregames},
        {"Weiter", c.m_vcontinue},     {"Beenden", c.m_vexit},    {"Editor", c.m_veditor},
        {"Spiel w\xE4hlen", c.m_vpickgame},
    };
    std::vector<Box> boxes;
    for (const auto& [text, p] : buttons) {
        int w = BubbleW(Chars(text));
        double x = p.x == -1 ? (800 - w) / 2 : p.x;
        boxes.push_back({text, x, p.y, static_cast<double>(w), kBubbleH});
        EXPECT_GT(p.y, 40) << text;  // a press at y 40 or above drags the window
    }
    ExpectApart(boxes, {});
}

TEST(ShippedSettings, GamePickerPreviewBetweenItsArrowsUnderTheKinds) {
    const CMahJongCfg& c = Shipped();
    std::vector<Box> b;
    const std::pair<const char*, OPoint3> kinds[] = {
        {"Klassisches MahJong", c.m_vpsimple},
        {"Wort-MahJong", c.m_vpword},
        {"Rechen-MahJong", c.m_vpmath},
        {"Shuffle-MahJong", c.m_vpreshuffle},
    };
    for (const auto& [text, p] : kinds) {
        b.push_back(At(std::string(text) + " box", p, kBoxW, kBoxW));
        b.push_back(Box{text, p.x + kBoxW + 5, p.y, static_cast<double>(BubbleW(Chars(text))), kBubbleH});
        EXPECT_GE(p.y, 15 + kTitleH) << text;  // under the title
    }
    int captionW = BubbleW(Chars("Steingrafik"));
    if (c.m_vptilelayot.x == -1)
        b.push_back(Box{"Steingrafik", (800.0 - captionW) / 2, c.m_vpreshuffle.y + kBoxW + 10,
                        static_cast<double>(captionW), kBubbleH});
    else
        b.push_back(At("Steingrafik", c.m_vptilelayot, captionW, kBubbleH));
    ASSERT_NE(c.m_vppreview.x, -1);  // the click areas use the key's numbers
    b.push_back(At("preview", c.m_vppreview, c.m_pprevwidth + 2, c.m_pprevheight + 2));
    b.push_back(At("next", c.m_vpnext, kArrowW, kArrowW));
    b.push_back(Box{"previous", 800 - kArrowW - c.m_vpnext.x, c.m_vpprev.y, kArrowW, kArrowW});
    b.push_back(Fixed("Ok", 210, 600 - 20 - kGlyphH, BubbleW(2), kBubbleH));
    b.push_back(Fixed("Abbrechen", 800 - 210 - BubbleW(9), 600 - 20 - kGlyphH, BubbleW(9), kBubbleH));
    int titleW = 2 * kTitleCapW + 12 * kTitlePieceW;
    b.push_back(Fixed("title", (795 - titleW) / 2, 15, titleW, kTitleH));
    ExpectApart(b, {});
    // The preview is the 800 x 600 board scaled evenly.
    EXPECT_EQ(c.m_pprevwidth * 600, c.m_pprevheight * 800);
}

TEST(ShippedSettings, OptionsAndHighScoresUseTheirBuiltInPlacesButForTheArrows) {
    const CMahJongCfg& c = Shipped();
    const OPoint3* builtIn[] = {
        &c.m_vcurrentskin, &c.m_vpreviewb, &c.m_vsoundcheck, &c.m_vsound, &c.m_vsoundscroll,
        &c.m_vmusiccheck, &c.m_vmusic, &c.m_vmusicscroll, &c.m_vautosavecheck, &c.m_vautosave,
        &c.m_veffects, &c.m_vhintcheck, &c.m_vhint, &c.m_vok, &c.m_vcancel, &c.m_vt10ok,
        &c.m_vt10publish, &c.m_vt10clear, &c.m_vt10caption, &c.m_vt10mahjong, &c.m_vt10gkind,
        &c.m_vhintbtn, &c.m_vquendrik,
    };
    for (const OPoint3* p : builtIn) EXPECT_EQ(p->x, -1);
    // The arrows have no built-in place; the preview lies between them, above
    // the sound box (built in at y 300), wide enough for a row of tiles.
    Box next = At("next", c.m_vnext, kArrowW, kArrowW), prev = At("previous", c.m_vpred, kArrowW, kArrowW);
    ExpectApart({next, prev}, {});
    double x0 = next.Right() + 5, xe = prev.x - 5, y0 = 100, ye = 300 - 50;
    EXPECT_GE(xe - x0, 12 * kTileW);
    EXPECT_GE(ye - y0, 2 * kTileH);
    EXPECT_GT(next.y, y0);
    EXPECT_LT(next.Bottom(), ye);
}

TEST(ShippedSettings, WindowsFitTheScreen) {
    const CMahJongCfg& c = Shipped();
    struct Wnd {
        const char* name;
        int x, y, w, h;
    };
    const Wnd windows[] = {
        {"layout chooser", c.m_select_mj_x, c.m_select_mj_y, c.m_select_mj_w, c.m_select_mj_h},
        {"question", c.m_question_wnd_x, c.m_question_wnd_y, c.m_question_wnd_w, c.m_question_wnd_h},
        {"game over", c.m_game_over_wnd_x, c.m_game_over_wnd_y, c.m_game_over_wnd_w, c.m_game_over_wnd_h},
        {"new game", c.m_new_game_wnd_x, c.m_new_game_wnd_y, c.m_new_game_wnd_w, c.m_new_game_wnd_h},
    };
    for (const Wnd& w : windows) {
        Box b{w.name, static_cast<double>(CMahJongCfg::CenteredX(w.x, w.w)),
              static_cast<double>(CMahJongCfg::CenteredY(w.y, w.h)), static_cast<double>(w.w),
              static_cast<double>(w.h)};
        EXPECT_TRUE(b.InsideScreen()) << w.name;
        EXPECT_GE(w.w, 300) << w.name;
        EXPECT_GE(w.h, 200) << w.name;
    }
    // The chooser's preview (280 x 210 at 110, 35) and its buttons fit inside.
    EXPECT_GE(c.m_select_mj_w, 110 + 280 + 30 + kArrowW);
    EXPECT_GE(c.m_select_mj_h, 35 + 210 + 10 + kBubbleH);
}

TEST(ShippedSettings, TheChecksUseTheSizesOfTheShippedPictures) {
    struct Picture {
        const char* path;
        int w, h;
    };
    const Picture pictures[] = {
        {"clp/Game/sk0.clp", kTileW, kTileH}, {"clp/ld.clp", kTileW, kTileH},
        {"clp/lv.clp", kCapW, kBubbleH},      {"clp/eb.clp", kPieceW, kBubbleH},
        {"clp/blv.clp", kTitleCapW, kTitleH}, {"clp/beb.clp", kTitlePieceW, kTitleH},
        {"clp/a2.clp", kGlyphW, kGlyphH},     {"clp/a3.clp", kSmallGlyphW, kSmallGlyphH},
        {"clp/but3.clp", kBoxW, kBoxW},       {"clp/but7.clp", kBoxW, kBoxW},
        {"clp/bs/1.clp", kBoxW, kBoxW},       {"clp/bs/n.clp", kArrowW, kArrowW},
        {"clp/cl.clp", kGlyphW, kBubbleH - 6},          {"clp/jp1.clp", 497, 300},
        {"clp/sqw.clp", 760, 380},
    };
    for (const Picture& p : pictures) {
        OClip clip;
        if (!clip.Load((kGame + "/" + p.path).c_str())) {
            ADD_FAILURE() << p.path << " cannot be read";
            continue;
        }
        EXPECT_EQ(clip.width, p.w) << p.path;
        EXPECT_EQ(clip.height, p.h) << p.path;
    }
    // The layer pictures provide every layer of the settings.
    OClip ld;
    ASSERT_TRUE(ld.Load((kGame + "/clp/ld.clp").c_str()));
    EXPECT_GE(ld.GetFrameCount(), Shipped().m_layers_count);
    // The question box and the layout chooser are their pictures and 5 pixels
    // of shadow.
    EXPECT_EQ(Shipped().m_question_wnd_w, 760 + 5);
    EXPECT_EQ(Shipped().m_question_wnd_h, 380 + 5);
    EXPECT_EQ(Shipped().m_select_mj_w, 497 + 5);
    EXPECT_EQ(Shipped().m_select_mj_h, 300 + 5);
}
