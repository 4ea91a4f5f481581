// Clipboard text pasted into an edit field, as the desktop hands it over
// (UTF-8, turned into Windows-1252 by the platform), then edited with the
// keys: the field keeps its length limit, its caret and scroll stay inside
// the text, and only the characters an edit accepts get in.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "engine/OEngine.h"
#include "engine/OWindow.h"
#include "platform/Keys.h"
#include "platform/headless/HeadlessBackend.h"

namespace {


void CheckEdit(const OClipEdit& e) {
    const std::string& t = e.GetText();
    Check(static_cast<int>(t.size()) <= e.maxLength, "length limit");
    Check(e.GetCaret() >= 0 && e.GetCaret() <= static_cast<int>(t.size()), "caret inside the text");
    Check(e.GetScroll() >= 0 && e.GetScroll() <= e.GetCaret(), "scroll before the caret");
    for (char c : t) Check(static_cast<unsigned char>(c) >= 32 && static_cast<unsigned char>(c) < 128, "printable");
}

OClip* EditPicture(int w, int h) {
    auto* clip = new OClip();
    for (int s = 0; s < 3; ++s) {
        auto* b = new OBitmap();
        b->Create(w, h, 0x423c00 + s, nullptr);
        clip->AddSubClip()->AddFrame(b);
    }
    return clip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static plat::HeadlessBackend hb;
    static OWindow win;
    static bool ready = [] {
        plat::SetBackend(&hb);
        hb.CreateWindow("fuzz", 200, 100, 0);
        return true;
    }();
    (void)ready;
    hb.ClearLog();
    // The first byte picks the field's limit (the name field holds 50).
    int limit = size > 0 ? 1 + data[0] % 60 : 50;
    std::string text(reinterpret_cast<const char*>(data), size);
    hb.clipboard = plat::Utf8To1252(text.substr(size > 0 ? 1 : 0));

    OEngine screen(&win, 0, 0, 200, 100);
    OClip* picture = EditPicture(120, 18);
    auto* edit = new OClipEdit();
    edit->CopyFrom(picture);
    delete picture;
    edit->maxLength = limit;
    edit->SetXY(10, 10);
    screen.AddControl(edit);
    edit->SetFocus(true);

    using namespace plat;
    screen.OnKeyDown(86, MOD_CTRL);  // Ctrl+V
    CheckEdit(*edit);
    for (int key : {VK_LEFT, VK_LEFT, VK_LEFT, VK_DELETE, VK_HOME, VK_RIGHT, VK_END}) {
        screen.OnKeyDown(key, 0);
        CheckEdit(*edit);
    }
    screen.OnChar(8, 0);  // Backspace
    CheckEdit(*edit);
    screen.OnKeyDown(VK_HOME, 0);
    screen.OnKeyDown(VK_INSERT, MOD_SHIFT);  // Shift+Insert pastes at the start
    CheckEdit(*edit);
    edit->Render();
    edit->PlaceCaret();
    return 0;
}
