// Reading back the digit text of a sent score, as the score page does.
#pragma once

#include <cstdint>
#include <string>

#include "screens/ScoreRules.h"

namespace scoredigits {

// The plain text of the digits; false when they are not three-digit groups
// of byte values or a check byte does not match.
inline bool Decode(const std::string& digits, std::string& plain) {
    using namespace NScores;
    if (digits.size() % 3 != 0 || digits.size() < 6) return false;
    std::string bytes;
    uint8_t chain = Submission::Start;
    for (size_t i = 0; i * 3 < digits.size(); ++i) {
        const std::string group = digits.substr(i * 3, 3);
        if (group.find_first_not_of("0123456789") != std::string::npos) return false;
        int e = std::stoi(group);
        if (e > 255) return false;
        auto b = static_cast<uint8_t>(e ^ chain ^ Submission::Table[i % 10]);
        bytes += static_cast<char>(b);
        chain = b;
    }
    plain = bytes.substr(2);
    unsigned sum = 0, masked = 0;
    for (char c : plain) {
        sum += static_cast<uint8_t>(c);
        masked += static_cast<uint8_t>(static_cast<uint8_t>(c) ^ Submission::Mask);
    }
    return static_cast<uint8_t>(bytes[0]) == (sum & 0xFF) && static_cast<uint8_t>(bytes[1]) == (masked & 0xFF);
}

}  // namespace scoredigits
