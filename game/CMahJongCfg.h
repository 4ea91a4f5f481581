// The screen-layout settings: the geometry of the board's layers, the tile
// overlap, the places of every screen's widgets, a few window rectangles,
// fade values, the shared clips built from them and the tile sets. One
// object, owned by the game screen and read once from the enciphered file
// "mahjong.cfg" of the current folder.
//
// Conventions of the values:
// - A position whose x is -1 selects the built-in place that the screen
//   reading it gives for that widget.
// - A window rectangle whose x or y is -1 is centred on the 800 x 600 screen
//   along that axis (CenteredX / CenteredY).
#pragma once

#include <string>
#include <vector>

#include "engine/OClip.h"
#include "engine/OUtil.h"

class OPropertyFile;

class CMahJongCfg {
public:
    CMahJongCfg();
    ~CMahJongCfg() = default;
    CMahJongCfg(const CMahJongCfg&) = delete;
    CMahJongCfg& operator=(const CMahJongCfg&) = delete;

    // Loads the shared clips, then reads "mahjong.cfg" (enciphered with the
    // settings key) and every key of Keys(); the four backgrounds and the
    // question picture are read when first asked for. A file
    // that cannot be read, fails its check or deciphers into a text without
    // the required keys shows kLoadFailedText and ends the program with
    // kLoadFailedExit through FatalExit; when a test hook lets FatalExit
    // return, Load returns at once and nothing else is read.
    void Load();
    // Whether parsed settings text holds every required key.
    static bool HasRequiredKeys(OPropertyFile& text);
    // Whether a picture path from the settings names a file inside the game
    // folder: relative, not empty, no ".." step. Others read as missing.
    static bool IsGameFolderPath(const std::string& path);

    // Reads every key of Keys() from parsed settings text: a missing key gives
    // the key's default, a missing or empty position keeps the position as it
    // is. Every integer is kept in its key's range (intMin .. intMax), so the
    // screens can do their arithmetic on it; geometry that is not a finite
    // number of sensible size, and a position with a number beyond
    // kMaxCoordinate, read as missing.
    void ReadKeys(OPropertyFile& text);

    static constexpr const char* kFileName = "mahjong.cfg";
    static constexpr const char* kLoadFailedText = "Fehler beim Laden.\n Bitte neu installieren.";
    static constexpr int kLoadFailedExit = 255;

    // Bounds of the integer keys, each from 0: the field size, the layer count,
    // and the window and preview sizes (at most the screen). A layout line
    // holds at most 499 cells, so the field is at most 249 tiles either way;
    // the editor keeps one tile list per layer and the layer pictures have 9
    // frames.
    static constexpr int kMaxFieldTiles = 249;
    static constexpr int kMaxLayers = 9;
    static constexpr int kScreenW = 800, kScreenH = 600;
    // Transparency levels and their steps.
    static constexpr int kMaxLevel = 255;
    // The hint delay (an hour, in ms) and the points of a tile (so that no
    // game's sum of points can overflow).
    static constexpr int kMaxHintDelay = 3600000;
    static constexpr int kMaxPointsPerTile = 100000;
    // Geometry values (the double keys, the numbers of a position, the places
    // of the windows) beyond this, and values that are not finite, read as
    // missing; window places are kept within it.
    static constexpr double kMaxCoordinate = 1e6;

    // Window rectangles: x or y of -1 centres the window along that axis.
    static int CenteredX(int x, int w) { return x == -1 ? (kScreenW - w) / 2 : x; }
    static int CenteredY(int y, int h) { return y == -1 ? (kScreenH - h) / 2 : y; }

    // ---- the keys of the settings file, in reading order ----
    enum class EKeyType { Int, Double, String, Position, Flag };
    struct SKey {
        const char* name;
        EKeyType type;
        int CMahJongCfg::*intField = nullptr;        // Int
        double CMahJongCfg::*doubleField = nullptr;  // Double
        std::string CMahJongCfg::*stringField = nullptr;
        OPoint3 CMahJongCfg::*pointField = nullptr;
        bool CMahJongCfg::*flagField = nullptr;      // Flag: an int, true when above 0
        int intDefault = 0;                          // Int and Flag
        int intMin = 0, intMax = 0;                  // Int: the range a value is kept in
        double doubleDefault = 0;
        const char* stringDefault = nullptr;
        // A file without this key is no settings file of the game: the
        // board's geometry has no sensible default.
        bool required = false;
    };
    static const std::vector<SKey>& Keys();
    // The key called `name`, or nullptr.
    static const SKey* FindKey(const std::string& name);

    // Tile sets of the classic, word, arithmetic and shuffle tiles; the game
    // screen fills and owns them.
    std::vector<OClip*> m_game_skins, m_word_skins, m_math_skins, m_reshuffle_skins;
    int m_skin = 0, m_wordskin = 0, m_mathskin = 0;
    int* m_reshufskin;  // refers to m_skin: the shuffle tiles use the classic index
    OClip* m_glyph_font = nullptr;      // "clp/a2.clp", set by the game screen
    OClip* m_layer_pictures = nullptr;  // "clp/ld.clp", set by the game screen

