#include "game/CMahJongCfg.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "interface/SharedResources.h"

CMahJongCfg* TheScreenCfg = nullptr;
CMahJongCfg* TheGameCfg = nullptr;

// m_reshufskin points into this same object, so a memberwise copy would go on using the original's
// m_skin. The deleted copy operations in the header rule that out.
CMahJongCfg::CMahJongCfg() : m_reshufskin(&m_skin) {}

namespace {

using Cfg = CMahJongCfg;
using Key = CMahJongCfg::SKey;
using Type = CMahJongCfg::EKeyType;

// A key of the field's type; `def` is the default of an int or flag key,
// `text` that of a string key.
template <class T>
Key MakeKey(const char* name, T Cfg::*field, int def = 0, const char* text = nullptr) {
    // The members not named here take their defaults from SKey, so every member pointer starts as
    // null and exactly one is set below. Int is already the right type for the first branch, which
    // therefore does not set it.
    Key k{name, Type::Int};
    // The branches that do not fit T are discarded at compile time. With a plain if they would all
    // have to compile, and a pointer to a double member cannot be assigned to intField.
    if constexpr (std::is_same_v<T, int>) {
        k.intField = field;
    } else if constexpr (std::is_same_v<T, double>) {
        k.type = Type::Double;
        k.doubleField = field;
    } else if constexpr (std::is_same_v<T, std::string>) {
        k.type = Type::String;
        k.stringField = field;
    } else if constexpr (std::is_same_v<T, OPoint3>) {
        k.type = Type::Position;
        k.pointField = field;
    } else {
        // The last branch takes whatever type is left, so the assertion turns a field of an
        // unsupported type into a compile error.
        static_assert(std::is_same_v<T, bool>);
        k.type = Type::Flag;
        k.flagField = field;
    }
    // Stored for any type, but ReadKeys uses intDefault for Int and Flag keys alone. No parameter
    // sets doubleDefault, so Double keys made here fall back to 0.
    k.intDefault = def;
    k.stringDefault = text;
    return k;
}

Key IntKey(const char* name, int Cfg::*field, int def, int lo, int hi) {
    Key k = MakeKey(name, field, def);
    k.intMin = lo;
    k.intMax = hi;
    return k;
}

constexpr int kPlace = static_cast<int>(Cfg::kMaxCoordinate);
constexpr int kLevel = Cfg::kMaxLevel;
Key DoubleKey(const char* name, double Cfg::*field) { return MakeKey(name, field); }
// The board's geometry: without it no tile can be placed.
Key Required(Key k) {
    k.required = true;
    return k;
}
Key StringKey(const char* name, std::string Cfg::*field, const char* def) { return MakeKey(name, field, 0, def); }
Key PointKey(const char* name, OPoint3 Cfg::*field) { return MakeKey(name, field); }
Key FlagKey(const char* name, bool Cfg::*field, int def) { return MakeKey(name, field, def); }

std::vector<Key> MakeKeys() {
    std::vector<Key> k = {
        Required(DoubleKey("layer_pos_x", &Cfg::layer_pos_x)),
        Required(DoubleKey("layer_pos_y", &Cfg::layer_pos_y)),
        Required(DoubleKey("layer_pos_z", &Cfg::layer_pos_z)),
        Required(DoubleKey("layer_dpos_x", &Cfg::layer_dpos_x)),
        Required(DoubleKey("layer_dpos_y", &Cfg::layer_dpos_y)),
        Required(DoubleKey("layer_dpos_z", &Cfg::layer_dpos_z)),
        Required(IntKey("m_field_width", &Cfg::m_field_width, 0, 0, Cfg::kMaxFieldTiles)),
        Required(IntKey("m_field_height", &Cfg::m_field_height, 0, 0, Cfg::kMaxFieldTiles)),
        Required(DoubleKey("m_delta_x", &Cfg::m_delta_x)),
        Required(DoubleKey("m_delta_y", &Cfg::m_delta_y)),
        IntKey("m_layers_count", &Cfg::m_layers_count, 0, 0, Cfg::kMaxLayers),
        IntKey("m_hint", &Cfg::m_hint, 0, 0, Cfg::kMaxHintDelay),
        IntKey("m_score_per_jong", &Cfg::m_score_per_jong, 0, 0, Cfg::kMaxPointsPerTile),
        IntKey("m_select_mj_x", &Cfg::m_select_mj_x, 0, -kPlace, kPlace),
        IntKey("m_select_mj_y", &Cfg::m_select_mj_y, 0, -kPlace, kPlace),
        IntKey("m_select_mj_w", &Cfg::m_select_mj_w, 0, 0, Cfg::kScreenW),
        IntKey("m_select_mj_h", &Cfg::m_select_mj_h, 0, 0, Cfg::kScreenH),
        IntKey("m_game_over_wnd_x", &Cfg::m_game_over_wnd_x, 0, -kPlace, kPlace),
        IntKey("m_game_over_wnd_y", &Cfg::m_game_over_wnd_y, 0, -kPlace, kPlace),
        IntKey("m_game_over_wnd_w", &Cfg::m_game_over_wnd_w, 0, 0, Cfg::kScreenW),
        IntKey("m_game_over_wnd_h", &Cfg::m_game_over_wnd_h, 0, 0, Cfg::kScreenH),
        IntKey("m_question_wnd_x", &Cfg::m_question_wnd_x, 0, -kPlace, kPlace),
        IntKey("m_question_wnd_y", &Cfg::m_question_wnd_y, 0, -kPlace, kPlace),
        IntKey("m_question_wnd_w", &Cfg::m_question_wnd_w, 0, 0, Cfg::kScreenW),
        IntKey("m_question_wnd_h", &Cfg::m_question_wnd_h, 0, 0, Cfg::kScreenH),
        IntKey("m_new_game_wnd_x", &Cfg::m_new_game_wnd_x, 0, -kPlace, kPlace),
        IntKey("m_new_game_wnd_y", &Cfg::m_new_game_wnd_y, 0, -kPlace, kPlace),
        IntKey("m_new_game_wnd_w", &Cfg::m_new_game_wnd_w, 0, 0, Cfg::kScreenW),
        IntKey("m_new_game_wnd_h", &Cfg::m_new_game_wnd_h, 0, 0, Cfg::kScreenH),
        IntKey("m_d_alpha", &Cfg::m_d_alpha, 2, 0, kLevel),
        IntKey("m_min_alpha", &Cfg::m_min_alpha, 170, 0, kLevel),
        IntKey("m_mdt_alphabonus", &Cfg::m_mdt_alphabonus, 10, 0, kLevel),
        IntKey("m_pdt_alphabonus", &Cfg::m_pdt_alphabonus, 10, 0, kLevel),
        StringKey("m_wordgame", &Cfg::m_wordgame, "clp/gb1.clp"),
        StringKey("m_mathgame", &Cfg::m_mathgame, "clp/gb1.clp"),
        StringKey("m_game", &Cfg::m_game, "clp/gb2.clp"),
        StringKey("m_shufgame", &Cfg::m_shufgame, "clp/gb1.clp"),
    };
    const std::pair<const char*, OPoint3 Cfg::*> points[] = {
        {"m_vscore", &Cfg::m_vscore},
        {"m_vdies", &Cfg::m_vdies},
        {"m_vbonus", &Cfg::m_vbonus},
        {"m_vcompil_word", &Cfg::m_vcompil_word},
        {"m_vprev_text", &Cfg::m_vprev_text},
        {"m_vcompil_math", &Cfg::m_vcompil_math},
        {"m_vbonus_math", &Cfg::m_vbonus_math},
        {"m_vconstruct_dies", &Cfg::m_vconstruct_dies},
        {"m_vgamereshuffles", &Cfg::m_vgamereshuffles},
        {"m_vmathgamereshuffles", &Cfg::m_vmathgamereshuffles},
        {"m_vwordgamereshuffles", &Cfg::m_vwordgamereshuffles},
        {"m_vmenu", &Cfg::m_vmenu},
        {"m_vclose", &Cfg::m_vclose},
        {"m_vquendrik", &Cfg::m_vquendrik},
        {"m_vclear", &Cfg::m_vclear},
        {"m_vhintbtn", &Cfg::m_vhintbtn},
        {"m_vload", &Cfg::m_vload},
        {"m_vsave", &Cfg::m_vsave},
        {"m_vnew", &Cfg::m_vnew},
        {"m_vname", &Cfg::m_vname},
        {"m_vauthor", &Cfg::m_vauthor},
        {"m_vback", &Cfg::m_vback},
        {"m_vlayers", &Cfg::m_vlayers},
        {nullptr, nullptr},  // m_layerswidth is read here
        {"m_vcontinue", &Cfg::m_vcontinue},
        {"m_vnewgame", &Cfg::m_vnewgame},
        {"m_vdemo", &Cfg::m_vdemo},
        {"m_vpickgame", &Cfg::m_vpickgame},
        {"m_voptions", &Cfg::m_voptions},
        {"m_vhelp", &Cfg::m_vhelp},
        {"m_veditor", &Cfg::m_veditor},
        {"m_vtop10", &Cfg::m_vtop10},
        {"m_vmoregames", &Cfg::m_vmoregames},
        {"m_vexit", &Cfg::m_vexit},
        {"m_vcurrentskin", &Cfg::m_vcurrentskin},
        {"m_vnext", &Cfg::m_vnext},
        {"m_vpred", &Cfg::m_vpred},
        {"m_vpreviewb", &Cfg::m_vpreviewb},
        {"m_vpreviewe", &Cfg::m_vpreviewe},
        {"m_vsoundcheck", &Cfg::m_vsoundcheck},
        {"m_vsound", &Cfg::m_vsound},
        {"m_vsoundscroll", &Cfg::m_vsoundscroll},
        {"m_vmusiccheck", &Cfg::m_vmusiccheck},
        {"m_vmusic", &Cfg::m_vmusic},
        {"m_vmusicscroll", &Cfg::m_vmusicscroll},
        {"m_vautosavecheck", &Cfg::m_vautosavecheck},
        {"m_vautosave", &Cfg::m_vautosave},
        {"m_veffects", &Cfg::m_veffects},
        {"m_vradiostars", &Cfg::m_vradiostars},
        {"m_vradiomoving", &Cfg::m_vradiomoving},
        {"m_vradionone", &Cfg::m_vradionone},
        {"m_vstars", &Cfg::m_vstars},
        {"m_vmoving", &Cfg::m_vmoving},
        {"m_vnone", &Cfg::m_vnone},
        {"m_vhintcheck", &Cfg::m_vhintcheck},
        {"m_vhint", &Cfg::m_vhint},
        {"m_vok", &Cfg::m_vok},
        {"m_vcancel", &Cfg::m_vcancel},
        {"m_vt10ok", &Cfg::m_vt10ok},
        {"m_vt10publish", &Cfg::m_vt10publish},
        {"m_vt10clear", &Cfg::m_vt10clear},
        {"m_vt10caption", &Cfg::m_vt10caption},
        {"m_vt10mahjong", &Cfg::m_vt10mahjong},
        {"m_vt10gkind", &Cfg::m_vt10gkind},
        {"m_vpsimple", &Cfg::m_vpsimple},
        {"m_vpword", &Cfg::m_vpword},
        {"m_vpmath", &Cfg::m_vpmath},
        {"m_vpreshuffle", &Cfg::m_vpreshuffle},
        {"m_vptilelayot", &Cfg::m_vptilelayot},
        {"m_vppreview", &Cfg::m_vppreview},
        {"m_vpnext", &Cfg::m_vpnext},
        {"m_vpprev", &Cfg::m_vpprev},
    };
    for (const auto& [name, field] : points) {
        if (name)
            k.push_back(PointKey(name, field));
        else
            k.push_back(IntKey("m_layerswidth", &Cfg::m_layerswidth, -1, -Cfg::kScreenW, Cfg::kScreenW));
    }
    k.push_back(IntKey("m_pprevwidth", &Cfg::m_pprevwidth, 550, 0, Cfg::kScreenW));
    k.push_back(IntKey("m_pprevheight", &Cfg::m_pprevheight, 400, 0, Cfg::kScreenH));
    k.push_back(IntKey("m_pprevalpha", &Cfg::m_pprevalpha, 0, 0, kLevel));
    k.push_back(IntKey("m_d_demo", &Cfg::m_d_demo, 3, 0, kLevel));
    k.push_back(FlagKey("m_kind", &Cfg::m_kind, 1));
    return k;
}

// Empties a clip the settings own, letting its pixels go.
void EmptyClip(OClip& clip) {
    // The OClip member itself stays in place, so a reference handed out earlier by Background
    // remains valid but now refers to an empty clip.
    OClip empty;
    clip.CopyFrom(&empty);
}

// Loads a clip file into a clip the settings own; a file that cannot be read
// (wholly) leaves the clip empty.
void LoadOwnedClip(OClip& clip, const std::string& path) {
    if (clip.Load(path.c_str())) return;
    EmptyClip(clip);
}

}  // namespace

