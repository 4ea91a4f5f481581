// What a game kind is, in one place: one row per game class (classic,
// shuffle, word, arithmetic, layout editor) with its numbers in the three
// numberings that stored files hold, its title, its tile class and tile-set
// list, its section marker, background, store-key prefix, largest face,
// score-sending number and the factories of its game and demonstration.
// Code asks the table.
//
// A new board kind is its numbers in the three numberings below, its row,
// and its own classes: a game on CBoardGame, a board on CGameField with a
// tile class (a row of the tile classes below), and, if it has one, a
// demonstration (TDemoBoard and TDemoGame, or TReplayDemo with a folder of
// files, DemoFiles.h). What the stored formats and the fixed pictures hold
// besides: the path of its background in the screen-layout settings
// (CMahJongCfg, and its slot in CMahJongCfg::Background), a tile-set list
// and index there when it has tile sets of its own (a row of the tile-set
// lists below), its section marker (SFieldSection.h), its box in the game
// picker (CPickGameWnd, placed by the settings) and a quadrant of the
// game-kind chooser's picture (CSmallHelpWnd), and its pictures, help and
// demonstration files from the data generator.
//
// Also the tile classes a dealer makes (how a face is drawn, how a tile is
// made) and the tile-set lists the game screen fills from their folders.
#pragma once

#include <string>
#include <vector>

class CFieldLayer;
class CMahJongCfg;
class OClip;
class OEngine;
class OPropertyFile;

namespace NMahJong {

// The three numberings of a kind, as stored files hold them; every other
// number of a kind is a field of its row.
//
// The game class that the game screen runs.
enum EPlayingGame : int {
    PlayingClassic = 1,
    PlayingShuffle = 2,
    PlayingWord = 3,
    PlayingMath = 4,
    PlayingEditor = 5,
};

// The game kind of the options, the kind labels and the high-score groups.
enum EGameKind : int {
    KindClassic = 0,
    KindShuffle = 1,
    KindWord = 2,
    KindEditor = 3,
    KindMath = 4,
};

// The tile class a dealer makes.
enum ETileKind : int {
    TileClassic = 1,
    TileWord = 2,
    TileMath = 3,
    TileShuffle = 4,
};

class CAGame;
class CDealer;
class CDie;
struct SDemoFolder;

// Makes a game (or a demonstration) of a kind over a layout; the editor
// ignores the layout. A demonstration factory answers null when it cannot
// make one (no files to replay).
using GameFactory = CAGame* (*)(const std::string& layoutPath, CMahJongCfg* cfg, OEngine* scene,
                                OPropertyFile* store);

// One tile-set list of the settings: its folder, the frames a usable set
// needs, the settings' index into it and the options key of that index.
struct STileSetList {
    const char* folder;                    // under the working directory, e.g. "clp/Game/"
    std::vector<OClip*> CMahJongCfg::*list;
    int faces;                             // frames a tile set must have
    int CMahJongCfg::*index;
    const char* optionKey;                 // "skin", "mathskin", ...
};

class CGameField;

// Makes a board of a kind over a layout on a scene, scoring into `score`:
// the picker's preview deals one. Null for the editor, which has none.
using BoardFactory = CGameField* (*)(CMahJongCfg* cfg, OEngine* scene, const std::string& layoutPath,
                                     int* score);

struct SGameKind {
    int playing;             // EPlayingGame
    int kind;                // EGameKind (options, kind labels, high-score groups)
    int tileKind;            // ETileKind of the kind's board
    const char* title;       // the kind title of the title strip
    const STileSetList* tileSets;
    const char* sectionMarker;              // null: the kind writes no game section
    std::string CMahJongCfg::*background;   // the background clip's path; null: none
    const char* storePrefix;                // "Game" in "m_Game_name", "Game_die%i", ...
    int largestFace;
    // The score page's number of the kind (the game id is it x 3 + level + 1);
    // -1: the kind's scores are neither kept nor sent.
    int sendIndex;
    // True for the layout editor: never stored as the running kind.
    bool editor;
    int pickButtonY;         // where the game screen places "Spiel wählen"
    // The game's own label stands in the middle of the title strip (the
    // shuffle game's reshuffle count at (275, 3)): the kind title gives way.
    bool titleGivesWay;
    GameFactory makeGame;
    GameFactory makeDemo;    // null: the kind has no demonstration
    // Where the kind's demonstration reads its recorded games; null: it
    // plays by itself. Without a file there no demonstration is made.
    const SDemoFolder* demoFiles;
    // The board the game picker deals for its preview of the kind.
    BoardFactory makePreview;
};

// Every row, in EPlayingGame order.
const std::vector<SGameKind>& GameKinds();
// The row of an EPlayingGame value, or null.
const SGameKind* FindPlaying(int playing);
// The row of an EGameKind value, or null.
const SGameKind* FindKind(int kind);
// The classic row: the kind every other one falls back to.
const SGameKind& ClassicKind();
// An EGameKind that is stored as the running kind (any kind but the editor).
bool IsStoredKind(int kind);
// An EPlayingGame that is stored as the running game.
bool IsStoredPlaying(int playing);
bool IsEditorKind(int kind);
// The kind's title, "" for an unknown kind.
const char* KindTitle(int kind);
// The scored kind after `kind` in kind order, wrapping to the first.
int NextScoredKind(int kind);

// The tile-set lists in the order their folders are read. Lists of one
// folder share its clips: the first list of a folder owns them.
const std::vector<STileSetList>& TileSetLists();
// The list that owns the clips of `list`'s folder (itself when it is the first).
const STileSetList& OwnerOf(const STileSetList& list);

// A tile class: how the dealer draws a face, and how a tile is made where no
// board makes it.
using DieMaker = CDie* (*)(int face, int x, int y, CFieldLayer* layer, OEngine* scene,
                           OClip* hoverMarker);
struct STileKind {
    int tileKind;  // ETileKind
    int (*nextFace)(CDealer& dealer);
    DieMaker make;
};
// The row of an ETileKind value, or null.
const STileKind* FindTileKind(int tileKind);

}  // namespace NMahJong
