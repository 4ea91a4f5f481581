// Token sections: any text is read as a board state or refused; a state that
// is read writes into a text that reads back into the same state. Seeking
// and copying sections end at the end of the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/SFieldSection.h"

namespace {

bool Same(const SStateSection& a, const SStateSection& b) {
    return a.field.name == b.field.name && a.field.author == b.field.author &&
           a.field.width2 == b.field.width2 && a.field.height2 == b.field.height2 &&
           a.field.score == b.field.score && a.field.layers == b.field.layers &&
           a.field.tiles == b.field.tiles && a.removed == b.removed && a.history == b.history;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTokenWriter w;
    w.WriteString(std::string(reinterpret_cast<const char*>(data), size));
    const SSectionLimits limits{32, 16, 9, 41};

    CTokenReader r;
    r.Assign(w);
    SStateSection s;
    if (s.Read(r, limits)) {
        CTokenWriter again;
        s.Write(again);
        CTokenReader r2;
        r2.Assign(again);
        SStateSection back;
        if (!back.Read(r2, limits) || !Same(s, back)) std::abort();
    }

    // A game section somewhere in the text, as the kinds read theirs.
    r.Seek(0);
    if (SeekSection(r, kGameSectionMarker)) {
        SStateSection g;
        g.Read(r, limits);
    }

    CTokenReader r3;
    r3.Assign(w);
    CTokenWriter rest;
    CopyOtherSections(r3, kShufGameSectionMarker, rest);
    if (rest.Data().size() > w.Data().size() + 1) std::abort();
    return 0;
}
