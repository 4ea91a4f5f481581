#include "screens/CGameOverWnd.h"

#include "engine/OClipControl.h"

namespace NMahJong {

CGameOverWnd::CGameOverWnd(OWindow* owner, int x, int y, int w, int h) : OEngine(owner, x, y, w, h) {}

bool CGameOverWnd::Create() {
    if (button_) return true;
    auto* b = new OClipButton();
    if (!b->Load(kButtonPicture)) {
        delete b;
        return false;
    }
    b->SetPos((Width() - b->width) / 2, (Height() - b->height) / 2, 0);
    AddControl(b);
    button_ = b;
    SortClips();
    return true;
}

void CGameOverWnd::OnCommand(OClip* control) {
    if (control && control == button_) Deactivate(0);
}

}  // namespace NMahJong
