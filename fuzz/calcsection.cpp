// The calculator's token section: any text is read as a calculator or
// refused; what is read writes into a text that reads back the same, and the
// calculator then takes every symbol.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/CCalc.h"
#include "game/CTokenStream.h"

namespace {

std::string Text(const CCalc& c) {
    CTokenWriter w;
    c.WriteSection(w);
    return w.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CTokenWriter w;
    w.WriteString(std::string(reinterpret_cast<const char*>(data), size));
    CTokenReader r;
    r.Assign(w);
    CCalc c;
    const std::string fresh = Text(c);
    if (!c.ReadSection(r)) {
        if (Text(c) != fresh) std::abort();
        return 0;
    }
    if (c.Status() != 0 && c.Status() != 1) std::abort();
    const std::string once = Text(c);
    CTokenWriter again;
    again.WriteString(once);
    CTokenReader r2;
    r2.Assign(again);
    CCalc back;
    if (!back.ReadSection(r2) || Text(back) != once) std::abort();
    for (char s : std::string("-12+=3*/=-0")) c.OnChar(s);
    c.IsSolved();
    while (!c.History().empty()) c.Undo();
    return 0;
}
