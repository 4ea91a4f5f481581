/*
 * Lays out a text in lines and draws it into the clip's single frame. SetText and SetSize store
 * their values and call Render, which gets its lines from Lines, as Measure does, so measured and
 * drawn layouts agree. Measuring and drawing share the global TheFont, which Lines sets to this
 * clip's font; LineSize relies on that having happened.
 */
#include "engine/OText.h"

#include <algorithm>

namespace {

// Width and height of one line with TheFont; an empty line is as high as a blank.
void LineSize(const std::string& line, int* w, int* h) {
    OBitmap probe;
    int lw = 0, lh = 0;
    probe.GetTextExtent(line.empty() ? " " : line.c_str(), &lw, &lh);
    *w = line.empty() ? 0 : lw;
    *h = lh;
}

}  // namespace

OText::~OText() = default;

void OText::SetSize(int w, int h) {
    if (OBitmap* f = GetFrameBitmap(0)) f->Create(w, h);
    else AddFrame(new OBitmap(w, h));
    // The width must be stored before Render, since Lines wraps to it.
    width = w;
    height = h;
    Render();
}

void OText::SetText(const std::string& text, const OFont& font, int layout) {
    text_ = text;
    font_ = font;
    layout_ = layout;
    Render();
}

std::vector<std::string> OText::Lines(const std::string& text) const {
    TheFont = font_;
    const int fit = width - 10;
    std::vector<std::string> lines;
    size_t start = 0;
    // The `<=` lets an empty text give one empty line, and "a\n" give "a" and an empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.pop_back();
        // Greedy wrap at blanks; a word wider than the line stands alone.
        std::string line;
        size_t p = 0;
        bool any = false;
        while (p <= para.size()) {
            size_t q = para.find(' ', p);
            if (q == std::string::npos) q = para.size();
            const std::string word = para.substr(p, q - p);
            const std::string candidate = any ? line + " " + word : word;
            int w = 0, h = 0;
            LineSize(candidate, &w, &h);
            // `any` is tested rather than an empty line, because a leading blank makes the first
            // word empty: " a" yields "" and "a", joined again as " a".
            if (!any || w <= fit) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
            any = true;
            p = q + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

void OText::Measure(const std::string& text, int* w, int* h) const {
    int mw = 0, th = 0;
    for (const std::string& line : Lines(text)) {
        int lw = 0, lh = 0;
        LineSize(line, &lw, &lh);
        mw = std::max(mw, lw);
        th += lh;
    }
    if (w) *w = mw;
    if (h) *h = th;
}

void OText::Render() {
    OBitmap* f = GetFrameBitmap(0);
    // Without a frame nothing is drawn, but the text, font and layout are already stored, so the
    // next SetSize shows them.
    if (!f || !f->HasPixels()) return;
    f->fillColor = font_.backColor;
    f->Fill(nullptr);
    f->SetColorKey(font_.backColor);
    int y = 0;
    for (const std::string& line : Lines(text_)) {
        int lw = 0, lh = 0;
        LineSize(line, &lw, &lh);
        int x = 5;
        // With a width of 200 and a line of 60, centring gives x = 70 and right alignment 135. A
        // single word wider than the clip gets a negative x.
        if (layout_ == AlignCenter) x = (width - lw) / 2;
        else if (layout_ == AlignRight) x = width - 5 - lw;
        TheFont = font_;
        if (!line.empty()) f->TextOut(line.c_str(), x, y + 1);  // device row y + 1 is image row y
        y += lh;
    }
    MarkChanged();
}
