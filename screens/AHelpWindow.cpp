/*
 * Shows the help text in a scrolling file view inside a framed screen. The view is not driven by
 * the frame, so this class passes on ticks, mouse presses and releases and some of the keys. In
 * the mouse handlers the frame goes first, because it finds the control that the view is then told
 * about.
 */
#include "screens/AHelpWindow.h"

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OKeys.h"
#include "engine/OSound.h"
#include "interface/AScrollText.h"
#include "interface/ATextBox.h"
#include "interface/CBubleButton.h"
#include "interface/HelpView.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"
#include "platform/Keys.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"
#include "screens/ScreenWidgets.h"

namespace {

OClipButton* ButtonPicture(int n) {
    // An index outside the loaded pictures gives null, so a short list is never read past its end.
    return n >= 0 && n < static_cast<int>(TheButtonClips.size()) ? TheButtonClips[n] : nullptr;
}

}  // namespace

AHelpWindow::AHelpWindow(OWindow* owner, int x, int y, int w, int h) : AFramedWnd(owner, x, y, w, h) {
    namespace hv = NHelpView;
    view_ = new AFileView(this, hv::X, hv::Y, hv::Z, hv::BoxWidth(w), ButtonPicture(hv::UpPicture),
                          ButtonPicture(hv::DownPicture), ButtonPicture(hv::ThumbPicture),
                          ButtonPicture(hv::TrackPicture), nullptr, hv::FileName, OKeys::Help, &hv::Font,
                          AScrollText::Justify, true, hv::ShadowColour, hv::Margin, hv::Margin, hv::Margin,
                          hv::Margin, false);
    view_->SetStep(hv::Step);
    view_->SetPixelMode(true);
}

AHelpWindow::~AHelpWindow() {
    delete view_;
    view_ = nullptr;
}

bool AHelpWindow::Create() {
    ok_ = NScreens::NewButton(this, "Ok", 2);
    // The button is centred, its top 30 pixels plus one glyph height above the bottom edge. With a
    // height of 600 and glyphs 40 high, y is 530.
    ok_->SetPos((Width() - ok_->GetWidth()) / 2, Height() - 30 - NScreens::GlyphHeight(), -10);
    if (!TheFrameClips.empty()) frame_->CopyFrom(TheFrameClips[0]);
    AFramedWnd::Create();
    SetTitle("Hilfe", 0);
    SortClips();
    return true;
}

void AHelpWindow::Activate(OEngine** activeSlot) {
    // Done before activation, so the screen does not appear at the place where it was last left.
    view_->ScrollTo(0);
    AFramedWnd::Activate(activeSlot);
    TheSound.Play(SoundScreen, false);
}

void AHelpWindow::Tick(int elapsedMs) {
    AFramedWnd::Tick(elapsedMs);
    view_->Tick(elapsedMs);
    // The game screen is told to blit on every tick of this one.
    if (TheGameScreen) TheGameScreen->SetBlit(true);
}

OClip* AHelpWindow::OnLButtonDown(int x, int y) {
    OClip* control = AFramedWnd::OnLButtonDown(x, y);
    // Passed on even when nothing was hit, so the view has to accept null.
    view_->OnControlPressed(control);
    return control;
}

OClip* AHelpWindow::OnLButtonUp(int x, int y) {
    OClip* control = AFramedWnd::OnLButtonUp(x, y);
    view_->OnControlReleased(control);
    return control;
}

void AHelpWindow::OnCommand(OClip* control) {
    AFramedWnd::OnCommand(control);
    view_->OnControlPressed(control);
    // Gives the view exactly one step of time between a press and a release, so a click scrolls
    // without waiting for real ticks. The release must follow, or the view would be left with the
    // control pressed.
    view_->Tick(view_->Step());
    view_->OnControlReleased(control);
}

int AHelpWindow::OnKeyDown(int key, int modifiers) {
    switch (key) {
    case plat::VK_ESCAPE:
        OnCancel();
        break;
    case plat::VK_LEFT:
    case plat::VK_UP:
    case plat::VK_RIGHT:
    case plat::VK_DOWN:
    case plat::VK_RETURN:
    case plat::VK_SPACE:
        // Arrows, Enter and Space go to the frame alone and do not reach the view.
        AFramedWnd::OnKeyDown(key, modifiers);
        break;
    default:
        view_->OnKeyDown(key, modifiers);
        // Other keys skip the frame's handler and go to the view and the plain engine.
        OEngine::OnKeyDown(key, modifiers);
        break;
    }
    return 0;
}

bool AHelpWindow::OnKeyUp(int key, int modifiers) {
    view_->OnKeyUp(key, modifiers);
    return false;
}
