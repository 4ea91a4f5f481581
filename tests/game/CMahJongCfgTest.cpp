// The screen-layout settings read from an enciphered file written by the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/OBitmap.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "game/CMahJongCfg.h"
#include "interface/SharedResources.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/KitFixtures.h"
#include "support/TempDir.h"

namespace {

using Type = CMahJongCfg::EKeyType;

const std::string kFailBox = "box |Fehler beim Laden.\n Bitte neu installieren.";

// The keys every settings file must hold (the board's geometry), all zero.
const std::string kRequired =
    "layer_pos_x = 0\nlayer_pos_y = 0\nlayer_pos_z = 0\nlayer_dpos_x = 0\nlayer_dpos_y = 0\n"
    "layer_dpos_z = 0\nm_field_width = 0\nm_field_height = 0\nm_delta_x = 0\nm_delta_y = 0\n";

// A folder of its own as the current folder, the headless backend for the
// message box, and the program's end caught.
struct CfgTest : ::testing::Test {
    plat::HeadlessBackend hb;
    TempDir dir;
    std::unique_ptr<kit::ChangeDir> in;
    std::vector<int> exits;
    std::function<void(int)> oldHook;

    void SetUp() override {
        plat::SetBackend(&hb);
        in = std::make_unique<kit::ChangeDir>(dir.Path());
        oldHook = SetFatalExitHook([this](int code) { exits.push_back(code); });
    }
    void TearDown() override {
        SetFatalExitHook(oldHook);
        in.reset();
        plat::SetBackend(nullptr);
    }
    void WriteSettings(const std::string& text, const char* key = OKeys::Settings) {
        ASSERT_TRUE(WriteKeyedFile(dir.Path("mahjong.cfg"), text, key));
    }
    void WriteClip(const std::string& rel, int w, int h, int rgb = 0x336699) {
        std::vector<uint8_t> bytes = kit::RawClipFile(w, h, rgb);
        dir.Write(rel, std::string(bytes.begin(), bytes.end()));
    }
    std::vector<std::string> Boxes() const { return hb.LogLines("box "); }
    // Loads a file of one line per case and checks what the settings hold.
    struct Case {
        const char* line;
        std::function<bool(const CMahJongCfg&)> holds;
    };
    void CheckCases(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            WriteSettings(kRequired + c.line + "\n");
            CMahJongCfg cfg;
            cfg.Load();
            EXPECT_TRUE(c.holds(cfg));
        }
        ExpectLoaded();
    }
    void ExpectLoaded() {
        EXPECT_TRUE(exits.empty());
        EXPECT_TRUE(Boxes().empty());
    }
};

// A clip file whose first sub-clip reads and whose second names a frame that
// does not exist: the reader stops after filling the first.
std::string ClipWithBadSecondTable() {
    std::vector<uint8_t> v = kit::RawClipFile(3, 3, 0x112233);
    v[16] = 2;  // two sub-clip tables
    for (int frame : {0, 7}) {
        kit::Put32(v, 1);  // one entry
        for (uint32_t x : {0u, 0u, static_cast<uint32_t>(frame), 0x1000000u, 0u, 0u, 0u}) kit::Put32(v, x);
    }
    return std::string(v.begin(), v.end());
}

// The size of a clip's first frame, {0, 0} for an empty clip.
std::pair<int, int> FrameSize(const OClip& c) {
    const OBitmap* f = c.GetFrameBitmap(0);
    return f ? std::pair{f->Width(), f->Height()} : std::pair{0, 0};
}

}  // namespace

