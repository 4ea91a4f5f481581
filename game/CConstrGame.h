// The layout editor: a game object that lets the player build layouts of his
// own and keep them as layout files in "/data/custom/", where every game kind
// finds them. It shows the editor board (tiles placed with a left click,
// removed with a right click), one button per layer, a check box that shows
// the layers above the current one faded, the count of tiles still to place,
// and "Neu", "Laden", "Speichern" and "Zurück zum Spiel". Question boxes
// confirm a save and report errors; it opens them over the game screen and
// reads their answer on its first update after they closed.
//
// The edited file is remembered by its path, followed through every
// renumbering of the own layouts; a new layout takes the first free name, and
// a save never writes over any file but the edited one.
//
// The game screen creates the editor in place of the running game, drives it
// like any game and deletes it once it reports state 0. The editor owns its
// board, sprites, widgets, controls and question box.
#pragma once

#include <string>
#include <vector>

#include "engine/OUtil.h"
#include "game/CAGame.h"

class CBubleButton;
class CConstrField;
class CLabel;
class OClip;
class OClipCheckBox;

namespace NMahJong {

class CQuestionWnd;
class CSelectMJ;

class CConstrGame : public CAGame {
public:
    // What the question boxes ask (their Tag).
    enum EQuestion : int {
        QuestionCount = 1,     // not 144 tiles
        QuestionHard = 2,      // the test deal failed
        QuestionSave = 3,      // save the layout?
        QuestionWrite = 4,     // the file could not be written
        QuestionRead = 5,      // an own layout could not be read
    };
    static constexpr int kHiddenTopLayers = 3;  // layers the player cannot choose

    CConstrGame(CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);
    ~CConstrGame() override;

    void Update(int elapsedMs) override;
    bool OnLeftClick(int x, int y) override;
    bool OnRightClick(int x, int y) override;
    void OnKeyDown(int key, int modifiers) override;
    void OnCommand(CLabel* widget) override;
    // A sprite control's command: a choosable layer button makes its layer
    // the current one.
    void OnCommand(OClip* control);

    // Lists the own layouts again, renumbering them, and follows the edited
    // file to its new name (a file no longer listed makes a new layout).
    void RescanCustomFiles();
    // Loads the own layout at `path`; a file that cannot be read gives an
    // empty board, a new layout, and a message.
    void LoadLayout(const std::string& path);
    // Opens the save question when the board has tiles and was changed.
    void AskSave();

    // --- for the game screen and tests ---
    CConstrField* Field() const { return m_field; }
    CQuestionWnd* Question() const { return m_question; }
    CSelectMJ* Chooser() const { return m_chooser; }
    bool IsModified() const { return m_modified; }
    const std::string& EditedPath() const { return m_file_path; }
    const std::vector<std::string>& CustomLayouts() const { return m_custom_layouts; }
    const std::vector<OClipCheckBox*>& LayerButtons() const { return m_layer_buttons; }
    OClipCheckBox* ShowUpperBox() const { return m_show_upper_box; }
    CBubleButton* NewButton() const { return m_new_button; }
    CBubleButton* LoadButton() const { return m_load_button; }
    CBubleButton* SaveButton() const { return m_save_button; }
    CBubleButton* BackButton() const { return m_back_button; }
    CLabel* TilesLeftLabel() const { return m_tiles_left_label; }
    CLabel* LayersCaption() const { return m_layers_caption; }
    OClip* Background() const { return m_background; }
    // The number of layer buttons the player can choose.
    int ChoosableLayers() const;

private:
    CBubleButton* MakeButton(const char* text, const OPoint3& place);
    void MakeLayerButtons();
    // The save step before "Neu", "Laden" and "Zurück zum Spiel": a changed
    // layout of 144 tiles is offered for saving first.
    void OfferSave();
    void Save();
    // A question box over the game screen, stored in m_question.
    void Ask(bool ok, bool cancel, const char* title, const char* text, int tag);
    // The question box is on the screen stack, waiting for its answer.
    bool QuestionOpen() const;
    // Acts on the answer of a closed question box and deletes it.
    void CloseQuestion();
    void OpenChooser();
    // Acts on the answer of a closed chooser and deletes it.
    void CloseChooser();
    void CheckLayerButton(int index);
    void RefreshTilesLeft();
    void SetField(CConstrField* field);

    CConstrField* m_field = nullptr;
    OClip* m_background = nullptr;
    CLabel* m_layers_caption = nullptr;
    std::vector<OClipCheckBox*> m_layer_buttons;
    OClipCheckBox* m_show_upper_box = nullptr;
    CBubleButton* m_new_button = nullptr;
    CBubleButton* m_load_button = nullptr;
    CBubleButton* m_save_button = nullptr;
    CBubleButton* m_back_button = nullptr;
    CLabel* m_tiles_left_label = nullptr;
    int m_tiles_left_shown = -1;
    bool m_modified = false;
    std::string m_file_path;  // the edited own layout; empty for a new one
    CQuestionWnd* m_question = nullptr;
    CSelectMJ* m_chooser = nullptr;
    std::vector<std::string> m_custom_layouts;
    bool m_new_requested = false;
    bool m_load_requested = false;
    bool m_back_requested = false;
};

}  // namespace NMahJong
