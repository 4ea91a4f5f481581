// The game picker ("Spiel wählen"): a game kind from four boxes and a layout
// of data/mj and data/custom, with a miniature of a freshly dealt board of
// that kind on that layout. "Ok" with a changed choice asks the restart
// question; its Ok makes the choice the game screen's and requests the new
// game. The preview board is dealt in an off-screen screen of its own and
// lives only while the miniature is made; the screen owns everything.
#pragma once

#include <string>
#include <vector>

#include "interface/AFramedWnd.h"

class AMyEngine;
class CBubleButton;
class CLabel;
class OClipButton;
class OClipCheckBox;

class CPickGameWnd : public AFramedWnd {
public:
    // The kind boxes, in their order.
    enum { BoxClassic, BoxWord, BoxMath, BoxShuffle, BoxCount };
    static constexpr int PreviewBackground = 0xa1a269;
    static constexpr int PreviewKey = 0xa0a168;
    // Added to the kind at opening in the editor, so that any "Ok" asks.
    static constexpr int EditorOffset = 100;

    CPickGameWnd(OWindow* owner, int x, int y, int w, int h);
    ~CPickGameWnd() override;

    bool OnRButtonUp(int x, int y) override;
    OClip* OnLButtonUp(int x, int y) override;
    using AFramedWnd::OnCommand;
    void OnCommand(CLabel* widget) override;
    void OnCommand(OClip* control) override;
    void OnChildClosed(OEngine* child, int result) override;
    void Activate(OEngine** activeSlot) override;
    bool Create() override;
    void OnOk() override;
    void OnCancel() override;

    void SelectKind(int index);
    int GetSelectedKind() const;
    void ScanLayouts();
    // Deals a board of the checked kind on the selected layout and shows its
    // miniature; with onlyWhenKindChanged nothing happens for the kind shown.
    void RenderPreview(bool onlyWhenKindChanged);

    // The EPlayingGame and EGameKind of a box.
    static int PlayingOf(int box);
    static int KindOf(int box);
    // The box of an EGameKind (the editor's is the classic box).
    static int BoxOf(int kind);

    OClipCheckBox* KindBox(int i) const { return boxes_[i]; }
    CBubleButton* KindLabel(int i) const { return labels_[i]; }
    OClipButton* NextButton() const { return next_; }
    OClipButton* PreviousButton() const { return previous_; }
    CLabel* LayoutCaption() const { return layoutCaption_; }
    CLabel* FolderLabel() const { return folderLabel_; }
    CLabel* NumberLabel() const { return numberLabel_; }
    OClip* Preview() const { return preview_; }
    OClip* Background() const { return background_; }
    const std::vector<std::string>& LayoutPaths() const { return layouts_; }
    int SelectedLayout() const { return selected_; }
    int PreviewedKind() const { return previewedKind_; }
    // Boards dealt for previews so far (a kind without a board deals none).
    int PreviewsDealt() const { return previewsDealt_; }

private:
    void StepLayout(int by);
    void DropPreview();
    void ShowLayoutName();
    bool InPreview(int x, int y, int widthCut) const;

    OClipButton* next_ = nullptr;
    OClipButton* previous_ = nullptr;
    std::vector<OClipCheckBox*> boxes_;
    CBubleButton* labels_[BoxCount] = {};
    AMyEngine* scene_ = nullptr;
    OClip* preview_ = nullptr;
    std::vector<std::string> layouts_;
    int selected_ = 0;
    int layoutAtOpening_ = 0;
    CLabel* layoutCaption_ = nullptr;
    CLabel* folderLabel_ = nullptr;
    CLabel* numberLabel_ = nullptr;
    int previewedKind_ = -1;
    int kindAtOpening_ = 0;
    OClip* background_ = nullptr;
    int previewsDealt_ = 0;
};