TEST_F(CfgTest, EveryKeyIsReadIntoItsOwnField) {
    // A distinct value per key, so that a key read into the wrong field shows.
    std::string text;
    const auto& keys = CMahJongCfg::Keys();
    for (size_t i = 0; i < keys.size(); ++i) {
        const CMahJongCfg::SKey& k = keys[i];
        int n = static_cast<int>(i) + 1;
        std::string v;
        switch (k.type) {
        case Type::Int: v = std::to_string(k.name == std::string("m_layers_count") ? 7 : n); break;
        case Type::Flag: v = "0"; break;
        case Type::Double: v = std::to_string(n) + ".25"; break;
        case Type::String: v = "\"clp/k" + std::to_string(n) + ".clp\""; break;
        case Type::Position: v = "[" + std::to_string(n) + " " + std::to_string(n + 1000) + " -" + std::to_string(n) + "]"; break;
        }
        text += std::string(k.name) + " = " + v + "\n";
    }
    WriteSettings(text);
    CMahJongCfg cfg;
    cfg.m_skin = 2;
    cfg.Load();
    ExpectLoaded();
    for (size_t i = 0; i < keys.size(); ++i) {
        const CMahJongCfg::SKey& k = keys[i];
        double n = static_cast<double>(i) + 1;
        SCOPED_TRACE(k.name);
        switch (k.type) {
        case Type::Int:
            EXPECT_EQ(cfg.*k.intField, k.name == std::string("m_layers_count") ? 7 : static_cast<int>(n));
            break;
        case Type::Flag: EXPECT_FALSE(cfg.*k.flagField); break;
        case Type::Double: EXPECT_EQ(cfg.*k.doubleField, n + 0.25); break;
        case Type::String: EXPECT_EQ(cfg.*k.stringField, "clp/k" + std::to_string(i + 1) + ".clp"); break;
        case Type::Position: EXPECT_EQ(cfg.*k.pointField, OPoint3(n, n + 1000, -n)); break;
        }
    }
    // Not keys of the file: the tile-set indexes stay, the shuffle index follows.
    EXPECT_EQ(cfg.m_skin, 2);
    EXPECT_EQ(*cfg.m_reshufskin, 2);
}

TEST_F(CfgTest, TheKeyTableCoversEveryPositionAndNamesEachKeyOnce) {
    const auto& keys = CMahJongCfg::Keys();
    std::map<std::string, int> seen;
    int positions = 0;
    for (const auto& k : keys) {
        ++seen[k.name];
        if (k.type == Type::Position) ++positions;
    }
    for (const auto& [name, n] : seen) EXPECT_EQ(n, 1) << name;
    EXPECT_EQ(positions, 71);
    EXPECT_EQ(keys.size(), 114u);
    // Read order: the layers first, the kind flag last, the editor's caption
    // pitch right after its position, the preview size after the positions.
    EXPECT_STREQ(keys.front().name, "layer_pos_x");
    EXPECT_STREQ(keys.back().name, "m_kind");
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        std::string name = keys[i].name, next = keys[i + 1].name;
        if (name == "m_vlayers") {
            EXPECT_EQ(next, "m_layerswidth");
        } else if (name == "m_shufgame") {
            EXPECT_EQ(next, "m_vscore");
        } else if (name == "m_vpprev") {
            EXPECT_EQ(next, "m_pprevwidth");
        }
    }
    EXPECT_EQ(CMahJongCfg::FindKey("m_vquendrik")->type, Type::Position);
    EXPECT_EQ(CMahJongCfg::FindKey("m_skin"), nullptr);
}

TEST_F(CfgTest, AFileWithOnlyTheRequiredKeysGivesTheDefaults) {
    WriteSettings("// nothing but the board's geometry\n" + kRequired);
    CMahJongCfg cfg;
    cfg.Load();
    ExpectLoaded();
    // The board is 0 x 0 with zero geometry (not the start values 21 x 11).
    EXPECT_EQ(cfg.m_field_width, 0);
    EXPECT_EQ(cfg.m_field_height, 0);
    EXPECT_EQ(cfg.m_layers_count, 0);
    EXPECT_EQ(cfg.layer_pos_y, 0);
    EXPECT_EQ(cfg.m_delta_x, 0);
    EXPECT_EQ(cfg.m_hint, 0);
    EXPECT_EQ(cfg.m_question_wnd_w, 0);
    // The fade values, background paths and the other defaults.
    EXPECT_EQ(cfg.m_d_alpha, 2);
    EXPECT_EQ(cfg.m_min_alpha, 170);
    EXPECT_EQ(cfg.m_mdt_alphabonus, 10);
    EXPECT_EQ(cfg.m_pdt_alphabonus, 10);
    EXPECT_EQ(cfg.m_wordgame, "clp/gb1.clp");
    EXPECT_EQ(cfg.m_mathgame, "clp/gb1.clp");
    EXPECT_EQ(cfg.m_game, "clp/gb2.clp");
    EXPECT_EQ(cfg.m_shufgame, "clp/gb1.clp");
    EXPECT_EQ(cfg.m_layerswidth, -1);
    EXPECT_EQ(cfg.m_pprevwidth, 550);
    EXPECT_EQ(cfg.m_pprevheight, 400);
    EXPECT_EQ(cfg.m_pprevalpha, 0);
    EXPECT_EQ(cfg.m_d_demo, 3);
    EXPECT_TRUE(cfg.m_kind);
    // The eleven game widgets keep their start places; the others are zero.
    EXPECT_EQ(cfg.m_vscore, OPoint3(130, 30, 450));
    EXPECT_EQ(cfg.m_vdies, OPoint3(10, 30, 450));
    EXPECT_EQ(cfg.m_vbonus, OPoint3(150, 80, 0));
    EXPECT_EQ(cfg.m_vcompil_word, OPoint3(300, 40, 0));
    EXPECT_EQ(cfg.m_vprev_text, OPoint3(500, 10, 0));
    EXPECT_EQ(cfg.m_vcompil_math, OPoint3(300, 40, 0));
    EXPECT_EQ(cfg.m_vbonus_math, OPoint3(450, 80, 0));
    EXPECT_EQ(cfg.m_vconstruct_dies, OPoint3(305, 42, 0));
    for (const OPoint3* p : {&cfg.m_vgamereshuffles, &cfg.m_vmathgamereshuffles, &cfg.m_vwordgamereshuffles})
        EXPECT_EQ(*p, OPoint3(10, 80, 0));
    EXPECT_EQ(cfg.m_vmenu, OPoint3());
    EXPECT_EQ(cfg.m_vpprev, OPoint3());
    // The shadow values are not keys.
    EXPECT_EQ(cfg.m_shadow_dx, -4);
    EXPECT_EQ(cfg.m_shadow_dy, -4);
    EXPECT_TRUE(cfg.m_shadow_on);
}