// The table is built on the first call and not changed afterwards, so pointers into it, such as
// those from FindKey, stay valid while the program runs.
const std::vector<CMahJongCfg::SKey>& CMahJongCfg::Keys() {
    static const std::vector<SKey> keys = MakeKeys();
    return keys;
}

// Compares the whole name, case included, and returns the first match. The result points into the
// shared table, so the caller must not delete it.
const CMahJongCfg::SKey* CMahJongCfg::FindKey(const std::string& name) {
    for (const SKey& k : Keys())
        if (name == k.name) return &k;
    return nullptr;
}

void CMahJongCfg::Load() {
    // Comes before the settings file is opened, so the clips have been tried and the question
    // picture is marked as due even when the rest of Load fails.
    LoadSharedClips();
    std::string text;
    if (!ReadKeyedFile(kFileName, text, OKeys::Settings)) {
        ErrorBox("%s", kLoadFailedText);
        FatalExit(kLoadFailedExit);
        return;
    }
    OPropertyFile props;
    props.Parse(text);  // keys after a syntax error read as missing
    // Tested before ReadKeys writes any field, so a refused text leaves the settings at the values
    // they had.
    if (!HasRequiredKeys(props)) {
        // Deciphered, but not the game's settings (garbage under a valid check).
        ErrorBox("%s", kLoadFailedText);
        FatalExit(kLoadFailedExit);
        return;
    }
    ReadKeys(props);
    m_backgrounds_ready = true;
}

