// Settings of the installation: the web addresses the program opens. Their
// defaults live here and nowhere else; an installation sets its own at build
// time (the CMake cache variables TAMAREL_SUPPORT_ADDRESS and
// TAMAREL_SCORE_ADDRESS).
#pragma once

#include <string>

// The support page, opened by the game screen's mail button.
extern std::string TheSupportAddress;
// The page a best score is sent to: the whole address up to and including the
// name of the query parameter that takes the encoded score.
extern std::string TheScoreSubmitAddress;
