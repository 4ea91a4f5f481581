// Property texts from outside: parse any bytes, read every key with every
// getter, list the blocks, save, and parse the saved text again.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/OPropertyFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    OPropertyFile p;
    int result = p.Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (result != p.Status() || (result != 0 && result != 1)) std::abort();
    long sink = 0;
    for (const auto& [key, value] : p.Values()) {
        sink += p.GetInt(key, 1);
        sink += long(p.GetDouble(key, 1.0) != 0);
        sink += long(p.GetIntArray(key, ' ').size() + p.GetIntArray(key, ',').size());
        sink += long(p.GetString(key, nullptr).size() + p.GetStdString(key, "").size());
        sink += long(p.GetDoubleArray(key, ' ').size() + p.GetDoubleArray(key, ',').size());
        sink += long(p.GetCharGrid(key).size());
        if (p.Status() != 0) std::abort();
        // Every dotted prefix of a key is a block that lists the key.
        for (size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1)) {
            std::string block = key.substr(0, dot);
            if (!p.HasBlock(block) || p.ListBlock(block).empty() || p.Status() != 0) std::abort();
        }
    }
    // A grid's rows survive a save and a parse.
    std::vector<std::string> rows = p.GetCharGrid(p.Values().empty() ? "" : p.Values().begin()->first);
    OPropertyFile g;
    if (g.SetCharGrid("g", rows) && !rows.empty()) {
        OPropertyFile back;
        if (back.Parse(g.Save()) != 0 || back.GetCharGrid("g") != rows) std::abort();
    }
    OPropertyFile q;
    q.Parse(p.Save());
    q.Save();
    if (sink == 42) std::fputc(0, stderr);  // keeps the getters from being optimised away
    return 0;
}
