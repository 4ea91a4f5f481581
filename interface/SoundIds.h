// Ids of the sound effects played on TheSound (the files wav/i<id>.wav).
// Id 3 is loaded like the others and never played.
#pragma once

enum SoundId : int {
    SoundClick = 0,         // a widget or control took a click
    SoundPairRemoved = 1,   // a pair of tiles was removed
    SoundTileSelected = 2,  // a tile was selected
    SoundUndo = 4,          // a move was taken back
    SoundTileHover = 5,     // the pointer came over a tile
    SoundTileRefused = 6,   // a blocked tile refused a click
    SoundBonus = 7,         // a word or an equation earned its bonus
    SoundQuestion = 8,      // a question dialog opened
    SoundScreen = 9,        // a screen opened
};