void CMahJongCfg::ReadKeys(OPropertyFile& text) {
    for (const SKey& k : Keys()) {
        switch (k.type) {
        case EKeyType::Int:
            this->*k.intField = std::clamp(text.GetInt(k.name, k.intDefault), k.intMin, k.intMax);
            break;
        case EKeyType::Double: {
            // Screen geometry: a value that is not a finite number of sensible
            // size reads as missing.
            double v = text.GetDouble(k.name, k.doubleDefault);
            this->*k.doubleField = std::isfinite(v) && std::fabs(v) <= kMaxCoordinate ? v : k.doubleDefault;
            break;
        }
        case EKeyType::String: {
            // The strings are picture paths: nothing outside the game folder.
            std::string v = text.GetString(k.name, k.stringDefault);
            this->*k.stringField = IsGameFolderPath(v) ? v : k.stringDefault;
            break;
        }
        case EKeyType::Flag:
            this->*k.flagField = text.GetInt(k.name, k.intDefault) > 0;
            break;
        case EKeyType::Position: {
            // "[x y z]": the first three numbers; fewer keep the rest.
            std::vector<int> v = text.GetIntArray(k.name, ' ');
            if (v.size() > 3) v.resize(3);
            auto beyond = [](int e) { return e < -kMaxCoordinate || e > kMaxCoordinate; };
            if (std::any_of(v.begin(), v.end(), beyond)) break;
            OPoint3& p = this->*k.pointField;
            if (v.size() > 0) p.x = v[0];
            if (v.size() > 1) p.y = v[1];
            if (v.size() > 2) p.z = v[2];
            break;
        }
        }
    }
}

