// The three yes/no questions: the exit question ("Dieses" / "Spiel
// beenden?"), the restart question ("Neues" / "Spiel starten?") and the
// clear-scores question ("Bist Du" / "Sicher?"). Each is a framed dialog
// with "Ok" and "Abbrechen" that answers 0 or 1 to the screen below it; the
// restart question also stops a running demonstration and requests the new
// game itself.
#pragma once

#include "interface/AFramedWnd.h"

// What the three share: the buttons, the frame, the title and the question
// label, built by Build.
class AQuestionWnd : public AFramedWnd {
public:
    using AFramedWnd::AFramedWnd;
    void OnOk() override { Deactivate(0); }
    void OnCancel() override { Deactivate(1); }
    CLabel* Question() const { return question_; }

protected:
    // The question label is centred across and then moved by questionShift.
    bool Build(const char* title, const char* question, int questionShift);

private:
    CLabel* question_ = nullptr;
};

class AExitWnd : public AQuestionWnd {
public:
    using AQuestionWnd::AQuestionWnd;
    bool Create() override { return Build("Dieses", "Spiel beenden?", 0); }
};

class ARestartWnd : public AQuestionWnd {
public:
    using AQuestionWnd::AQuestionWnd;
    bool Create() override { return Build("Neues", "Spiel starten?", -5); }
    void OnOk() override;
    void OnCancel() override;
};

class AClearTop10Wnd : public AQuestionWnd {
public:
    using AQuestionWnd::AQuestionWnd;
    bool Create() override { return Build("Bist Du", "Sicher?", -5); }
};
