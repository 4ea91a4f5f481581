// The game-over screen: a full-window framed screen titled "Game Over" that
// shows the final score and, when the score earns a place among the ten best
// of its group, asks for the player's name, records the score and opens the
// high-score screen. However it closes, a new game follows.
#pragma once

#include "interface/AFramedWnd.h"

class OClipEdit;

class AGameOverWnd : public AFramedWnd {
public:
    // Characters the name field takes.
    static constexpr int NameFieldLength = 50;
    static constexpr int NameColor = 0xfef6a4, NameBackground = 0x423c00;

    AGameOverWnd(OWindow* owner, int x, int y, int w, int h);
    ~AGameOverWnd() override;

    // Prepares the screen for the score of the game just ended, then opens.
    void Activate(OEngine** activeSlot) override;
    bool Create() override;
    // "Weiter" and Enter: with a name field, records the score under the
    // cleaned name and opens the high-score screen.
    void OnOk() override;
    // Esc: records nothing.
    void OnCancel() override;

    CLabel* PointsCaption() const { return pointsCaption_; }
    CLabel* ScoreLabel() const { return scoreLabel_; }
    OClipEdit* NameField() const { return nameField_; }
    CLabel* NamePrompt() const { return namePrompt_; }
    CLabel* NameBubble() const { return nameBubble_; }

private:
    void AskForName();
    // Removes and deletes the name field and the name prompt.
    void DropNameEntry();
    void GameOverDone();

    CLabel* pointsCaption_ = nullptr;
    CLabel* scoreLabel_ = nullptr;
    OClipEdit* nameField_ = nullptr;
    CLabel* namePrompt_ = nullptr;
    CLabel* nameBubble_ = nullptr;
};