bool CMahJongCfg::HasRequiredKeys(OPropertyFile& text) {
    for (const SKey& k : Keys()) {
        if (!k.required) continue;
        // The string is thrown away; what counts is the status the call leaves behind, so no other
        // query may come between this line and the next. Numeric keys are asked for as strings
        // too, which tests that they are present, not that their values are usable.
        text.GetString(k.name, "");
        if (text.Status() != 0) return false;
    }
    return true;
}

bool CMahJongCfg::IsGameFolderPath(const std::string& path) {
    // An embedded zero character is refused because LoadOwnedClip passes c_str(), which would end
    // there and name a different file from the one checked here.
    if (path.empty() || path[0] == '/' || path[0] == '\\' || path.find('\0') != std::string::npos) return false;
    // Each step between separators ('/' or the Windows '\\' that the file
    // names of the data may carry) must not climb out.
    size_t start = 0;
    // "clp/gb1.clp" has 11 characters: the steps are 0 to 3 and 4 to 11, then start becomes 12 and
    // the loop ends. With "<=" an empty step after a trailing separator is still looked at.
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        // Compares the whole step, so a name such as "a..b" passes. "a/../b" is refused even
        // though it would end up inside the folder again.
        if (path.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

void CMahJongCfg::LoadSharedClips() {
    LoadOwnedClip(m_shadow_clip, "clp/shadow.clp");
    LoadOwnedClip(m_mark_clip, "clp/mark.clp");
    m_shadow_on = true;
    LoadOwnedClip(m_btn_left, "clp/lv.clp");
    LoadOwnedClip(m_btn_right, "clp/rv.clp");
    LoadOwnedClip(m_btn_piece, "clp/eb.clp");
    LoadOwnedClip(m_title_left, "clp/blv.clp");
    LoadOwnedClip(m_title_right, "clp/brv.clp");
    LoadOwnedClip(m_title_piece, "clp/beb.clp");
    // Sets a flag instead of reading the file; the first call of QuestionBackground does the
    // reading.
    m_question_background_due = true;
    LoadOwnedClip(m_bonus_clip, "clp/v.clp");
}

// The flag is cleared after one attempt, whether or not it worked, so an unreadable file is not
// opened again on each question. Before Load the flag is false and the empty member is returned.
const OClip& CMahJongCfg::QuestionBackground() {
    if (m_question_background_due) LoadOwnedClip(m_question_background, "clp/sqw.clp");
    m_question_background_due = false;
    return m_question_background;
}

const OClip& CMahJongCfg::Background(std::string CMahJongCfg::*path) {
    struct SSlot {
        std::string CMahJongCfg::*path;
        OClip CMahJongCfg::*clip;
    };
    // The index of a slot is also its index in m_background_read, so reordering the rows changes
    // what those flags mean.
    static constexpr SSlot kSlots[4] = {
        {&CMahJongCfg::m_mathgame, &CMahJongCfg::m_math_background},
        {&CMahJongCfg::m_shufgame, &CMahJongCfg::m_shuf_background},
        {&CMahJongCfg::m_wordgame, &CMahJongCfg::m_word_background},
        {&CMahJongCfg::m_game, &CMahJongCfg::m_game_background},
    };
    int wanted = 3;  // an unknown path member reads as the classic one
    // Compares which member is meant, not the strings in it, so two game kinds that name the same
    // file still have separate slots.
    for (int i = 0; i < 4; ++i)
        if (kSlots[i].path == path) wanted = i;
    OClip& clip = this->*kSlots[wanted].clip;
    // Returns without marking the slot as read, so a call made too early does not stop a later one
    // from loading the picture.
    if (!m_backgrounds_ready) return clip;
    const std::string& file = this->*kSlots[wanted].path;
    int sameFile = -1;  // a slot already read from the same file
    for (int i = 0; i < 4; ++i) {
        // The wanted slot is passed over so that its own picture survives. With the default paths,
        // asking for arithmetic and then word keeps the first slot, since both name "clp/gb1.clp";
        // asking for classic afterwards empties both, as its file is "clp/gb2.clp".
        if (i == wanted || !m_background_read[i]) continue;
        if (this->*kSlots[i].path == file) {
            sameFile = i;
        } else {
            EmptyClip(this->*kSlots[i].clip);
            m_background_read[i] = false;
        }
    }
    if (!m_background_read[wanted]) {
        // The slot with the same file was spared by the loop above, so its picture can be copied
        // without opening the file again.
        if (sameFile >= 0) clip.CopyFrom(&(this->*kSlots[sameFile].clip));
        else LoadOwnedClip(clip, file);
        // Set after a failed load as well, so an unreadable picture stays empty and is not retried
        // until another file has pushed the slot out.
        m_background_read[wanted] = true;
    }
    return clip;
}