TEST_F(CfgTest, ValueFormsOfTheKeys) {
    const std::vector<Case> cases = {
        // Positions: the first three numbers; more are ignored, fewer keep the
        // rest, an empty array or a missing key keeps the position.
        {"m_vmenu = [4 563 -10 7 8]", [](auto& c) { return c.m_vmenu == OPoint3(4, 563, -10); }},
        {"m_vmenu = [  -1   5   6  ]", [](auto& c) { return c.m_vmenu == OPoint3(-1, 5, 6); }},
        {"m_vscore = [7]", [](auto& c) { return c.m_vscore == OPoint3(7, 30, 450); }},
        {"m_vscore = [7 8]", [](auto& c) { return c.m_vscore == OPoint3(7, 8, 450); }},
        {"m_vscore = []", [](auto& c) { return c.m_vscore == OPoint3(130, 30, 450); }},
        {"m_vscore = [2.9 3 4]", [](auto& c) { return c.m_vscore == OPoint3(2, 3, 4); }},
        // Whole numbers in decimal or hexadecimal; decimals for the geometry.
        {"m_hint = 0x1F", [](auto& c) { return c.m_hint == 31; }},
        {"m_hint = 1500ms", [](auto& c) { return c.m_hint == 1500; }},
        {"m_delta_x = 4.5", [](auto& c) { return c.m_delta_x == 4.5; }},
        {"layer_dpos_y = -4", [](auto& c) { return c.layer_dpos_y == -4; }},
        // Strings lose their quotes and escapes.
        {"m_game = \"clp/a\\\\b.clp\"", [](auto& c) { return c.m_game == "clp/a\\b.clp"; }},
        // The kind label shows for values above 0 and without the key.
        {"m_kind = 0", [](auto& c) { return !c.m_kind; }},
        {"m_kind = -3", [](auto& c) { return !c.m_kind; }},
        {"m_kind = 5", [](auto& c) { return c.m_kind; }},
        {"m_pprevalpha = 1", [](auto& c) { return c.m_kind; }},
    };
    CheckCases(cases);
}

TEST_F(CfgTest, PicturePathsStayInsideTheGameFolder) {
    auto is = [](const char* path) { return [path](const CMahJongCfg& c) { return c.m_game == path; }; };
    const std::vector<Case> cases = {
        {"m_game = \"/etc/passwd\"", is("clp/gb2.clp")},
        {"m_game = \"../other/gb2.clp\"", is("clp/gb2.clp")},
        {"m_game = \"clp/../../gb2.clp\"", is("clp/gb2.clp")},
        {"m_game = \"clp\\\\..\\\\..\\\\gb2.clp\"", is("clp/gb2.clp")},
        {"m_game = \"clp/..\"", is("clp/gb2.clp")},
        {"m_game = \"\"", is("clp/gb2.clp")},
        {"m_game = \"clp/..gb3.clp\"", is("clp/..gb3.clp")},
        {"m_game = \"./clp/gb3.clp\"", is("./clp/gb3.clp")},
        {"m_wordgame = \"/tmp/x.clp\"", [](auto& c) { return c.m_wordgame == "clp/gb1.clp"; }},
    };
    CheckCases(cases);
}

