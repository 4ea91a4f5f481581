/*
 * Shows one picture centred in the window and turns a left release into the end of the program.
 * Create has to load the pictures before Activate, which takes the screen's size from the
 * background.
 */
#include "screens/AReklamaWnd.h"

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OSound.h"
#include "engine/OUtil.h"
#include "engine/OWindow.h"
#include "interface/SharedResources.h"
#include "interface/SoundIds.h"
#include "screens/ScreenHost.h"

namespace {

// Reads the clip file into clip; shows the missing-file message and ends the
// program when it cannot.
bool LoadOrEnd(OClip* clip, const char* path) {
    // FatalExit can return when the end is intercepted; callers then get false and must stop
    // loading.
    if (clip->Load(path)) return true;
    ErrorBox("Fehler: Datei %s nicht gefunden!", path);
    FatalExit(255);
    return false;
}

}  // namespace

AReklamaWnd::AReklamaWnd(OWindow* owner, int x, int y, int w, int h) : OEngine(owner, x, y, w, h) {}

AReklamaWnd::~AReklamaWnd() {
    // The tiles and mode pictures were never handed to the screen.
    for (OClipButton* t : tiles_) delete t;
    // Entries that a broken-off Create never filled are null, which delete accepts.
    for (OClipButton* m : modes_) delete m;
}

bool AReklamaWnd::Create() {
    background_ = new OClip();
    if (!LoadOrEnd(background_, "clp/bck.clp")) {
        // AddClip has not taken the picture yet, so it is deleted here; later the screen holds it
        // and the destructor leaves it alone.
        delete background_;
        background_ = nullptr;
        return false;
    }
    background_->SetPos(0, 0, 1000);
    AddClip(background_);

    OClip bd, ba;
    if (!LoadOrEnd(&bd, "clp/bd.clp") || !LoadOrEnd(&ba, "clp/ba.clp")) return false;
    for (int pair = 0; pair < 4; ++pair) {
        tiles_[2 * pair] = new OClipButton();
        tiles_[2 * pair]->CopyFrom(&bd);
        tiles_[2 * pair + 1] = new OClipButton();
        tiles_[2 * pair + 1]->CopyFrom(&ba);
    }
    const char* modeFiles[2] = {"clp/bc.clp", "clp/be.clp"};
    for (int i = 0; i < 2; ++i) {
        modes_[i] = new OClipButton();
        if (!LoadOrEnd(modes_[i], modeFiles[i])) return false;
    }
    SortClips();
    return true;
}

void AReklamaWnd::Activate(OEngine** activeSlot) {
    int w = background_ ? background_->width : Width();
    int h = background_ ? background_->height : Height();
    // A picture larger than the window stays centred with a negative place: 1000 wide in a window
    // of 800 starts at -100.
    SetRect((owner_->Width() - w) / 2, (owner_->Height() - h) / 2, w, h);
    owner_->SetCloseAllowed(true);
    OEngine::Activate(activeSlot);
}

OClip* AReklamaWnd::OnLButtonUp(int x, int y) {
    OClip* hit = OEngine::OnLButtonUp(x, y);
    owner_->SetCloseAllowed(true);
    // Set whether or not the release hit a clip; only the sound depends on hit.
    TheQuitRequested = true;
    Deactivate(0);
    if (hit) TheSound.Play(SoundClick, false);
    return hit;
}
