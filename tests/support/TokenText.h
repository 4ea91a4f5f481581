// A token reader holding the given text, for tests.
#pragma once

#include <string>

#include "game/CTokenStream.h"

inline CTokenReader ReaderOf(const std::string& text) {
    CTokenWriter w;
    w.WriteString(text);
    CTokenReader r;
    r.Assign(w);
    return r;
}
