/*
 * Keeps captions, edit text and check marks as plain strings and flags, and turns a click into a
 * command sent to the parent window under the control's id. A null caption or text counts as
 * empty.
 */
#include "engine/ONativeControls.h"

#include <algorithm>
#include <cstring>

#include "engine/OWindow.h"

OButton::OButton(int x, int y, int w, int h, const char* caption)
    : OControl(x, y, w, h), caption_(caption ? caption : "") {}

OButton::~OButton() = default;

bool OButton::Create(OWindow* parent) { return OControl::Create(parent); }

void OButton::SetCaption(const char* caption) { caption_ = caption ? caption : ""; }

void OButton::Click() {
    // A control without a parent drops the report.
    if (parent_) parent_->ControlCommand(id);
}

OEdit::OEdit(int x, int y, int w, int h, bool multiLine) : OControl(x, y, w, h), multiLine_(multiLine) {}

OEdit::~OEdit() = default;

bool OEdit::Create(OWindow* parent) { return OControl::Create(parent); }

int OEdit::GetText(char* buffer, int size) const {
    if (!buffer || size <= 0) return 0;
    // One place is held back for the terminator: size 4 and the text "hello" give n = 3, so the
    // buffer gets "hel" and a zero.
    const int n = std::min(static_cast<int>(text_.size()), size - 1);
    std::memcpy(buffer, text_.data(), static_cast<size_t>(n));
    buffer[n] = 0;
    return n;
}

void OEdit::SetText(const char* text) { text_ = text ? text : ""; }

void OEdit::AppendText(const char* text) { text_ += text ? text : ""; }

void OEdit::AppendLine(const char* text) {
    AppendText(text);
    text_ += "\r\n";
}

void OEdit::InsertAtStart(const char* text) { text_.insert(0, text ? text : ""); }

int OEdit::LineLength(int line) const {
    if (line < 0) return 0;
    size_t start = 0;
    for (int i = 0; i < line; ++i) {
        const size_t nl = text_.find('\n', start);
        if (nl == std::string::npos) return 0;
        start = nl + 1;
    }
    size_t end = text_.find('\n', start);
    if (end == std::string::npos) end = text_.size();
    if (end > start && text_[end - 1] == '\r') --end;
    return static_cast<int>(end - start);
}

OCheckBox::OCheckBox(int x, int y, int w, int h, const char* caption, bool checked)
    : OControl(x, y, w, h), caption_(caption ? caption : ""), checked_(checked) {}

OCheckBox::~OCheckBox() = default;

bool OCheckBox::Create(OWindow* parent) { return OControl::Create(parent); }

void OCheckBox::Click() {
    // Toggled before the report, so a handler that calls GetCheck sees the new state.
    checked_ = !checked_;
    if (parent_) parent_->ControlCommand(id);
}
