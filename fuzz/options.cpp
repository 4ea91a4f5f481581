// The options file's values after parsing, as the game screen takes them at
// start-up: the option keys (a bad file gives the bad-file values), the score
// table stored in them and the saved game on a classic board. Whatever the
// text, the values are in their ranges, they write into a text that reads
// back into the same values, a file the bad-file rule applies to is kept
// beside the first file written over it, and a restored board is one the
// board can save and restore again.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "engine/OBitmap.h"
#include "engine/OClip.h"
#include "engine/OKeyedFile.h"
#include "engine/OKeys.h"
#include "engine/OEngine.h"
#include "engine/OPropertyFile.h"
#include "engine/OWindow.h"
#include "fuzz/FuzzCheck.h"
#include "game/CAGame.h"
#include "game/CGameField.h"
#include "game/CMahJongCfg.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessBackend.h"
#include "screens/CScoreTable.h"
#include "screens/OptionValues.h"
#include "screens/OptionsFile.h"

namespace {

void AddFrames(OClip& clip, int n, int w, int h) {
    for (int i = 0; i < n; ++i) {
        auto* b = new OBitmap();
        b->Create(w, h, 0x102030 + i, nullptr);
        clip.AddFrame(b);
    }
}

// The settings of a shipped game folder's board, with small tile pictures.
struct Board {
    plat::HeadlessBackend hb;
    OWindow win;
    CMahJongCfg cfg;
    OClip tiles, layers;
    OEngine* scene = nullptr;
    int score = 0;
    Board() {
        plat::SetBackend(&hb);
        hb.CreateWindow("fuzz", 800, 600, 0);
        cfg.layer_pos_x = 68;
        cfg.layer_pos_y = 94;
        cfg.layer_pos_z = 100;
        cfg.layer_dpos_x = 4;
        cfg.layer_dpos_y = -4;
        cfg.layer_dpos_z = -1;
        cfg.m_field_width = 16;
        cfg.m_field_height = 8;
        cfg.m_delta_x = 4;
        cfg.m_delta_y = 4;
        cfg.m_layers_count = 9;
        AddFrames(tiles, 42, 8, 10);
        AddFrames(layers, 9, 8, 10);
        cfg.m_game_skins = {&tiles};
        cfg.m_layer_pictures = &layers;
        AddFrames(cfg.m_mark_clip, 1, 10, 12);
        AddFrames(cfg.m_shadow_clip, 1, 8, 10);
        scene = new OEngine(&win, 0, 0, 800, 600);
        TheRunningScore = &score;
    }
};

int Count(NMahJong::CGameField& b) { return b.GetDieCount(); }

// A folder of this run for the options file and its kept copy, removed at
// the end.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::random_device rd;
        do path = std::filesystem::temp_directory_path() / ("fuzz-options-" + std::to_string(rd()));
        while (!std::filesystem::create_directory(path));
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const std::string& FileFolder() {
    static const Folder folder;
    static const std::string dir = folder.path.string();
    return dir;
}

// The text as an enciphered options file, read, loaded and written over
// once: the file is kept as the bad copy exactly when the rule applied.
void CheckKeptCopy(const std::string& text) {
    const std::string name = FileFolder() + "/mahjong.dat";
    COptionsFile file(name);
    std::filesystem::remove(file.BadCopyName());
    if (!WriteKeyedFile(name, text, OKeys::Options)) return;
    std::string original;
    Check(plat::ReadRegularFile(name, original, size_t(1) << 30), "the file written");
    file.Read();
    OPropertyFile store;
    SPlayerOptions o;
    const bool good = file.Load(store, o);
    NOptionsFile::WriteKeys(o, store);
    Check(file.Write(store), "the file written over");
    std::string kept;
    const bool hasCopy = plat::ReadRegularFile(file.BadCopyName(), kept, size_t(1) << 30);
    Check(hasCopy == !good, "a bad file is kept, a good one is not");
    Check(!hasCopy || kept == original, "the kept copy is the file read");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Board* board = new Board();
    board->hb.ClearLog();
    OPropertyFile store;
    store.Parse(std::string(reinterpret_cast<const char*>(data), size));

    // The option keys.
    SPlayerOptions o;
    if (!NOptionsFile::ReadKeys(store, o)) NOptionsFile::BadFile(o);
    Check(NOptions::IsVolume(o.soundVolume) && NOptions::IsVolume(o.musicVolume), "volumes");
    Check(NOptions::IsLevel(o.level) && NOptions::IsGameKind(o.gameKind), "level and kind");
    Check(NOptions::IsScore(o.score), "score");
    Check(o.playerName.size() <= NOptions::MaxPlayerName, "player name");

    // They write into a text that reads back into the same values (the
    // window mode is never read: a good file starts windowed).
    OPropertyFile written;
    NOptionsFile::WriteKeys(o, written);
    OPropertyFile reread;
    reread.Parse(written.Save());
    SPlayerOptions back;
    Check(NOptionsFile::ReadKeys(reread, back), "a written file is good");
    back.windowMode = o.windowMode;
    Check(back == o, "options round trip");

    CheckKeptCopy(std::string(reinterpret_cast<const char*>(data), size));

    // The score table stored in them.
    CScoreTable table;
    table.Parse(o.scoreTable);
    Check(table.Size() <= CScoreTable::MaxRecords, "table size");
    std::string text;
    table.Write(text);
    CScoreTable again;
    again.Parse(text);
    Check(again.Size() == table.Size(), "table round trip");

    // The saved game on a classic board.
    NMahJong::CGameField field(&board->cfg, board->scene, "", &board->score);
    field.LoadFromStore(store);
    Check(board->score >= 0 && board->score <= NMahJong::CGameField::kMaxScore, "restored score");
    if (Count(field) > 0) {
        OPropertyFile saved;
        field.SaveToStore(saved);
        NMahJong::CGameField restored(&board->cfg, board->scene, "", &board->score);
        restored.LoadFromStore(saved);
        Check(Count(restored) == Count(field), "saved game round trip");
    }
    return 0;
}
