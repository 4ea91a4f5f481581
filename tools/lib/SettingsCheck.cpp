/*
 * Compares a parsed settings text with the key table of CMahJongCfg in both directions and returns
 * one message per mismatch. A first pass walks the table and tests each value against a pattern
 * for its type; a second walks the text for names the table lacks.
 */
#include "tools/lib/SettingsCheck.h"

#include <regex>

#include "engine/OPropertyFile.h"
#include "game/CMahJongCfg.h"

namespace settings {

namespace {

// The pattern has to cover the whole value, so a trailing blank or unit is refused. A Double of 2
// or -0.5 passes but .5 and 1. do not, hexadecimal takes no sign, and a Position needs spaces, not
// commas, between its numbers.
bool HasForm(CMahJongCfg::EKeyType type, const std::string& value) {
    static const std::regex whole("-?[0-9]+|0x[0-9A-Fa-f]+");
    static const std::regex decimal("-?[0-9]+(\\.[0-9]+)?");
    static const std::regex quoted("\"([^\"\\\\]|\\\\.)*\"");
    static const std::regex position("\\[ *-?[0-9]+ +-?[0-9]+ +-?[0-9]+ *\\]");
    switch (type) {
    case CMahJongCfg::EKeyType::Int:
    case CMahJongCfg::EKeyType::Flag:
        return std::regex_match(value, whole);
    case CMahJongCfg::EKeyType::Double:
        return std::regex_match(value, decimal);
    case CMahJongCfg::EKeyType::String:
        return std::regex_match(value, quoted);
    case CMahJongCfg::EKeyType::Position:
        return std::regex_match(value, position);
    }
    return false;
}

const char* TypeName(CMahJongCfg::EKeyType type) {
    switch (type) {
    case CMahJongCfg::EKeyType::Int: return "a whole number";
    case CMahJongCfg::EKeyType::Flag: return "a whole number";
    case CMahJongCfg::EKeyType::Double: return "a decimal number";
    case CMahJongCfg::EKeyType::String: return "a quoted string";
    case CMahJongCfg::EKeyType::Position: return "a position [x y z]";
    }
    return "";
}

}  // namespace

std::vector<std::string> CheckSettingsText(const OPropertyFile& text) {
    std::vector<std::string> faults;
    const OPropertyFile::Map& values = text.Values();
    for (const CMahJongCfg::SKey& k : CMahJongCfg::Keys()) {
        auto it = values.find(k.name);
        if (it == values.end())
            faults.push_back(std::string(k.name) + ": missing");
        else if (!HasForm(k.type, it->second))
            faults.push_back(std::string(k.name) + ": \"" + it->second + "\" is not " + TypeName(k.type));
    }
    // Runs over the text's own names, since the loop over the table cannot notice extra ones.
    for (const auto& [name, value] : values)
        if (!CMahJongCfg::FindKey(name)) faults.push_back(name + ": not a key of the settings");
    return faults;
}

}  // namespace settings
