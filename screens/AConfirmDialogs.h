// The three yes/no questions: the exit question ("Dieses" / "Spiel
// beenden?"), the restart question ("Neues" / "Spiel starten?") and the
// clear-scores question ("Bist Du" / "Sicher?"). Each is a framed dialog
// with "Ok" and "Abbrechen" that answers 0 or 1 to the screen below it; the
// restart question also stops a running demonstration and requests the new
// game itself.
#pragma once

#include "interface/AFramedWnd.h"

class AExitWnd : public AFramedWnd {
public:
    using AFramedWnd::AFramedWnd;
    bool Create() override;
    void OnOk() override { Deactivate(0); }
    void OnCancel() override { Deactivate(1); }
    CLabel* Question() const { return question_; }

private:
    CLabel* question_ = nullptr;
};

class ARestartWnd : public AFramedWnd {
public:
    using AFramedWnd::AFramedWnd;
    bool Create() override;
    void OnOk() override;
    void OnCancel() override;
    CLabel* Question() const { return question_; }

private:
    CLabel* question_ = nullptr;
};

class AClearTop10Wnd : public AFramedWnd {
public:
    using AFramedWnd::AFramedWnd;
    bool Create() override;
    void OnOk() override { Deactivate(0); }
    void OnCancel() override { Deactivate(1); }
    CLabel* Question() const { return question_; }

private:
    CLabel* question_ = nullptr;
};
