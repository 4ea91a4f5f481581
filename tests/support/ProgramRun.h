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
    // n frames of 30 ms.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            hb.Advance(30);
            TheMainWindow.OnFrame(30);
        }
    }
    void Click(int x, int y) {
        TheMainWindow.OnLButtonDown(x, y);
        TheMainWindow.OnLButtonUp(x, y);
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
