/*
 * Gives the two global web addresses their start values; a macro defined by the build replaces the
 * default text.
 */
#include "screens/Installation.h"

#ifndef TAMAREL_SUPPORT_ADDRESS
#define TAMAREL_SUPPORT_ADDRESS "https://www.tamarel.example/mahjong/support"
#endif
#ifndef TAMAREL_SCORE_ADDRESS
#define TAMAREL_SCORE_ADDRESS "https://www.tamarel.example/mahjong/highscore?score="
#endif

std::string TheScoreSubmitAddress = TAMAREL_SCORE_ADDRESS;
std::string TheSupportAddress = TAMAREL_SUPPORT_ADDRESS;
