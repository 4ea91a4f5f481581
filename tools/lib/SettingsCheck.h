// Checks of the screen-layout settings text that the data generator writes:
// every key the game reads, each with a value of its type, and nothing else.
#pragma once

#include <string>
#include <vector>

class OPropertyFile;

namespace settings {

// One message per fault: a key of CMahJongCfg::Keys() that is missing or
// whose value is not of its type (whole numbers, a plain decimal number, a
// quoted string, or a position of exactly three whole numbers in brackets),
// or a key that the game does not read. Empty when the text is sound.
std::vector<std::string> CheckSettingsText(const OPropertyFile& text);

}  // namespace settings