TEST_F(CfgTest, SizesOutsideAnySensibleScreenAreKeptInRange) {
    const std::vector<Case> cases = {
        {"m_field_width = 100000", [](auto& c) { return c.m_field_width == 249; }},
        {"m_field_height = -5", [](auto& c) { return c.m_field_height == 0; }},
        {"m_layers_count = 12", [](auto& c) { return c.m_layers_count == 9; }},
        {"m_layers_count = 9", [](auto& c) { return c.m_layers_count == 9; }},
        {"m_question_wnd_w = 5000", [](auto& c) { return c.m_question_wnd_w == 800; }},
        {"m_select_mj_h = -20", [](auto& c) { return c.m_select_mj_h == 0; }},
        {"m_pprevheight = 601", [](auto& c) { return c.m_pprevheight == 600; }},
        {"m_pprevwidth = -1", [](auto& c) { return c.m_pprevwidth == 0; }},
        // Window places may be -1 (centred) or anything else.
        {"m_question_wnd_x = -1", [](auto& c) { return c.m_question_wnd_x == -1; }},
        // Geometry that is no finite number of sensible size reads as missing.
        {"layer_pos_x = nan", [](auto& c) { return c.layer_pos_x == 0; }},
        {"layer_pos_y = inf", [](auto& c) { return c.layer_pos_y == 0; }},
        {"m_delta_y = 1e300", [](auto& c) { return c.m_delta_y == 0; }},
        {"m_delta_y = -1e6", [](auto& c) { return c.m_delta_y == -1e6; }},
    };
    CheckCases(cases);
}

TEST_F(CfgTest, EveryIntegerAtTheLimitsOfIntStaysInItsKeysRange) {
    const OPoint3 before{7, 8, 9};
    for (const char* extreme : {"2147483647", "-2147483648", "-1", "256"}) {
        std::string text = kRequired;
        for (const CMahJongCfg::SKey& k : CMahJongCfg::Keys()) {
            if (k.type == Type::Int && k.required) continue;  // given by kRequired
            if (k.type == Type::Int) text += std::string(k.name) + " = " + extreme + "\n";
            if (k.type == Type::Position) text += std::string(k.name) + " = [1 " + extreme + " 2]\n";
        }
        OPropertyFile props;
        props.Parse(text);
        CMahJongCfg cfg;
        for (const CMahJongCfg::SKey& k : CMahJongCfg::Keys())
            if (k.type == Type::Position) cfg.*k.pointField = before;
        cfg.ReadKeys(props);
        for (const CMahJongCfg::SKey& k : CMahJongCfg::Keys()) {
            SCOPED_TRACE(std::string(k.name) + " = " + extreme);
            if (k.type == Type::Int) {
                EXPECT_LE(k.intMin, k.intDefault);
                EXPECT_GE(k.intMax, k.intDefault);
                EXPECT_GE(cfg.*k.intField, k.intMin);
                EXPECT_LE(cfg.*k.intField, k.intMax);
            }
            if (k.type == Type::Position) {
                const OPoint3& p = cfg.*k.pointField;
                const bool sensible = std::string(extreme) == "-1" || std::string(extreme) == "256";
                EXPECT_EQ(p.y, sensible ? std::stod(extreme) : before.y) << "a number beyond any screen reads as missing";
                EXPECT_EQ(p.x, sensible ? 1 : before.x);
            }
        }
    }
    // What the screens draw with: levels and their steps within a byte.
    const std::vector<Case> cases = {
        {"m_min_alpha = 2147483647", [](auto& c) { return c.m_min_alpha == 255; }},
        {"m_d_alpha = -2147483648", [](auto& c) { return c.m_d_alpha == 0; }},
        {"m_min_alpha = 90", [](auto& c) { return c.m_min_alpha == 90; }},
        {"m_layerswidth = -1", [](auto& c) { return c.m_layerswidth == -1; }},
        {"m_question_wnd_x = -2147483648", [](auto& c) { return c.m_question_wnd_x == -1000000; }},
        {"m_hint = -5", [](auto& c) { return c.m_hint == 0; }},
    };
    CheckCases(cases);
}

