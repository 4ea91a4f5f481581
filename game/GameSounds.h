// Ids of the sound effects that the games play on TheSound.
#pragma once

enum EGameSound : int {
    SoundPairRemoved = 1,
    SoundTileSelected = 2,
    SoundUndo = 4,
    SoundTileHover = 5,
    SoundTileRefused = 6,
    SoundBonus = 7,
};