    double layer_pos_x = 0, layer_pos_y = 0, layer_pos_z = 0;
    double layer_dpos_x = 0, layer_dpos_y = 0, layer_dpos_z = 0;
    int m_field_width = 21, m_field_height = 11;  // board size in tiles
    double m_delta_x = 0, m_delta_y = 0;          // overlap of tile pictures
    int m_layers_count = 0;
    std::string m_work_dir;
    int m_hint = 0;
    int m_score_per_jong = 0;

    int m_select_mj_x = 0, m_select_mj_y = 0, m_select_mj_w = 0, m_select_mj_h = 0;
    int m_game_over_wnd_x = 0, m_game_over_wnd_y = 0, m_game_over_wnd_w = 0, m_game_over_wnd_h = 0;
    int m_question_wnd_x = 0, m_question_wnd_y = 0, m_question_wnd_w = 0, m_question_wnd_h = 0;
    int m_new_game_wnd_x = 0, m_new_game_wnd_y = 0, m_new_game_wnd_w = 0, m_new_game_wnd_h = 0;

    int m_min_alpha = 170;
    int m_d_alpha = 2;
    int m_pdt_alphabonus = 10;
    int m_mdt_alphabonus = 10;

    std::string m_wordgame = "clp/gb1.clp";
    std::string m_mathgame = "clp/gb1.clp";
    std::string m_game = "clp/gb2.clp";
    std::string m_shufgame = "clp/gb1.clp";

    OPoint3 m_vscore{130, 30, 450}, m_vdies{10, 30, 450}, m_vbonus{150, 80, 0},
        m_vcompil_word{300, 40, 0}, m_vprev_text{500, 10, 0}, m_vcompil_math{300, 40, 0},
        m_vbonus_math{450, 80, 0}, m_vconstruct_dies{305, 42, 0}, m_vgamereshuffles{10, 80, 0},
        m_vmathgamereshuffles{10, 80, 0}, m_vwordgamereshuffles{10, 80, 0};
    OPoint3 m_vmenu, m_vclose, m_vquendrik, m_vclear, m_vhintbtn, m_vload, m_vsave, m_vnew,
        m_vname, m_vauthor, m_vback, m_vlayers;
    int m_layerswidth = -1;
    OPoint3 m_vcontinue, m_vnewgame, m_vdemo, m_vpickgame, m_voptions, m_vhelp, m_veditor,
        m_vtop10, m_vmoregames, m_vexit;
    OPoint3 m_vcurrentskin, m_vnext, m_vpred, m_vpreviewb, m_vpreviewe, m_vsoundcheck, m_vsound,
        m_vsoundscroll, m_vmusiccheck, m_vmusic, m_vmusicscroll, m_vautosavecheck, m_vautosave,
        m_veffects, m_vradiostars, m_vradiomoving, m_vradionone, m_vstars, m_vmoving, m_vnone,
        m_vhintcheck, m_vhint, m_vok, m_vcancel;
    OPoint3 m_vt10ok, m_vt10publish, m_vt10clear, m_vt10caption, m_vt10mahjong, m_vt10gkind;
    OPoint3 m_vpsimple, m_vpword, m_vpmath, m_vpreshuffle, m_vptilelayot, m_vppreview, m_vpnext,
        m_vpprev;

    int m_pprevwidth = 550, m_pprevheight = 400;
    int m_pprevalpha = 0;
    int m_d_demo = 3;
    bool m_kind = true;

    // Shared clips, templates that screens and games copy; an unreadable file
    // leaves its clip empty.
    OClip m_shadow_clip;  // "clp/shadow.clp", the tiles' drop shadow
    OClip m_mark_clip;    // "clp/mark.clp", the hover marker
    int m_shadow_dx = -4, m_shadow_dy = -4;
    bool m_shadow_on = true;
    OClip m_btn_left, m_btn_right, m_btn_piece;        // "clp/lv.clp", "clp/rv.clp", "clp/eb.clp"
    OClip m_title_left, m_title_right, m_title_piece;  // "clp/blv.clp", "clp/brv.clp", "clp/beb.clp"
    OClip m_bonus_clip;           // "clp/v.clp"

    // The question box's picture ("clp/sqw.clp", 0.9 MB), a template as the
    // clips above, read when the layout editor first asks a question (empty
    // before Load and for a file that cannot be read).
    const OClip& QuestionBackground();

    // The background of the game kind whose picture path is `path` (one of
    // m_wordgame, m_mathgame, m_game, m_shufgame), a template as the clips
    // above. It is read on first use after a successful Load (before that,
    // and for a file that cannot be read, it is empty), and only the picture
    // of one file is held: asking for a kind with another file lets go of the
    // others, whose pixels stay with the games that copied them. A 800 x 600
    // picture is 1.4 MB, and a game shows one.
    const OClip& Background(std::string CMahJongCfg::*path);

private:
    void LoadSharedClips();

    OClip m_math_background, m_shuf_background, m_word_background, m_game_background;
    OClip m_question_background;
    bool m_question_background_due = false;  // Load has begun and it is not read yet
    bool m_backgrounds_ready = false;  // the keys are read: the paths are final
    bool m_background_read[4] = {};    // per background, in the order above
};

// The settings every screen places its widgets from; set by the game screen.
extern CMahJongCfg* TheScreenCfg;
// The settings the tiles read; set by the board and editor constructors.
extern CMahJongCfg* TheGameCfg;
