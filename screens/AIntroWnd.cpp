#include "screens/AIntroWnd.h"

#include "engine/OClip.h"
#include "engine/OUtil.h"
#include "engine/OWindow.h"
#include "interface/SharedResources.h"
#include "platform/Platform.h"
#include "screens/BattleField.h"
#include "screens/ScreenHost.h"

AIntroWnd::AIntroWnd(OWindow* owner, int x, int y, int w, int h) : OEngine(owner, x, y, w, h) {
    picture_ = new OClip();
    loaded_ = picture_->Load("clp/i1.clp");
    if (!loaded_) {
        ErrorBox("Datei i1.clp nicht gefunden!!!");
        FatalExit(255);
    }
    picture_->SetColorKey(PictureKey);
    picture_->SetPos(0, 0, 0);
    AddClip(picture_);
}

AIntroWnd::~AIntroWnd() = default;

void AIntroWnd::Tick(int elapsedMs) {
    elapsed_ += static_cast<unsigned>(elapsedMs);
    if (elapsed_ > ShowMs) {
        Deactivate(0);
        elapsed_ = 0;
        return;
    }
    OEngine::Tick(elapsedMs);
}

OClip* AIntroWnd::OnLButtonUp(int x, int y) {
    Deactivate(0);
    return nullptr;
}

int AIntroWnd::OnKeyDown(int key, int modifiers) {
    Deactivate(0);
    return OEngine::OnKeyDown(key, modifiers);
}

void AIntroWnd::Activate(OEngine** activeSlot) {
    elapsed_ = 0;
    OEngine::Activate(activeSlot);
}

void AIntroWnd::Deactivate(int result) {
    // Only the current splash hands over (a second close finds it gone).
    if (TheActiveScreen == this) {
        TheActiveScreen = nullptr;
        // The splash is never shown again: its picture goes, and its back
        // buffer (the engine's deactivation, which has no screen below to
        // tell) before the game screen makes its own.
        if (picture_) RemoveClip(picture_, true);
        picture_ = nullptr;
        OEngine::Deactivate(result);
        if (TheGameScreen) LoadMusicList(TheGameScreen->MusicVolume);
        int sw = 0, sh = 0;
        owner_->GetScreenSize(&sw, &sh);
        int w = TheGameScreen ? TheGameScreen->Width() : 800;
        int h = TheGameScreen ? TheGameScreen->Height() : 600;
        owner_->SetPosition((sw - w) / 2, (sh - h) / 2, w, h);
        if (TheGameScreen) TheGameScreen->Activate(&TheActiveScreen);
        // Start-up's decoding buffers and the splash leave free holes in the
        // heap that the idle game would otherwise keep resident.
        plat::ReleaseFreeMemory();
        return;
    }
    OEngine::Deactivate(result);
}
