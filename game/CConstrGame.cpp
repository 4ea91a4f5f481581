#include "game/CConstrGame.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OEngine.h"
#include "engine/OSound.h"
#include "game/CConstrField.h"
#include "game/CMahJongCfg.h"
#include "game/OwnLayouts.h"
#include "game/CSelectMJ.h"
#include "interface/AMyEngine.h"
#include "interface/CBubleButton.h"
#include "interface/CLabel.h"
#include "interface/CQuestionWnd.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"

namespace NMahJong {

namespace {

constexpr const char* kBackgroundPath = "clp/gb3.clp";
constexpr int kBackgroundKey = 0x202d0c;
constexpr double kBackgroundDepth = 1000;
constexpr int kLayerButtonX = 765, kLayerButtonY = 290, kLayerButtonStep = 35;
constexpr int kShowUpperX = 760, kShowUpperY = 530;
constexpr int kShowUpperClip = 3;  // the check box of the shared button clips
constexpr int kQuestionBackground = 0x696969;
constexpr const char* kLayoutName = "Name";
constexpr const char* kLayoutAuthor = "Ersteller";

// The texts of the question boxes.
constexpr const char* kSaveTitle = "Datei speichern";
constexpr const char* kSaveText = "Willst du\nwirklich speichern?";
constexpr const char* kErrorTitle = "Fehler\n MahJong";
constexpr const char* kCountText = "Du musst\n144 Werkzeuge.";
constexpr const char* kHardTitle = "Fehler\nMahJong\nErstellung";
constexpr const char* kHardText = "Deine MahJong\n Level\n ist schwer\n zu schaffen.";
constexpr const char* kWriteText = "Die Datei\nkonnte nicht\ngespeichert\nwerden.";
constexpr const char* kReadText = "Die Datei\nkann nicht\ngelesen werden.";

// The shared font wins over the one from the settings; without either the result is null.
OClip* GlyphFont(const CMahJongCfg* cfg, int index) {
    if (TheGlyphFonts[index]) return TheGlyphFonts[index];
    return cfg ? cfg->m_glyph_font : nullptr;
}

// Both borders count as inside, so a 30 wide clip at 765 is hit from 765 to 795. A null clip is
// never hit.
bool InRect(const OClip* c, int x, int y) {
    return c && x >= c->x && x <= c->x + c->width && y >= c->y && y <= c->y + c->height;
}

}  // namespace

CConstrGame::CConstrGame(CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store)
    : CAGame(cfg, scene, store) {
    TheGameCfg = cfg;
    RescanCustomFiles();

    m_background = new OClip();
    m_background->Load(kBackgroundPath);
    m_background->SetColorKey(kBackgroundKey);
    m_background->SetPos(0, 0, kBackgroundDepth);
    if (m_scene) m_scene->AddClip(m_background);

    // Null without a scene or when the scene is not an AMyEngine. The labels are then made but not
    // registered, and the destructor deletes them itself.
    auto* widgets = dynamic_cast<AMyEngine*>(m_scene);
    m_layers_caption = new CLabel(m_scene, GlyphFont(cfg, 2), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const OPoint3 caption = cfg ? cfg->m_vlayers : OPoint3();
    // A width of -1 selects the vertical caption; other values are passed on as the width of the
    // horizontal one.
    if (!cfg || cfg->m_layerswidth == -1)
        m_layers_caption->SetTextVertical("layers", static_cast<int>(caption.x),
                                          static_cast<int>(caption.y), static_cast<int>(caption.z), 0);
    else
        m_layers_caption->SetText("Ebenen", static_cast<int>(caption.x), static_cast<int>(caption.y),
                                  static_cast<int>(caption.z), cfg->m_layerswidth);
    if (widgets) widgets->AddWidget(m_layers_caption);

    // The board first: it knows how many layers there are.
    SetField(new CConstrField(cfg, scene));
    // Asks m_field for the number of layers, so the board must be set by now.
    MakeLayerButtons();

    m_show_upper_box = new OClipCheckBox();
    if (static_cast<int>(TheButtonClips.size()) > kShowUpperClip && TheButtonClips[kShowUpperClip])
        m_show_upper_box->CopyFrom(TheButtonClips[kShowUpperClip]);
    m_show_upper_box->SetPos(kShowUpperX, kShowUpperY, 0);
    m_show_upper_box->Uncheck();
    if (m_scene) m_scene->AddControl(m_show_upper_box);

    m_new_button = MakeButton("Neu", cfg ? cfg->m_vnew : OPoint3());
    m_load_button = MakeButton("Laden", cfg ? cfg->m_vload : OPoint3());
    m_save_button = MakeButton("Speichern", cfg ? cfg->m_vsave : OPoint3());
    // The literal is split because a hex escape takes in all hex digits that follow: unsplit, the
    // c of "ck" would become part of the character code.
    m_back_button = MakeButton("Zur\xfc" "ck zum Spiel", cfg ? cfg->m_vback : OPoint3());

    // Never registered as a widget, so this screen deletes it directly. Its text comes from
    // RefreshTilesLeft().
    m_tiles_left_label = new CLabel(m_scene, GlyphFont(cfg, 1), 0, nullptr, cfg ? &cfg->m_btn_left : nullptr,
                                    cfg ? &cfg->m_btn_right : nullptr, cfg ? &cfg->m_btn_piece : nullptr, 3);

    // The switch is set before there are layers, so that the board starts out in step with the
    // check box.
    m_field->SetShowUpperLayers(m_show_upper_box->IsChecked());
    m_field->BuildLayers();
    // Matches the layer that BuildLayers() has just made current.
    CheckLayerButton(0);
    RefreshTilesLeft();
    if (m_scene) m_scene->SortClips();
}

CConstrGame::~CConstrGame() {
    // A box left open goes with the editor; the screen below it becomes the
    // current one again without hearing of an answer.
    if (m_question) {
        OEngine** slot = m_question->ActiveSlot();
        // The slot is put back only while it still points to this box; otherwise another screen is
        // current and must stay so.
        if (slot && *slot == m_question) *slot = m_question->Previous();
        delete m_question;
        m_question = nullptr;
    }
    delete m_chooser;  // takes itself and its question off the stack
    m_chooser = nullptr;
    delete m_field;
    m_field = nullptr;
    // Deletes a clip through whichever list of the scene holds it, or directly when neither does.
    // The latter is the case for the top layers' buttons, which were never added to the scene.
    auto drop = [this](OClip*& c) {
        if (!c) return;
        if (m_scene && m_scene->HasControl(c)) m_scene->RemoveControl(c, true);
        else if (m_scene && m_scene->HasClip(c)) m_scene->RemoveClip(c, true);
        else delete c;
        c = nullptr;
    };
    // drop() takes a reference to an OClip pointer, which a check box pointer cannot bind to,
    // hence the local copies here and in the loop.
    OClip* box = m_show_upper_box;
    drop(box);
    for (OClipCheckBox* b : m_layer_buttons) {
        OClip* c = b;
        drop(c);
    }
    m_layer_buttons.clear();
    drop(m_background);
    auto* widgets = dynamic_cast<AMyEngine*>(m_scene);
    for (CLabel* w : {static_cast<CLabel*>(m_new_button), static_cast<CLabel*>(m_load_button),
                      static_cast<CLabel*>(m_save_button), static_cast<CLabel*>(m_back_button),
                      m_layers_caption}) {
        if (widgets && widgets->HasWidget(w)) widgets->RemoveWidget(w, true);
        else delete w;
    }
    delete m_tiles_left_label;
}

// The button is registered with the scene when that takes widgets, but the caller keeps the
// pointer for the destructor. Places lose their fractions: 12.7 becomes 12.
CBubleButton* CConstrGame::MakeButton(const char* text, const OPoint3& place) {
    auto* b = new CBubleButton(m_scene, GlyphFont(m_cfg, 1), 0, nullptr, m_cfg ? &m_cfg->m_btn_left : nullptr,
                               m_cfg ? &m_cfg->m_btn_right : nullptr, m_cfg ? &m_cfg->m_btn_piece : nullptr,
                               static_cast<unsigned>(std::string(text).size()), true);
    b->SetText(text, 0, 0, 0, 0);
    b->SetPos(std::trunc(place.x), std::trunc(place.y), std::trunc(place.z));
    if (auto* widgets = dynamic_cast<AMyEngine*>(m_scene)) widgets->AddWidget(b);
    return b;
}

// File names and places count from 1, layers from 0: i = 1 loads clp/bs/1.clp, sits at y 290 + 35
// = 325 and stands for layer 0. Unshown buttons are stored as well, which keeps the index in
// m_layer_buttons equal to the layer index.
void CConstrGame::MakeLayerButtons() {
    const int count = m_field->LayerCount();
    for (int i = 1; i <= count; ++i) {
        auto* b = new OClipCheckBox();
        char path[32];
        std::snprintf(path, sizeof path, "clp/bs/%d.clp", i);
        b->Load(path);
        b->SetPos(kLayerButtonX, kLayerButtonY + kLayerButtonStep * i, 0);
        b->Uncheck();
        // The top layers' buttons are made but never shown.
        if (i <= ChoosableLayers() && m_scene) m_scene->AddControl(b);
        m_layer_buttons.push_back(b);
    }
}

// With no more than kHiddenTopLayers layers the answer is 0 and no layer can be chosen by button.
int CConstrGame::ChoosableLayers() const {
    int n = (m_field ? m_field->LayerCount() : 0) - kHiddenTopLayers;
    return n > 0 ? n : 0;
}

// An index without a button, such as the -1 of a board without layers, leaves all of them
// unchecked.
void CConstrGame::CheckLayerButton(int index) {
    for (OClipCheckBox* b : m_layer_buttons) b->Uncheck();
    if (index >= 0 && index < static_cast<int>(m_layer_buttons.size())) m_layer_buttons[index]->Check();
}

// Takes ownership of the new board and deletes the old one, so it must not be given the board
// already set.
void CConstrGame::SetField(CConstrField* field) {
    delete m_field;
    m_field = field;
}

// Called on every update, so the label is rewritten only when the number changes. With 140 tiles
// placed it shows "004". A call before the label exists leaves m_tiles_left_shown alone, so the
// first call after that still writes.
void CConstrGame::RefreshTilesLeft() {
    int left = CConstrField::kMaxTiles - (m_field ? m_field->CountTiles() : 0);
    if (left == m_tiles_left_shown || !m_tiles_left_label) return;
    char text[16];
    std::snprintf(text, sizeof text, "%03d", left);
    const OPoint3 at = m_cfg ? m_cfg->m_vconstruct_dies : OPoint3();
    m_tiles_left_label->SetText(text, static_cast<int>(at.x), static_cast<int>(at.y),
                                static_cast<int>(at.z), 0);
    m_tiles_left_shown = left;
}

// --------------------------------------------------------------- files ----

void CConstrGame::RescanCustomFiles() {
    // Renumbering can rename the edited file, so m_file_path is passed by address to follow it.
    // Read it again after this call instead of keeping an earlier copy.
    m_custom_layouts = RenumberOwnLayouts(m_cfg ? m_cfg->m_work_dir : std::string(), &m_file_path);
}

// The path must already be the one after renumbering, since the rescan here tracks m_file_path and
// not the argument. CloseChooser() rescans first for that reason.
void CConstrGame::LoadLayout(const std::string& path) {
    RescanCustomFiles();
    auto* field = new CConstrField(m_cfg, m_scene);
    // A new board starts with its upper layers hidden, so the state of the check box is carried
    // over.
    field->SetShowUpperLayers(m_show_upper_box && m_show_upper_box->IsChecked());
    SetField(field);
    m_file_path = path;
    if (field->ReadLayoutFile(path) != ELayoutRead::Ok) {
        // With the path cleared, the next save looks for a free file name and does not write over
        // the file that failed to load.
        m_file_path.clear();  // the empty board is a new layout
        Ask(true, false, kErrorTitle, kReadText, QuestionRead);
    }
    CheckLayerButton(field->GetCurrentLayerIndex());
    RefreshTilesLeft();
}

void CConstrGame::Save() {
    if (!m_field || m_field->CountTiles() == 0) return;
    // Comes before m_file_path is read below, as it may change it.
    RescanCustomFiles();
    const bool isNew = m_file_path.empty();
    std::string path = isNew ? FreeOwnLayoutPath(m_cfg ? m_cfg->m_work_dir : std::string()) : m_file_path;
    // A new layout is written with replace off, so a file that turns up under the free name is
    // kept; an edited layout replaces its own file. Without any path the result is 3, as for a
    // failed write.
    int result = path.empty() ? 3 : m_field->WriteLayoutFile(path, !isNew);
    switch (result) {
    case 0:
        m_file_path = path;
        m_modified = false;
        // Brings the file just written into m_custom_layouts.
        RescanCustomFiles();
        break;
    // The save button asks with any number of tiles from 1 up, so boards of 1 to 143 tiles end
    // here.
    case 1:
        Ask(true, false, kErrorTitle, kCountText, QuestionCount);
        break;
    case 2:
        Ask(false, true, kHardTitle, kHardText, QuestionHard);
        break;
    default:
        // Nothing was saved: the board stays, and so does the player here.
        m_new_requested = m_load_requested = m_back_requested = false;
        Ask(true, false, kErrorTitle, kWriteText, QuestionWrite);
        break;
    }
}

// ----------------------------------------------------------- questions ----

void CConstrGame::Ask(bool ok, bool cancel, const char* title, const char* text, int tag) {
    if (QuestionOpen()) return;  // one question at a time
    // An answered box that Update() has not yet collected is settled first, so its answer is not
    // lost.
    if (m_question) CloseQuestion();
    // Without settings or a scene no box appears, and so nothing is saved through AskSave().
    if (!m_cfg || !m_scene) return;
    const int w = m_cfg->m_question_wnd_w, h = m_cfg->m_question_wnd_h;
    const int x = CMahJongCfg::CenteredX(m_cfg->m_question_wnd_x, w);
    const int y = CMahJongCfg::CenteredY(m_cfg->m_question_wnd_y, h);
    m_question = new CQuestionWnd(&m_cfg->QuestionBackground(), m_scene->Owner(), x, y, w, h);
    m_question->SetBackgroundColor(kQuestionBackground);
    m_question->SetRedrawMode(OEngine::RedrawDirtyRects);
    m_question->Setup(ok, cancel, title, text);
    // CloseQuestion() tells by the tag which question was answered.
    m_question->Tag = tag;
    if (m_scene->ActiveSlot()) m_question->Activate(m_scene->ActiveSlot());
    TheSound.Play(SoundScreen, true);
}

// An empty or unchanged board raises no question, so the save button then does nothing.
void CConstrGame::AskSave() {
    if (!m_field || m_field->CountTiles() < 1 || !m_modified) return;
    Ask(true, true, kSaveTitle, kSaveText, QuestionSave);
}

// Needs a box to close. m_question is cleared and the answer read before the box is deleted,
// because Save() may call Ask() again, which has to find no old box. Only a yes to the save
// question has a consequence; the other boxes just close.
void CConstrGame::CloseQuestion() {
    CQuestionWnd* box = m_question;
    m_question = nullptr;
    bool save = box->Tag == QuestionSave && box->Result == CQuestionWnd::AnswerOk;
    delete box;
    if (save) Save();
}

void CConstrGame::OpenChooser() {
    if (m_scene) m_scene->FullRedraw();
    RescanCustomFiles();
    // With no own layouts there is nothing to choose from: the load request ends without a window.
    if (m_custom_layouts.empty() || !m_cfg || !m_scene || !m_scene->ActiveSlot()) return;
    // The file being edited is preselected, or the first one when it is not in the list.
    int index = 0;
    for (int i = 0; i < static_cast<int>(m_custom_layouts.size()); ++i)
        if (m_custom_layouts[i] == m_file_path) index = i;
    const int w = m_cfg->m_select_mj_w, h = m_cfg->m_select_mj_h;
    m_chooser = new CSelectMJ(index, m_cfg, &m_custom_layouts, m_scene->Owner(),
                              CMahJongCfg::CenteredX(m_cfg->m_select_mj_x, w),
                              CMahJongCfg::CenteredY(m_cfg->m_select_mj_y, h), w, h);
    m_chooser->SetBackgroundColor(kQuestionBackground);
    m_chooser->SetRedrawMode(OEngine::RedrawDirtyRects);
    m_chooser->Activate(m_scene->ActiveSlot());
    TheSound.Play(SoundScreen, true);
}

void CConstrGame::CloseChooser() {
    CSelectMJ* chooser = m_chooser;
    m_chooser = nullptr;
    // The chooser may have deleted files: the chosen one, and the edited one,
    // are followed through the renumbering by path.
    const std::string* chosen = chooser->Result == CSelectMJ::Chosen ? chooser->CurrentPath() : nullptr;
    // Copied before the chooser is deleted, since the pointer came from it, and before a rescan
    // replaces m_custom_layouts, which the chooser was given by address.
    std::string path = chosen ? *chosen : std::string();
    delete chooser;
    if (path.empty()) {
        RescanCustomFiles();
        return;
    }
    // The chosen path takes a round trip through m_file_path, the one path the rescan keeps up to
    // date, and is then read back under its new name.
    m_file_path = path;
    RescanCustomFiles();
    path = m_file_path;
    LoadLayout(path);
}

// ---------------------------------------------------------- game calls ----

bool CConstrGame::QuestionOpen() const { return m_question && m_question->ActiveSlot(); }

// An example: New on a changed board of 144 tiles opens the save question and sets
// m_new_requested. Updates pass it by while the box is open; the first one after the answer closes
// the box and saves, and the next one empties the board. If writing fails, Save() drops the
// request and the board stays.
void CConstrGame::Update(int) {
    if (m_chooser && m_chooser->Result != CSelectMJ::Open) CloseChooser();
    // A box opened by a command of this same frame is still open: its answer
    // comes on a later update.
    if (QuestionOpen() || m_chooser) {
    } else if (!m_question) {
        // One request is served per update, new before load before back; the others wait for a
        // later one.
        if (m_new_requested) {
            if (m_field) m_field->BuildLayers();
            m_modified = false;
            m_file_path.clear();
            m_new_requested = false;
            CheckLayerButton(0);
        } else if (m_load_requested) {
            OpenChooser();
            m_load_requested = false;
        } else if (m_back_requested) {
            m_state = StateLeave;
        }
    } else {
        CloseQuestion();
    }
    // Runs after the requests, so a board that was just replaced or emptied shows its cursor and
    // count in the same frame, also behind an open question.
    if (m_field) m_field->Update(m_pointerX, m_pointerY);
    RefreshTilesLeft();
}

// A click acts where it happens: the cursor is brought to the click's point
// first, so a click right after a fast move (before a frame moved the cursor)
// does not land at the old place.
bool CConstrGame::OnLeftClick(int x, int y) {
    if (m_scene) m_scene->FullRedraw();
    if (m_field) m_field->Update(x, y);
    // Tried on every left click, also on those meant for a button; off the field the board
    // refuses. Only a placed tile makes the result true.
    bool added = m_field && m_field->AddTileAtCursor();
    if (m_field && InRect(m_show_upper_box, x, y))
        m_field->SetShowUpperLayers(!m_show_upper_box->IsChecked());
    // Only the choosable layers are tested, because InRect() would also match the places of
    // buttons that are not shown.
    for (int i = 0; m_field && i < ChoosableLayers(); ++i) {
        if (!InRect(m_layer_buttons[i], x, y)) continue;
        // The released button checks itself after this handler.
        for (OClipCheckBox* b : m_layer_buttons) b->Uncheck();
        m_field->SelectLayer(i);
        break;
    }
    if (added) m_modified = true;
    return added;
}

bool CConstrGame::OnRightClick(int x, int y) {
    // RemoveTileAt() works on the cursor's cell, so this call decides which tile goes.
    if (m_field) m_field->Update(x, y);
    bool removed = m_field && m_field->RemoveTileAt(x, y);
    if (removed) m_modified = true;
    return removed;
}

void CConstrGame::OnKeyDown(int key, int modifiers) {
    if (m_field) m_field->OnKeyDown(key, modifiers);
}

// Offers to save only a full board, as no other count can be written. Going through OnCommand()
// also sets the name and author.
void CConstrGame::OfferSave() {
    if (m_modified && m_field && m_field->CountTiles() == CConstrField::kMaxTiles)
        OnCommand(m_save_button);
}

void CConstrGame::OnCommand(OClip* control) {
    if (!control || !m_field) return;
    for (int i = 0; i < ChoosableLayers(); ++i)
        if (m_layer_buttons[i] == control) {
            m_field->SelectLayer(i);
            return;
        }
}

// The save offer comes before the flag, and nothing is done to the board here: it must survive
// until the question is answered.
void CConstrGame::OnCommand(CLabel* widget) {
    if (!widget) return;
    if (widget == m_new_button) {
        OfferSave();
        m_new_requested = true;
    } else if (widget == m_back_button) {
        OfferSave();
        m_back_requested = true;
    } else if (widget == m_load_button) {
        OfferSave();
        m_load_requested = true;
    } else if (widget == m_save_button) {
        if (m_field) {
            // These replace the name and author that were read from a loaded file.
            m_field->SetName(kLayoutName);
            m_field->SetAuthor(kLayoutAuthor);
        }
        AskSave();
    }
}

}  // namespace NMahJong
