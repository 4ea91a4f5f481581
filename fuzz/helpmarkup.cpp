// Rich-text mark-up from outside: any bytes as a text, parsed and laid out at
// one of several widths (the first byte chooses), then drawn by lines and by
// pixels and measured for scrolling. A layout that does not end is a hang.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/OBitmap.h"
#include "interface/AScrollText.h"
#include "interface/HelpView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int kWidths[] = {648, 0, 1, 7, 40, 120, 300};
    static OBitmap* picture = [] {
        auto* p = new OBitmap(60, 30);
        p->Fill();
        return p;
    }();
    if (size == 0) return 0;
    const int width = kWidths[data[0] % (sizeof kWidths / sizeof kWidths[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    AScrollText view(&NHelpView::Font, 0, 0, width, 120, "", AScrollText::Justify, true, NHelpView::ShadowColour);
    view.AddPicture("p", picture);
    view.Parse(text, AScrollText::Justify, false);
    view.Parse(text.substr(0, text.size() / 2), data[0] % 6, true);
    const int total = view.TotalHeight();
    long sink = total;
    for (int first = 0; first <= view.LineCount(); first += 7) sink += view.LinesFitting(first);
    view.Render(0, false);
    view.Render(view.LineCount() / 2, false);
    view.Render(total / 3, true);
    view.Render(total - 1, true);
    view.ClearAll();
    if (sink == 42) std::fputc(0, stderr);
    return 0;
}
