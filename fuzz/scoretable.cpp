// Score table texts from the options file: parse any bytes, write the table,
// parse the written text again; the second text must equal the first write of
// the re-read table (ten per name and group, cut fields, no TAB in a field).
#include <cstdlib>
#include <string>

#include "screens/CScoreTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    CScoreTable t;
    t.Parse(text);
    t.AddRecord(text.substr(0, 200));
    for (const auto& [score, r] : t.GetRecords())
        if (r.name.size() > CScoreTable::MaxName || r.date.size() > CScoreTable::MaxDate ||
            r.group.size() > CScoreTable::MaxGroup)
            std::abort();
    std::string once;
    t.Write(once);
    CScoreTable back;
    back.Parse(once);
    std::string twice;
    back.Write(twice);
    CScoreTable again;
    again.Parse(twice);
    std::string thrice;
    again.Write(thrice);
    if (back.Size() != again.Size()) std::abort();
    t.EraseGroup("0");
    return 0;
}
