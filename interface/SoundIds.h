// Ids of the sound effects that the kit and the screens play on TheSound.
#pragma once

enum SoundId : int {
    SoundClick = 0,     // a widget or control took a click
    SoundQuestion = 8,  // a question dialog opened
    SoundScreen = 9,    // a screen opened
};
