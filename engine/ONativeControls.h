// The window's child controls: a push button, a text edit and a check box.
// This platform has no native child windows, so the controls keep their state
// (caption, text, check) and report commands through the window
// (OWindow::ControlCommand -> OnCommand); they draw nothing and take no input
// of their own. Click() stands for the user's click on the control.
#pragma once

#include <string>

#include "engine/OControl.h"

class OButton : public OControl {
public:
    OButton(int x, int y, int w, int h, const char* caption);
    ~OButton() override;
    bool Create(OWindow* parent) override;
    void SetCaption(const char* caption);
    const std::string& GetCaption() const { return caption_; }
    void Click();

private:
    std::string caption_;
};

class OEdit : public OControl {
public:
    OEdit(int x, int y, int w, int h, bool multiLine);
    ~OEdit() override;
    bool Create(OWindow* parent) override;
    bool IsMultiLine() const { return multiLine_; }
    // Copies at most size - 1 characters and a terminator; returns the count copied.
    int GetText(char* buffer, int size) const;
    void SetText(const char* text);
    void AppendText(const char* text);
    void AppendLine(const char* text);  // the text and a line break ("\r\n")
    void InsertAtStart(const char* text);
    // Characters of line `line` (0 = first), without its break; 0 out of range.
    int LineLength(int line) const;

private:
    std::string text_;
    bool multiLine_ = false;
};

class OCheckBox : public OControl {
public:
    OCheckBox(int x, int y, int w, int h, const char* caption, bool checked);
    ~OCheckBox() override;
    bool Create(OWindow* parent) override;
    bool GetCheck() const { return checked_; }
    void SetCheck(bool on) { checked_ = on; }
    const std::string& GetCaption() const { return caption_; }
    // An automatic check box: a click toggles it, then reports.
    void Click();

private:
    std::string caption_;
    bool checked_ = false;
};
