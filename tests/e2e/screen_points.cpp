// Where the end-to-end tests click: the program's screens are built on the
// headless backend in a game folder (which receives their options file), and
// the middles of the widgets the tests use are printed as "name x y" in
// window client coordinates.
//   screen_points <game-folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/OClip.h"
#include "engine/OClipControl.h"
#include "game/CConstrField.h"
#include "game/CConstrGame.h"
#include "game/CMahJongCfg.h"
#include "interface/AScrollBar.h"
#include "interface/CBubleButton.h"
#include "interface/SharedResources.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/AConfirmDialogs.h"
#include "screens/AMenuWnd.h"
#include "screens/AOptionsWnd.h"
#include "screens/BattleField.h"
#include "screens/CPickGameWnd.h"
#include "screens/OMainWindow.h"

namespace {

void Print(const char* name, const OEngine* screen, const CLabel* l) {
    const OPoint3 a = l->GetPos(), b = l->GetEndPos();
    std::printf("%s %d %d\n", name, screen->X() + static_cast<int>((a.x + b.x) / 2),
                screen->Y() + static_cast<int>((a.y + b.y) / 2));
}

void Print(const char* name, const OEngine* screen, const OClip* c) {
    std::printf("%s %d %d\n", name, screen->X() + static_cast<int>(c->x) + c->width / 2,
                screen->Y() + static_cast<int>(c->y) + c->height / 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: screen_points <game-folder>\n");
        return 2;
    }
    std::filesystem::current_path(argv[1]);
    plat::HeadlessBackend hb;
    plat::SetBackend(&hb);
    ResetProgramState();
    StartSharedServices();
    int rc = 1;
    if (TheMainWindow.Create("Tamarel Mah Jong", "OMainWindow", 800, 600, 1)) {
        auto* menu = static_cast<AMenuWnd*>(TheMenuScreen);
        auto* options = static_cast<AOptionsWnd*>(TheOptionsScreen);
        auto* picker = static_cast<CPickGameWnd*>(ThePickGameScreen);
        Print("menu", TheGameScreen, TheGameScreen->MenuButton());
        Print("close", TheGameScreen, TheGameScreen->CloseButton());
        Print("options", menu, menu->OptionsButton());
        Print("newgame", menu, menu->NewGameButton());
        Print("continue", menu, menu->ContinueButton());
        Print("editor", menu, menu->EditorButton());
        Print("pickgame", menu, menu->PickGameButton());
        Print("autosave", options, options->AutosaveBox());
        // The thumb stands where the volumes of the folder's options put it.
        TheMainWindow.ShowOptions();
        Print("soundthumb", options, options->SoundSlider()->Thumb());
        Print("optionsok", options, options->OkButton());
        Print("effectstarsbox", options, options->EffectBox(0));
        Print("effectmovingbox", options, options->EffectBox(1));
        Print("effectnonebox", options, options->EffectBox(2));
        Print("effectstars", options, options->EffectLabel(0));
        Print("effectmoving", options, options->EffectLabel(1));
        Print("effectnone", options, options->EffectLabel(2));
        Print("nextlayout", picker, picker->NextButton());
        Print("prevlayout", picker, picker->PreviousButton());
        Print("pickword", picker, picker->KindLabel(CPickGameWnd::BoxWord));
        Print("pickok", picker, picker->OkButton());
        // The editor on the game screen: its buttons, the layer buttons the
        // player can choose and the middle of every tile place of those layers.
        {
            NMahJong::CConstrGame editor(TheScreenCfg, TheGameScreen, nullptr);
            Print("editorsave", TheGameScreen, editor.SaveButton());
            Print("editornew", TheGameScreen, editor.NewButton());
            Print("editorback", TheGameScreen, editor.BackButton());
            const int layers = editor.ChoosableLayers();
            for (int l = 0; l < layers; ++l) {
                const std::string name = "layer" + std::to_string(l);
                Print(name.c_str(), TheGameScreen, editor.LayerButtons()[l]);
                for (int cy = 0; cy + 1 < 2 * TheScreenCfg->m_field_height; cy += 2)
                    for (int cx = 0; cx + 1 < 2 * TheScreenCfg->m_field_width; cx += 2) {
                        int x = 0, y = 0;
                        editor.Field()->CellPoint(l, cx, cy, x, y);
                        std::printf("cell_%d_%d_%d %d %d\n", l, cx, cy, TheGameScreen->X() + x,
                                    TheGameScreen->Y() + y);
                    }
            }
        }
        rc = 0;
        TheMainWindow.OnDestroy();
    }
    StopSharedServices();
    plat::SetBackend(nullptr);
    return rc;
}
