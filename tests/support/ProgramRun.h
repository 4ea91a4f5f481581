// Runs the whole program on the headless backend from a private copy of the
// generated game folder: every data file is linked (so that a test may take
// one away) and what the program writes stays in the copy.
#pragma once

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OPropertyFile.h"
#include "engine/OSound.h"
#include "interface/CLabel.h"
#include "interface/SharedResources.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/OMainWindow.h"
#include "support/KitFixtures.h"
#include "support/TempDir.h"

namespace program {

// A game folder of links to the generated data.
class GameFolder {
public:
    GameFolder() {
        namespace fs = std::filesystem;
        const fs::path source = TAMAREL_GAME_DIR;
        for (const char* part : {"clp", "wav", "music", "data", "mahjong.cfg", "mahjong.hhh"}) {
            fs::path from = source / part;
            if (!fs::exists(from)) continue;
            if (fs::is_regular_file(from)) {
                fs::create_symlink(from, fs::path(dir_.Path()) / part);
                continue;
            }
            for (const auto& e : fs::recursive_directory_iterator(from)) {
                fs::path to = fs::path(dir_.Path()) / fs::relative(e.path(), source);
                if (e.is_directory()) {
                    fs::create_directories(to);
                } else {
                    fs::create_directories(to.parent_path());
                    fs::create_symlink(e.path(), to);
                }
            }
        }
        std::filesystem::create_directories(dir_.Path("data/custom"));
    }
    static bool Generated() { return std::filesystem::exists(std::string(TAMAREL_GAME_DIR) + "/clp/i1.clp"); }

    std::string Path() const { return dir_.Path(); }
    std::string Path(const std::string& rel) const { return dir_.Path(rel); }
    void Remove(const std::string& rel) const { std::filesystem::remove(dir_.Path(rel)); }
    std::string Write(const std::string& rel, const std::string& bytes) const {
        std::filesystem::remove(dir_.Path(rel));
        return dir_.Write(rel, bytes);
    }
    bool Has(const std::string& rel) const { return std::filesystem::exists(dir_.Path(rel)); }
    // Every entry below the folder, as relative paths.
    std::vector<std::string> Listing() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_.Path()))
            out.push_back(std::filesystem::relative(e.path(), dir_.Path()).string());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The options file written into the folder, as property text ("" when
    // it is missing or cannot be deciphered).
    bool ReadOptions(OPropertyFile& out) const {
        std::string text;
        if (!ReadKeyedFile(dir_.Path("mahjong.dat"), text, OKeys::Options)) return false;
        return out.Parse(text) == 0;
    }
    bool WriteOptions(const std::string& text) const {
        return WriteKeyedFile(dir_.Path("mahjong.dat"), text, OKeys::Options);
    }

private:
    TempDir dir_;
};

// Runs the program of the current folder to its end on hb; `onWait` is
// called whenever the frame loop waits (between frames and events).
inline int Run(plat::HeadlessBackend& hb, std::function<void()> onWait = nullptr) {
    hb.onWait = [onWait](plat::HeadlessBackend&) {
        if (onWait) onWait();
    };
    plat::SetBackend(&hb);
    int result = RunProgram(1);
    if (TheMainWindow.IsFullScreen()) TheMainWindow.LeaveFullScreen();
    hb.onWait = nullptr;
    plat::SetBackend(nullptr);
    return result;
}

