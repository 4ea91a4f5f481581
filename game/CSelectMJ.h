// The layout chooser that the layout editor opens over itself to load one of
// the player's own layouts: a title, a small preview of the current layout
// (a shuffle board dealt on an off-screen screen and scaled down), arrows to
// step through the list, "Ok", "Abbrechen" and "Löschen" (after a question).
//
// It shares the editor's list of layout paths and takes deleted files out of
// it. Result stays Open until "Ok" (Chosen) or "Abbrechen" (Cancelled); the
// deletion of the last layout also closes it as cancelled. The opener reads
// Result and Index, then deletes the chooser. It expects a non-empty list; an
// empty one shows no preview and closes as cancelled on "Ok". A layout that
// cannot be read shows kUnreadableText in place of its preview, and "Ok" on
// it leaves the chooser open.
#pragma once

#include <string>
#include <vector>

#include "interface/AMyEngine.h"

class CBubleButton;
class CLabel;
class CMahJongCfg;
class OBitmap;
class OClip;
class OClipButton;

namespace NMahJong {

class CQuestionWnd;

class CSelectMJ : public AMyEngine {
public:
    enum EResult : int { Open = -100, Chosen = 0, Cancelled = 1 };
    static constexpr int kPreviewW = 280, kPreviewH = 210;
    static constexpr const char* kUnreadableText = "Diese Datei kann\nnicht gelesen werden.";

    CSelectMJ(int index, CMahJongCfg* cfg, std::vector<std::string>* layouts, OWindow* window, int x, int y,
              int w, int h);
    ~CSelectMJ() override;

    // Shadows along the bottom and right edges over the screen below, then
    // the screen's activation.
    void Activate(OEngine** activeSlot) override;
    using AMyEngine::OnCommand;
    void OnCommand(CLabel* widget) override;
    void OnCommand(OClip* control) override;
    // The delete question's answer: 0 removes the current file.
    void OnChildClosed(OEngine* child, int answer) override;
    // Builds the preview of the layout at the current index.
    void Refresh();

    // The preview picture of a board's back buffer: scaled to w x h with a
    // transparent one-pixel border. Null without pixels or for a size of 0.
    static OBitmap* MakePreview(const OBitmap* board, int w, int h);

    int Result = Open;
    int Index() const { return m_index; }
    const std::string* CurrentPath() const;
    CBubleButton* OkButton() const { return m_ok; }
    CBubleButton* CancelButton() const { return m_cancel; }
    CBubleButton* DeleteButton() const { return m_delete; }
    OClipButton* NextArrow() const { return m_next; }
    OClipButton* PreviousArrow() const { return m_previous; }
    CLabel* Title() const { return m_title; }
    OClip* Frame() const { return m_frame; }
    OClip* Preview() const { return m_preview; }
    AMyEngine* PreviewScreen() const { return m_preview_screen; }
    CQuestionWnd* Question() const { return m_question; }
    // Shown while the current layout cannot be read.
    CLabel* UnreadableLabel() const { return m_unreadable; }

private:
    CBubleButton* MakeButton(const char* text);
    void UpdateDeleteButton();
    void Step(int by);

    int m_index = 0;
    CBubleButton* m_ok = nullptr;
    CBubleButton* m_cancel = nullptr;
    CBubleButton* m_delete = nullptr;
    OClipButton* m_next = nullptr;
    OClipButton* m_previous = nullptr;
    std::vector<std::string>* m_layouts = nullptr;
    AMyEngine* m_preview_screen = nullptr;
    OClip* m_preview = nullptr;
    CMahJongCfg* m_cfg = nullptr;
    OClip* m_frame = nullptr;
    CLabel* m_title = nullptr;
    CQuestionWnd* m_question = nullptr;
    CLabel* m_unreadable = nullptr;
    bool m_readable = false;  // the current layout was read and dealt
    OClip* m_bottom_shadow = nullptr;
    OClip* m_right_shadow = nullptr;
};

}  // namespace NMahJong