TEST_F(CfgTest, KeysAfterASyntaxErrorReadAsMissing) {
    WriteSettings(kRequired + "m_field_width = 16\nm_vmenu = [4 5 6]\n}\nm_layers_count = 8\nm_min_alpha = 90\n");
    CMahJongCfg cfg;
    cfg.Load();
    ExpectLoaded();
    EXPECT_EQ(cfg.m_field_width, 16);
    EXPECT_EQ(cfg.m_vmenu, OPoint3(4, 5, 6));
    EXPECT_EQ(cfg.m_layers_count, 0);
    EXPECT_EQ(cfg.m_min_alpha, 170);
}

TEST_F(CfgTest, KeysInsideABlockAreOtherKeys) {
    WriteSettings(kRequired + "Settings = {\n m_hint = 16\n}\nm_field_height = 8\n");
    CMahJongCfg cfg;
    cfg.Load();
    ExpectLoaded();
    EXPECT_EQ(cfg.m_hint, 0);  // stored as "Settings.m_hint"
    EXPECT_EQ(cfg.m_field_height, 8);
}

TEST_F(CfgTest, UnreadableFileShowsTheMessageAndEndsWith255) {
    struct Case {
        const char* what;
        std::function<void(CfgTest&)> make;
    };
    auto damaged = [](size_t at) {
        return [at](CfgTest& t) {
            t.WriteSettings("m_field_width = 16\nm_field_height = 8\n");
            std::string bytes = TempDir::ReadAll(t.dir.Path("mahjong.cfg"));
            bytes[std::min(at, bytes.size() - 1)] ^= 0x40;
            t.dir.Write("mahjong.cfg", bytes);
        };
    };
    const Case cases[] = {
        {"missing", [](CfgTest&) {}},
        {"cipher text changed", damaged(3)},
        {"check sum changed", damaged(1000)},
        {"cut short", [](CfgTest& t) {
             t.WriteSettings("m_field_width = 16\n");
             std::string bytes = TempDir::ReadAll(t.dir.Path("mahjong.cfg"));
             t.dir.Write("mahjong.cfg", bytes.substr(0, bytes.size() - 5));
         }},
        {"three bytes", [](CfgTest& t) { t.dir.Write("mahjong.cfg", "abc"); }},
        {"plain text", [](CfgTest& t) { t.dir.Write("mahjong.cfg", "m_field_width = 16\n"); }},
        {"another key", [](CfgTest& t) { t.WriteSettings(kRequired, OKeys::Options); }},
        // Deciphered and checked, but not the game's settings.
        {"no keys", [](CfgTest& t) { t.WriteSettings("// nothing but a comment\n"); }},
        {"garbage", [](CfgTest& t) { t.WriteSettings(std::string("\x01\xff garbage = {{ [\n", 14)); }},
        {"a required key missing", [](CfgTest& t) {
             std::string text = kRequired;
             text.erase(text.find("m_delta_y"));
             t.WriteSettings(text);
         }},
        {"a required key only inside a block", [](CfgTest& t) {
             std::string text = kRequired;
             text.replace(text.find("m_field_width = 0"), 17, "B = {\n m_field_width = 16\n}");
             t.WriteSettings(text);
         }},
        {"a folder", [](CfgTest& t) { t.dir.Write("mahjong.cfg/x", ""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.Path("mahjong.cfg"));
        c.make(*this);
        WriteClip("clp/gb2.clp", 8, 6);
        exits.clear();
        hb.ClearLog();
        CMahJongCfg cfg;
        cfg.Load();
        EXPECT_EQ(exits, std::vector<int>{255});
        EXPECT_EQ(Boxes(), std::vector<std::string>{kFailBox});
        // Nothing after the file is read: start values and no backgrounds.
        EXPECT_EQ(cfg.m_field_width, 21);
        EXPECT_EQ(cfg.m_field_height, 11);
        EXPECT_TRUE(cfg.Background(&CMahJongCfg::m_game).IsEmpty());
    }
}

TEST_F(CfgTest, WithoutTheHookTheProgramEndsWith255) {
    EXPECT_EXIT(
        {
            CMahJongCfg cfg;
            SetFatalExitHook(nullptr);
            cfg.Load();
        },
        ::testing::ExitedWithCode(255), "");
}

TEST_F(CfgTest, SharedClipsAndBackgroundsAreLoadedFromTheirFiles) {
    // Each clip gets a size of its own to tell them apart; one is missing and
    // one is damaged.
    const std::vector<std::pair<std::string, OClip CMahJongCfg::*>> shared = {
        {"clp/shadow.clp", &CMahJongCfg::m_shadow_clip}, {"clp/mark.clp", &CMahJongCfg::m_mark_clip},
        {"clp/lv.clp", &CMahJongCfg::m_btn_left},         {"clp/rv.clp", &CMahJongCfg::m_btn_right},
        {"clp/eb.clp", &CMahJongCfg::m_btn_piece},        {"clp/blv.clp", &CMahJongCfg::m_title_left},
        {"clp/brv.clp", &CMahJongCfg::m_title_right},     {"clp/beb.clp", &CMahJongCfg::m_title_piece},
        {"clp/v.clp", &CMahJongCfg::m_bonus_clip},
    };
    const std::vector<std::pair<std::string, std::string CMahJongCfg::*>> backgrounds = {
        {"clp/word.clp", &CMahJongCfg::m_wordgame}, {"clp/math.clp", &CMahJongCfg::m_mathgame},
        {"clp/classic.clp", &CMahJongCfg::m_game},  {"clp/shuf.clp", &CMahJongCfg::m_shufgame},
    };
    for (size_t i = 0; i < shared.size(); ++i) WriteClip(shared[i].first, static_cast<int>(i) + 2, 3);
    WriteClip("clp/sqw.clp", 40, 3);
    for (size_t i = 0; i < backgrounds.size(); ++i) WriteClip(backgrounds[i].first, static_cast<int>(i) + 20, 3);
    std::filesystem::remove(dir.Path("clp/rv.clp"));
    dir.Write("clp/eb.clp", ClipWithBadSecondTable());
    WriteClip("clp/gb1.clp", 50, 50);  // the default path, not taken
    WriteSettings(kRequired + "m_wordgame = \"clp/word.clp\"\nm_mathgame = \"clp/math.clp\"\n"
                  "m_game = \"clp/classic.clp\"\nm_shufgame = \"clp/shuf.clp\"\n");
    CMahJongCfg cfg;
    cfg.m_shadow_on = false;
    cfg.Load();
    ExpectLoaded();
    for (size_t i = 0; i < shared.size(); ++i) {
        SCOPED_TRACE(shared[i].first);
        const OClip& clip = cfg.*shared[i].second;
        if (shared[i].first == "clp/rv.clp" || shared[i].first == "clp/eb.clp") {
            EXPECT_TRUE(clip.IsEmpty());
        } else {
            EXPECT_EQ(FrameSize(clip), (std::pair{static_cast<int>(i) + 2, 3}));
        }
    }
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        SCOPED_TRACE(backgrounds[i].first);
        EXPECT_EQ(FrameSize(cfg.Background(backgrounds[i].second)), (std::pair{static_cast<int>(i) + 20, 3}));
    }
    EXPECT_EQ(FrameSize(cfg.QuestionBackground()), (std::pair{40, 3}));
    EXPECT_TRUE(cfg.m_shadow_on);
}

TEST_F(CfgTest, EachKindGetsItsBackgroundWhenAskedAndOnlyOnePictureIsHeld) {
    // The default paths: the classic kind has a picture of its own, the
    // other three share one file.
    WriteClip("clp/gb1.clp", 30, 3);
    WriteClip("clp/gb2.clp", 20, 2);
    WriteSettings(kRequired);
    CMahJongCfg cfg;
    cfg.Load();
    ExpectLoaded();
    // Read when first asked for, not with the settings.
    WriteClip("clp/gb2.clp", 21, 2, 0x112233);
    const OClip& classic = cfg.Background(&CMahJongCfg::m_game);
    EXPECT_EQ(FrameSize(classic), (std::pair{21, 2}));
    OClip game(&classic);  // what a game shows keeps its pixels

    // Kinds of one file share one decoded picture.
    const OClip& word = cfg.Background(&CMahJongCfg::m_wordgame);
    const OClip& math = cfg.Background(&CMahJongCfg::m_mathgame);
    const OClip& shuffle = cfg.Background(&CMahJongCfg::m_shufgame);
    for (const OClip* c : {&word, &math, &shuffle}) {
        EXPECT_EQ(FrameSize(*c), (std::pair{30, 3}));
        EXPECT_EQ(c->GetFrameBitmap(0)->GetBits(), word.GetFrameBitmap(0)->GetBits());
    }
    // The classic picture was let go (it is read again, from the file as it
    // is now); the game's copy still shows the old one.
    EXPECT_EQ(FrameSize(game), (std::pair{21, 2}));
    const int shown = game.GetFrameBitmap(0)->GetPixel(0, 0);
    WriteClip("clp/gb2.clp", 22, 2);
    EXPECT_EQ(FrameSize(cfg.Background(&CMahJongCfg::m_game)), (std::pair{22, 2}));
    EXPECT_EQ(game.GetFrameBitmap(0)->GetPixel(0, 0), shown);
    EXPECT_NE(cfg.Background(&CMahJongCfg::m_game).GetFrameBitmap(0)->GetPixel(0, 0), shown);
    // and now the shared file's picture is the one let go.
    WriteClip("clp/gb1.clp", 31, 3);
    EXPECT_EQ(FrameSize(cfg.Background(&CMahJongCfg::m_shufgame)), (std::pair{31, 3}));
    // Asking again, or for another kind of the same file, reads nothing.
    std::filesystem::remove(dir.Path("clp/gb1.clp"));
    EXPECT_EQ(FrameSize(cfg.Background(&CMahJongCfg::m_shufgame)), (std::pair{31, 3}));
    EXPECT_EQ(FrameSize(cfg.Background(&CMahJongCfg::m_wordgame)), (std::pair{31, 3}));
    // A missing file gives an empty picture, without a message.
    std::filesystem::remove(dir.Path("clp/gb2.clp"));
    EXPECT_TRUE(cfg.Background(&CMahJongCfg::m_game).IsEmpty());
    ExpectLoaded();
}

TEST_F(CfgTest, NoBackgroundBeforeTheSettingsAreRead) {
    WriteClip("clp/gb2.clp", 20, 2);
    WriteClip("clp/sqw.clp", 20, 2);
    CMahJongCfg cfg;
    EXPECT_TRUE(cfg.Background(&CMahJongCfg::m_game).IsEmpty());
    EXPECT_TRUE(cfg.QuestionBackground().IsEmpty());
}

TEST_F(CfgTest, TheQuestionPictureIsReadOnceWhenFirstAskedFor) {
    WriteClip("clp/sqw.clp", 20, 2);
    WriteSettings(kRequired);
    CMahJongCfg cfg;
    cfg.Load();
    WriteClip("clp/sqw.clp", 21, 2);  // read when asked for, not with the settings
    EXPECT_EQ(FrameSize(cfg.QuestionBackground()), (std::pair{21, 2}));
    std::filesystem::remove(dir.Path("clp/sqw.clp"));
    EXPECT_EQ(FrameSize(cfg.QuestionBackground()), (std::pair{21, 2}));
    // A settings file that cannot be read still gives it (the shared clips
    // come first); a missing picture is empty, without a message.
    CMahJongCfg failed;
    std::filesystem::remove(dir.Path("mahjong.cfg"));
    failed.Load();
    EXPECT_EQ(exits, std::vector<int>{255});
    EXPECT_TRUE(failed.QuestionBackground().IsEmpty());
    EXPECT_EQ(Boxes(), std::vector<std::string>{kFailBox});
}

TEST_F(CfgTest, SharedClipsAreLoadedEvenWhenTheFileIsNot) {
    WriteClip("clp/mark.clp", 5, 4);
    WriteClip("clp/gb2.clp", 5, 4);
    CMahJongCfg cfg;
    cfg.Load();
    EXPECT_EQ(exits, std::vector<int>{255});
    EXPECT_EQ(FrameSize(cfg.m_mark_clip), (std::pair{5, 4}));
    EXPECT_TRUE(cfg.Background(&CMahJongCfg::m_game).IsEmpty());
}

TEST(CfgWindows, MinusOneCentresOnTheScreen) {
    EXPECT_EQ(CMahJongCfg::CenteredX(-1, 765), 17);
    EXPECT_EQ(CMahJongCfg::CenteredY(-1, 385), 107);
    EXPECT_EQ(CMahJongCfg::CenteredX(-1, 801), 0);  // (800 - 801) / 2 in integer division
    EXPECT_EQ(CMahJongCfg::CenteredX(12, 765), 12);
    EXPECT_EQ(CMahJongCfg::CenteredY(0, 385), 0);
    EXPECT_EQ(CMahJongCfg::CenteredY(-2, 385), -2);
}