// The program created in a game folder on a headless backend, without its
// frame loop: tests call the window's handlers and frames themselves. The
// end of the program runs when the object goes.
class Started {
public:
    explicit Started(const GameFolder& folder) : in_(folder.Path()) {
        plat::SetBackend(&hb);
        ResetProgramState();
        StartSharedServices();
        created = TheMainWindow.Create("Tamarel Mah Jong", "OMainWindow", 800, 600, 1);
    }
    ~Started() {
        if (created) TheMainWindow.OnDestroy();
        if (TheMainWindow.IsFullScreen()) TheMainWindow.LeaveFullScreen();
        StopSharedServices();
        plat::SetBackend(nullptr);
    }
    // n frames of 30 ms, as the loop runs them (with a repaint that is due).
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            hb.Advance(30);
            TheMainWindow.Frame(30);
        }
    }
    void Click(int x, int y) {
        TheMainWindow.OnLButtonDown(x, y);
        TheMainWindow.OnLButtonUp(x, y);
    }
    // A click in the middle of a widget's bubble, and the frames in which it
    // reports itself and its screen reacts.
    void ClickWidget(const CLabel* widget) {
        ASSERT_NE(widget, nullptr);
        const OEngine* screen = widget->Owner();
        OPoint3 a = widget->GetPos(), b = widget->GetEndPos();
        Click(screen->X() + static_cast<int>((a.x + b.x) / 2), screen->Y() + static_cast<int>((a.y + b.y) / 2));
        Frames(2);
    }
    // The pointer moved to the window's client point (x, y) as the window
    // stands now: the last mouse event and the desktop pointer both say so.
    void PointerAt(int x, int y) {
        hb.cursorX = x;
        hb.cursorY = y;
        hb.pointerX = hb.winX + x;
        hb.pointerY = hb.winY + y;
    }
    // A press at the client point (x, y) that drags the window, held over
    // many frames with the pointer still and then moved again: every frame
    // the window stands so that the pressed point lies under the pointer.
    // After the release the window no longer follows. Leaves full screen.
    void ExpectDragFollowsThePointer(int x, int y) {
        // A full-screen window has no place to move to, and keeps the one it
        // returns to.
        if (TheMainWindow.IsFullScreen()) {
            const int fx = TheMainWindow.X(), fy = TheMainWindow.Y();
            PointerAt(x, y);
            TheMainWindow.OnLButtonDown(x, y);
            PointerAt(x + 40, y + 25);
            Frames(3);
            TheMainWindow.OnLButtonUp(x + 40, y + 25);
            EXPECT_EQ(TheMainWindow.X(), fx);
            EXPECT_EQ(TheMainWindow.Y(), fy);
            TheMainWindow.LeaveFullScreen();
        }
        const int x0 = hb.winX, y0 = hb.winY;
        PointerAt(x, y);
        TheMainWindow.OnLButtonDown(x, y);
        PointerAt(x + 40, y + 25);
        for (int frame = 0; frame < 40; ++frame) {
            Frames(1);
            ASSERT_EQ(hb.winX, x0 + 40) << "frame " << frame;
            ASSERT_EQ(hb.winY, y0 + 25) << "frame " << frame;
        }
        PointerAt(x - 100, y + 7);
        Frames(1);
        EXPECT_EQ(hb.pointerX - hb.winX, x);
        EXPECT_EQ(hb.pointerY - hb.winY, y);
        EXPECT_EQ(TheMainWindow.X(), hb.winX);
        EXPECT_EQ(TheMainWindow.Y(), hb.winY);
        EXPECT_EQ(TheMainWindow.Width(), 800);
        EXPECT_EQ(TheMainWindow.Height(), 600);
        const int x1 = hb.winX, y1 = hb.winY;
        TheMainWindow.OnLButtonUp(x, y);
        PointerAt(x + 200, y + 90);
        Frames(3);
        EXPECT_EQ(hb.winX, x1) << "the release ends the drag";
        EXPECT_EQ(hb.winY, y1);
    }

    plat::HeadlessBackend hb;
    bool created = false;

private:
    kit::ChangeDir in_;
};

// A headless backend that also prints each message box to standard error
// (death tests match it there).
class LoudBackend : public plat::HeadlessBackend {
public:
    int MessageBox(const std::string& title, const std::string& text) override {
        std::fprintf(stderr, "box %s|%s\n", title.c_str(), text.c_str());
        return plat::HeadlessBackend::MessageBox(title, text);
    }
};

}  // namespace program
