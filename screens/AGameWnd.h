// The base of the game screen: the player's options (mirrored from the
// options file), the score table, the options store, the title strip with
// its "Menü" button, five picture buttons and the kind title, dragging the
// window by the strip, the labels of a running demonstration, and the
// operations through which the menu, the dialogs and the main window drive
// the game screen. Other screens read and write the option fields directly.
#pragma once

#include <optional>
#include <string>

#include "engine/OPropertyFile.h"
#include "interface/AMyEngine.h"
#include "screens/CScoreTable.h"
#include "screens/GameSession.h"
#include "screens/OptionValues.h"
#include "screens/OptionsFile.h"

class CBubleButton;
class CLabel;

class AGameWnd : public AMyEngine {
public:
    AGameWnd(OWindow* owner, int x, int y, int w, int h);
    ~AGameWnd() override;

    void Tick(int elapsedMs) override;
    OClip* OnLButtonDown(int x, int y) override;
    OClip* OnLButtonUp(int x, int y) override;
    int OnKeyDown(int key, int modifiers) override;
    using AMyEngine::OnCommand;
    void OnCommand(CLabel* widget) override;
    void OnChildClosed(OEngine* child, int result) override;
    // Full screen by WindowMode, then the engine's activation.
    void Activate(OEngine** activeSlot) override;

    // InitGame, then CreateControls. False when the start-up was given up
    // (a required file is missing and the program's end was intercepted).
    virtual bool Create();
    virtual void CreateControls();
    virtual void NewGame();
    // The option keys and the score table into the options store, the store
    // into the options file. A write that fails (a read-only folder, a full
    // disk, a file-size limit) keeps the old file; the player is told once
    // per run (kSaveFailedText), the values stay in memory and every later
    // save tries again.
    virtual void SaveOptions();
    // Whether the last save reached the disk.
    bool LastSaveOk() const { return lastSaveOk_; }
    static constexpr const char* kSaveFailedText =
        "Die Punkte und Optionen konnten nicht gespeichert werden (mahjong.dat).\n"
        "Sie bleiben erhalten, solange das Spiel l\xe4uft; beim n\xe4" "chsten Speichern wird es erneut versucht.";
    // The save at the end of the program (SaveOptions). A failure is told
    // with the file's full path (kSaveFailedAtEndText); a hang-up or terminate
    // signal then ends the program at once, also while that box is up.
    void SaveAtEnd();
    static constexpr const char* kSaveFailedAtEndText =
        "Die Punkte und Optionen konnten beim Beenden nicht gespeichert werden.\nDatei: %s";
    // Reads the options file into the store and the option keys into the
    // fields; a missing or damaged file gives the bad-file values.
    virtual void LoadOptions(bool atStartup);
    virtual void PushSettings();
    virtual void PopSettings();
    virtual void StartDemo(bool push);
    virtual void StopDemo(bool restore);
    virtual void ShowGameOver();
    // After the options screen's choices are applied, before they are written.
    virtual void OnOptionsApplied() {}
    virtual void Pause();
    virtual void Resume();
    virtual void InitGame() {}
    virtual bool IsGameOver() { return false; }

    // The kind title and "Mah Jong" centred at the top (hidden when the
    // settings switch the kind label off, or when the kind's game has its
    // own label in the strip's middle).
    void LayoutTitle();
    // The name of an EGameKind on the kind title.
    static const char* KindName(int kind);

    // The option fields and globals as one value, and back: the options
    // file is written from the first and read into the second.
    SPlayerOptions CurrentOptions() const;
    void ApplyOptions(const SPlayerOptions& options);
    // The options screen's "Ok" hands back its edited copy; the close of the
    // screen with 0 applies it and writes the options file.
    void ChooseOptions(const SPlayerOptions& chosen) { chosenOptions_ = chosen; }

    // --- option fields, read and written by the other screens ---
    std::string PlayerName;
    CScoreTable Scores;
    OPropertyFile Options;       // the parsed options file
    COptionsFile OptionsFile;    // read once at start-up
    int Skins[NOptions::SkinCount] = {};
    int MusicVolume = NOptions::DefaultMusicVolume;
    int SoundVolume = NOptions::DefaultSoundVolume;
    bool GameOverOpen = false;
    bool MiniHelp = true;
    bool Sound = true;
    bool Autosave = false;
    bool Paused = false;
    int Level = 0;
    int GameKind = NMahJong::KindClassic;
    int GameSpeed = 3;
    int Score = 0;
    bool WindowMode = false;  // true: full screen
    int ChattyLevel = NOptions::DefaultChattyLevel;
    int OldKind = NMahJong::KindClassic;  // the last kind that was not the editor
    // The running game, the demonstration swap, the pushed settings and game.
    NMahJong::CGameSession Session;
    bool DemoRunning() const { return Session.DemoRunning(); }

    // --- title strip ---
    CBubleButton* MenuButton() const { return menu_; }
    CBubleButton* CloseButton() const { return close_; }
    CBubleButton* MinimizeButton() const { return minimize_; }
    CBubleButton* FullScreenButton() const { return fullScreen_; }
    CBubleButton* HelpButton() const { return help_; }
    CBubleButton* MailButton() const { return mail_; }
    CLabel* KindTitle() const { return kindTitle_; }
    CLabel* MahJongLabel() const { return mahJong_; }
    CLabel* DemoLabel() const { return demoLabel_; }
    bool IsDragging() const { return dragging_; }

    // The band of the title strip that drags the window.
    static constexpr int DragTop = 30, DragLeft = 280, DragRight = 660;

private:
    bool lastSaveOk_ = true;
    bool saveFailureTold_ = false;
    std::optional<SPlayerOptions> chosenOptions_;
    bool savingAtEnd_ = false;

protected:
    // Whether the kind title is laid out (the settings' kind flag).
    bool KindLabelOn() const;
    // Made by CreateControls; false while the start-up is given up.
    bool startupOk_ = true;
    int titleX_ = 100, titleY_ = 5;

private:
    CBubleButton* PictureButton(const char* file);
    // A label of the screen's font with `text`, and the same label moved to
    // (x, y, -30) and set floating.
    CLabel* FloatingLabel(const char* text, int pitch);
    static void Float(CLabel* label, int x, int y);

    int pressX_ = 0, pressY_ = 0;
    bool dragging_ = false;
    CBubleButton* menu_ = nullptr;
    CBubleButton* minimize_ = nullptr;
    CBubleButton* help_ = nullptr;
    CBubleButton* close_ = nullptr;
    CBubleButton* mail_ = nullptr;
    CBubleButton* fullScreen_ = nullptr;
    CLabel* pauseLabel_ = nullptr;
    CLabel* playLabel_ = nullptr;
    CLabel* demoLabel_ = nullptr;
    CLabel* mahJong_ = nullptr;
    CLabel* buttonBar_ = nullptr;
    CLabel* kindTitle_ = nullptr;
};
