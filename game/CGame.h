// The classic game: one classic board on the chosen layout, the labels of the
// tiles left and of the running score, and the saving and restoring of the
// board through the options store and the game screen's snapshot.
#pragma once

#include <string>

#include "game/CBoardGame.h"

namespace NMahJong {

class CGame : public CBoardGame {
public:
    // Lists the layouts and starts the one whose path equals layoutPath; no
    // board when none does.
    CGame(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);

    void Undo() override;
    void ReadSection(CTokenReader& reader) override;
    void LoadFromStore(OPropertyFile& store) override;

    static bool IsLayoutName(const std::string& name);
    // Reads tokens until the classic marker; false when the text ends first.
    static bool SeekSection(CTokenReader& reader);

    CGameField* Board() const { return m_board; }

protected:
    // A game of another kind on the classic game's labels and rules: its
    // boards come from makeBoard, its section marker from its row, and its
    // background is a copy of `background` (the row's picture when null).
    CGame(const SGameKind& kind, BoardMaker makeBoard, const OClip* background, const std::string& layoutPath,
          CMahJongCfg* cfg, OEngine* scene, OPropertyFile* store);

    // The tiles-left and score labels at their places in the title strip.
    void RefreshLabels() override;
};

}  // namespace NMahJong
