// The moves of a demonstration file: any text gives moves until its end or
// its first damaged move, never more than its tokens can hold, and the moves
// read write back into the text they came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/CTokenStream.h"
#include "game/DemoFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTokenWriter w;
    w.WriteString(std::string(reinterpret_cast<const char*>(data), size));
    CTokenReader r;
    r.Assign(w);
    std::vector<NMahJong::SDemoMove> moves;
    NMahJong::SDemoMove m;
    while (NMahJong::ReadDemoMove(r, m)) {
        moves.push_back(m);
        if (moves.size() * 8 > size) std::abort();
    }
    CTokenWriter again;
    for (const NMahJong::SDemoMove& mv : moves) NMahJong::WriteDemoMove(again, mv);
    CTokenReader back;
    back.Assign(again);
    for (const NMahJong::SDemoMove& mv : moves)
        if (!NMahJong::ReadDemoMove(back, m) || !(m == mv)) std::abort();
    return 0;
}
