#include "interface/AScrollText.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>

#include "engine/OJpeg.h"
#include "engine/ORect.h"

namespace {

constexpr OFont kDefaultFont(0x004129, 0xFFFFFF, FONT_BOLD, 16, "Arial");

std::string Lower(const std::string& s) {
    std::string out = s;
    // The cast matters because tolower is undefined for negative values, which a plain char above
    // 127 may have.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The leading decimal digits of s, saturating instead of overflowing.
int LeadingNumber(const std::string& s) {
    long long n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') break;
        // The cap is applied after each digit, so the next multiplication still fits a long long.
        // "12a" gives 12, and text without a leading digit gives 0.
        n = std::min<long long>(n * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(n);
}

void SetFlag(OFont& f, int flag, bool on) { f.flags = on ? (f.flags | flag) : (f.flags & ~flag); }

// A picture placement: the prefix and the picture mode it selects.
struct PictureTag {
    const char* prefix;
    int mode;
};
constexpr PictureTag kPictureTags[] = {{"<pic_up_", 0}, {"<pic_down_", 1}, {"<pic_center_", 2}};

// The words of a paragraph: each runs up to the next blank, the blanks after
// it are skipped; a paragraph that begins with a blank starts with an empty word.
std::vector<std::string> SplitWords(const std::string& p) {
    // " a  b " becomes an empty word, "a" and "b"; trailing blanks add nothing.
    std::vector<std::string> words;
    size_t i = 0;
    while (i < p.size()) {
        size_t end = p.find(' ', i);
        if (end == std::string::npos) end = p.size();
        words.push_back(p.substr(i, end - i));
        i = end;
        while (i < p.size() && p[i] == ' ') ++i;
    }
    return words;
}

bool MatchesAt(const std::string& t, size_t i, const char* tag) {
    const size_t len = std::char_traits<char>::length(tag);
    if (t.size() - i < len) return false;
    // Just the text is lowered, so callers must pass the tag in lower case.
    for (size_t k = 0; k < len; ++k)
        if (std::tolower(static_cast<unsigned char>(t[i + k])) != tag[k]) return false;
    return true;
}

// Makes every tag a word of its own, "<br>" the end of a paragraph and "<tab>"
// and a typed tab a tab word: a blank before every '<' and after every '>'
// and tab. The character right after a '<' is taken as it is (only a '>'
// there still gets its blank), so "<<b>" stays one word.
std::string PrePass(const std::string& t) {
    std::string out;
    out.reserve(t.size() + t.size() / 4);
    // "a<b>x<br>y" becomes "a <b> x \ny": the tag stands alone between blanks, and the line break
    // ends a paragraph for Parse.
    for (size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (c == '\t') {
            out += "\t ";
            ++i;
        } else if (MatchesAt(t, i, "<br>")) {
            out += " \n";
            i += 4;
        } else if (MatchesAt(t, i, "<tab>")) {
            out += "\t ";
            i += 5;
        } else if (c == '<') {
            out += " <";
            if (++i < t.size()) {
                out += t[i];
                if (t[i] == '>') out += ' ';
                ++i;
            }
        } else if (c == '>') {
            out += "> ";
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

AScrollText::AScrollText(const OFont* font, int x, int y, int w, int h, const std::string& text, int align,
                         bool shadow, int shadowColour)
    : font_(font ? *font : kDefaultFont) {
    stopped = true;
    moving = false;
    SetPos(x, y, 0);
    shadowFont_ = font_;
    shadowFont_.color = shadowColour;
    frame_ = new OBitmap();
    frame_->Create(w, h, font_.backColor);
    // The back colour doubles as the transparent key, so parts of the frame without ink let the
    // screen show through.
    frame_->SetColorKey(font_.backColor);
    AddFrame(frame_);
    // Layout wraps at width, so the size must be set before Parse runs below.
    width = w;
    height = h;
    shadowOn_ = shadow;
    if (!text.empty()) {
        Parse(text, align, false);
        Render(0, false);
    }
}

AScrollText::~AScrollText() {
    // owned_ holds the bitmaps made by Declare; pictures handed in through AddPicture are not
    // deleted here.
    for (OBitmap* p : owned_) delete p;
    lines_.clear();
}

void AScrollText::SetFonts(const OFont& font, int shadowColour) {
    // Words already laid out carry their own copy of the font, so a new font shows after the next
    // Parse.
    font_ = font;
    shadowFont_ = font;
    shadowFont_.color = shadowColour;
    frame_->fillColor = font_.backColor;
    frame_->SetColorKey(font_.backColor);
}

void AScrollText::Measure(const OFont& f, const std::string& text, int* w, int* h) const {
    TheFont = f;
    frame_->GetTextExtent(text.c_str(), w, h);
}

int AScrollText::BlankWidth(const OFont& f) const {
    int w = 0, h = 0;
    Measure(f, " ", &w, &h);
    return w;
}

// The first picture under a name stays; adding another with the same name changes nothing.
void AScrollText::AddPicture(const std::string& name, OBitmap* picture) { pictures_.emplace(name, picture); }

OBitmap* AScrollText::Picture(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : it->second;
}

const AScrollString* AScrollText::Line(int i) const {
    return i >= 0 && i < LineCount() ? lines_[i].get() : nullptr;
}

void AScrollText::SetLineInverse(int i, bool on) {
    if (i >= 0 && i < LineCount()) lines_[i]->inverse = on;
}

void AScrollText::ClearFrame() {
    frame_->fillColor = font_.backColor;
    frame_->Fill();
    MarkChanged();
}

void AScrollText::Clear() { lines_.clear(); }

void AScrollText::ClearAll() {
    ClearFrame();
    // The name table is emptied before the bitmaps go, so no entry points to a deleted picture.
    // Lines hold names, not pointers.
    pictures_.clear();
    for (OBitmap* p : owned_) delete p;
    owned_.clear();
    Clear();
}

// ----------------------------------------------------------------- parse ----

void AScrollText::Declare(const std::string& word, bool jpeg) {
    // Both declaration prefixes are 10 characters long. "<add_jpeg_logo_a_b.jpg>" leaves
    // "logo_a_b.jpg>", which splits at the first underscore into the name "logo" and the file
    // "a_b.jpg". A name therefore can't contain an underscore, but a file name can.
    const std::string rest = word.substr(10);
    const size_t bar = rest.find('_');
    if (bar == std::string::npos) return;
    const std::string name = rest.substr(0, bar);
    std::string file = rest.substr(bar + 1);
    if (pictures_.count(name) || file.empty()) return;
    file.pop_back();  // the '>'
    auto* picture = new OBitmap();
    bool read = false;
    if (jpeg) {
        read = LoadJpegFile(picture, file.c_str());
    } else {
        OClip clip;
        if (clip.Load(file.c_str())) {
            const OClip* holder = clip.HasSubClips() ? clip.GetSubClip(0) : &clip;
            // A clip without frames counts as unreadable.
            if (const OBitmap* first = holder ? holder->GetFrameBitmap(0) : nullptr) read = picture->ShareFrom(first);
        }
    }
    // The placeholder keeps the name defined, so its picture tags still take up room in the
    // layout.
    if (!read) picture->Create(PlaceholderSize, PlaceholderSize, PlaceholderColour);
    owned_.push_back(picture);
    AddPicture(name, picture);
}

bool AScrollText::ApplyTag(const std::string& word, const OFont& startFont, int& align) {
    // Matching uses the lowered copy, but Declare gets the word as typed, so that picture and file
    // names keep their case. The result is true when the word was used up as a tag; on false the
    // caller lays it out as text or a picture.
    const std::string t = Lower(word);
    // Flags and sizes change in both fonts together; otherwise the shadow's letters would no
    // longer match the ones above them.
    auto both = [&](int flag, bool on) {
        SetFlag(font_, flag, on);
        SetFlag(shadowFont_, flag, on);
    };
    struct Simple {
        const char* tag;
        int flag;  // font flag to set or clear; 0: no flag
        bool on;
    };
    static constexpr Simple kFlags[] = {{"<b>", FONT_BOLD, true},        {"</b>", FONT_BOLD, false},
                                        {"<i>", FONT_ITALIC, true},      {"</i>", FONT_ITALIC, false},
                                        {"<u>", FONT_UNDERLINE, true},   {"</u>", FONT_UNDERLINE, false}};
    for (const Simple& s : kFlags)
        if (t == s.tag) {
            both(s.flag, s.on);
            return true;
        }
    if (t == "<sh>" || t == "</sh>") {
        shadowOn_ = t == "<sh>";
        return true;
    }
    if (t == "<normal>") {
        font_.flags = shadowFont_.flags = 0;
        return true;
    }
    // A word no longer than the prefix has no number: ordinary text.
    if (StartsWith(t, "<font_size_") && t.size() > 11) {
        // "<font_size_20>" has 14 characters: 11 of prefix, 14 - 12 = 2 of number and the closing
        // '>'. A number of 0, or none, leaves the size as it is, yet the tag is still used up.
        const int n = LeadingNumber(t.substr(11, t.size() - 12));
        if (n != 0) font_.size = shadowFont_.size = std::clamp(n, MinFontSize, MaxFontSize);
        return true;
    }
    if (t == "</font_size>") {
        // Goes back to the size in force when Parse began, not to the one before the last size
        // tag.
        font_.size = shadowFont_.size = startFont.size;
        return true;
    }
    if (t == "<inverse>") {
        // The back colour now differs from the frame's key, which is how DrawText knows that it
        // must fill the text's cell.
        std::swap(font_.color, font_.backColor);
        shadowOn_ = false;
        return true;
    }
    struct AlignTag {
        const char* tag;
        int align;
    };
    static constexpr AlignTag kAligns[] = {{"<left>", Left},           {"<right>", Right},
                                           {"<center>", Centre},       {"<justify>", Justify},
                                           {"<left_clip>", LeftClip},  {"<right_clip>", RightClip}};
    for (const AlignTag& a : kAligns)
        if (t == a.tag) {
            // A line reads its alignment when it is closed, so a tag in mid-line applies to the
            // whole of that line and to what follows, later paragraphs included.
            align = a.align;
            return true;
        }
    if (word.size() > 10 && StartsWith(word, "<add_jpeg_")) {
        Declare(word, true);
        return true;
    }
    if (word.size() > 10 && StartsWith(t, "<add_clip_")) {
        Declare(word, false);
        return true;
    }
    return false;
}

void AScrollText::Parse(std::string text, int align, bool append) {
    if (!append) {
        Clear();
        source_.clear();
        sourceParts_.clear();
    }
    source_ += text;
    sourceParts_.emplace_back(text, align);
    if (text.empty() || text == " ") return;
    text += " \n";
    const OFont startFont = font_;
    text = PrePass(text);
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        if (nl > start) FillParagraph(text.substr(start, nl - start), startFont, align);
    font_ = startFont;
}

void AScrollText::Resize(int w, int h) {
    frame_->Create(w, h, font_.backColor);
    frame_->SetColorKey(font_.backColor);
    width = w;
    height = h;
    const std::vector<std::pair<std::string, int>> parts = std::move(sourceParts_);
    sourceParts_.clear();
    if (parts.empty()) Parse("", Left, false);
    for (size_t i = 0; i < parts.size(); ++i) Parse(parts[i].first, parts[i].second, i > 0);
    Render(0, false);
}

void AScrollText::FillParagraph(const std::string& paragraph, const OFont& startFont, int& align) {
    const std::vector<std::string> words = SplitWords(paragraph);
    if (words.empty()) return;
    const int W = width;
    int wh = 0, ww = 0;
    Measure(startFont, "W", &ww, &wh);
    const int startW = wh;
    const int startBlank = BlankWidth(startFont);

    int lineHeight = 0, pictureMode = 2, indent = 0;
    bool pictureLower = false, first = true;
    size_t next = 0;
    const size_t before = lines_.size();

    auto currentW = [&] {
        int w = 0, h = 0;
        Measure(font_, "W", &w, &h);
        return h;
    };
    auto store = [&](std::unique_ptr<AScrollString> line) { lines_.push_back(std::move(line)); };

    while (next < words.size()) {
        auto line = std::make_unique<AScrollString>();
        // An indent as wide as the line would leave no room for any word.
        int filled = indent < W ? indent : 0;
        int count = 0;
        bool startsWithPicture = false;
        bool closed = false;
        auto close = [&] {
            if (lineHeight == 0) lineHeight = startW;
            const int n = std::max(count - 1, 1);
            line->width = filled;
            line->height = lineHeight;
            line->align = align;
            line->pictureMode = pictureMode;
            line->pictureIsLower = pictureLower;
            line->indent = startsWithPicture ? 0 : (indent < W ? indent : 0);
            line->firstOfParagraph = first;
            line->gap = (align == Left || align == Justify) ? startBlank + (W - filled) / n : startBlank;
            store(std::move(line));
            first = false;
            lineHeight = currentW();
            closed = true;
        };
        // A line that holds no word yet takes the next one whatever its width,
        // so that every pass consumes a word.
        while ((align == LeftClip || align == RightClip || filled < W || line->words.empty()) &&
               next < words.size()) {
            const std::string& raw = words[next++];
            // The empty word of a paragraph's leading blank takes no room; a
            // paragraph with nothing else still gives its empty line.
            if (raw.empty() || ApplyTag(raw, startFont, align)) continue;
            const bool empty = line->words.empty();
            auto word = std::make_unique<AScrollWord>();
            word->text = raw;
            int w = 0, h = 0;
            if (raw == "\t") {
                Measure(font_, " ", &w, &h);
                w *= TabBlanks;
            } else {
                const std::string t = Lower(raw);
                int mode = -1;
                size_t cut = 0;
                for (const PictureTag& p : kPictureTags) {
                    const size_t len = std::char_traits<char>::length(p.prefix);
                    if (raw.size() > len && StartsWith(t, p.prefix)) {
                        mode = p.mode;
                        cut = len;
                    }
                }
                if (mode >= 0) {
                    std::string name = raw.substr(cut, raw.size() - cut - 1);
                    if (OBitmap* pic = Picture(name)) {
                        word->isPicture = true;
                        word->text = name;
                        pictureMode = mode;
                        w = pic->Width();
                        h = pic->Height();
                    } else {
                        word->text = "NO_SUCH_PICTURE";
                    }
                }
                if (!word->isPicture) Measure(font_, word->text, &w, &h);
            }
            word->height = h;
            if (word->isPicture) {
                if (filled + w > W && w < W && !empty) {
                    --next;
                    close();
                    break;
                }
                if (h < lineHeight) pictureLower = true;
                if (filled == 0) {
                    indent = w >= W ? 0 : w + 5;
                    startsWithPicture = true;
                    h = lineHeight;
                    filled = 5;
                }
            }
            lineHeight = std::max(lineHeight, h);
            ++count;
            const bool pictureTooWide = word->isPicture && w >= W;
            if (align == LeftClip || align == RightClip || filled + w <= W || (empty && !pictureTooWide && w <= W)) {
                word->font = font_;
                word->shadowFont = shadowFont_;
                word->shadow = shadowOn_;
                word->width = w;
                line->words.push_back(std::move(word));
                filled += w + BlankWidth(font_);
            } else if (w <= W && !pictureTooWide) {
                --next;
                --count;
                close();
                break;
            } else {
                // Too wide for any line: the line so far is closed and the
                // word gets a line of its own.
                --count;
                // Closing the line before starts the next one at the current
                // font's height, so the word's line has its own height.
                if (!line->words.empty()) close();
                const int ownHeight = std::max(lineHeight, word->isPicture ? word->height : 0);
                auto own = std::make_unique<AScrollString>();
                own->width = w;
                own->height = ownHeight;
                own->align = align;
                own->pictureMode = pictureMode;
                own->pictureIsLower = pictureLower;
                own->gap = startBlank;
                own->firstOfParagraph = first;
                first = false;
                word->font = font_;
                word->shadowFont = shadowFont_;
                word->shadow = shadowOn_;
                word->width = w;
                own->words.push_back(std::move(word));
                store(std::move(own));
                lineHeight = currentW();
                break;
            }
        }
        // Tags after the last word of a full line make no empty line.
        if (!closed && (!line->words.empty() || lines_.size() == before)) close();
    }
    if (lines_.size() > before) {
        lines_.back()->lastOfParagraph = true;
        lines_.back()->gap = BlankWidth(font_);
    }
}

// ---------------------------------------------------------------- render ----

int AScrollText::TotalHeight() const {
    int sum = 0;
    // Spacing is added after each line, the last included, matching the steps by which Render
    // moves down.
    for (const auto& l : lines_) sum += l->height + lineSpacing_;
    return sum;
}

int AScrollText::LinesFitting(int first) const {
    const int n = LineCount();
    int i = first, s = 0;
    // The sum must stay below the height, and the last line is not counted. Five lines of 20 in a
    // height of 70 give 3, in a height of 60 just 2. A first index outside the text gives 0.
    while (i < n - 1 && i >= 0 && s + lines_[i]->height < height) {
        ++i;
        s += lines_[i]->height;
    }
    return std::max(i - first, 0);
}

// The frame is a keyed sprite over a background it does not know, so glyph
// edges cannot be blended with what lies beneath: they blend with `edge` (the
// shadow colour, for text over its shadow) or, with edge -1, are cut at half
// coverage. Text whose back colour is not the frame's key (inverse text)
// gets its cell filled and blends with that colour. (x, y) is the device
// position of OBitmap::TextOut: the text's top lies on row y - 1.
void AScrollText::DrawText(const std::string& text, const OFont& f, int x, int y, int edge) {
    if (text.empty() || !frame_->HasPixels()) return;
    OFont ink = f;
    // White ink on black turns the drawn text into a coverage mask from 0 to 255, which is then
    // mixed with the real colours by hand.
    ink.color = 0xFFFFFF;
    ink.backColor = 0x000000;
    int tw = 0, th = 0;
    Measure(ink, text, &tw, &th);
    OBitmap coverage;
    if (tw <= 0 || th <= 0 || !coverage.Create(tw, th, 0x000000)) return;
    TheFont = ink;
    // Position 1 puts the top of the text on row 0 of the mask.
    coverage.TextOut(text.c_str(), 0, 1);
    const int top = y - 1;
    const bool cell = f.backColor != frame_->GetColorKey();
    if (cell) edge = f.backColor;
    // Rows of both bitmaps are blue, green, red per pixel.
    const uint8_t fg[3] = {uint8_t(f.color), uint8_t(f.color >> 8), uint8_t(f.color >> 16)};
    const uint8_t base[3] = {uint8_t(edge), uint8_t(edge >> 8), uint8_t(edge >> 16)};
    // Clips the text to the frame's columns; at x = -4 the first four mask columns are skipped.
    // The row loop does the same at top and bottom, which lets Render start a line above the
    // frame.
    const int c0 = std::max(0, -x), c1 = std::min(tw, frame_->Width() - x);
    for (int r = std::max(0, -top); r < th && top + r < frame_->Height(); ++r) {
        const uint8_t* cov = coverage.GetRow(r);
        uint8_t* out = frame_->GetRow(top + r);
        for (int c = c0; c < c1; ++c) {
            const int k = cov[3 * c];
            uint8_t* d = out + 3 * (x + c);
            if (edge < 0) {
                // Half coverage decides: 128 and above takes the full text colour, while anything
                // less leaves the frame pixel alone.
                if (k >= 128) d[0] = fg[0], d[1] = fg[1], d[2] = fg[2];
            } else if (k > 0 || cell) {
                // Coverage 0 gives the base and 255 the text colour, and the 127 rounds to the
                // nearest value. Base 0, text 200 and coverage 128 give (25600 + 127) / 255 = 100.
                for (int i = 0; i < 3; ++i) d[i] = uint8_t((base[i] * (255 - k) + fg[i] * k + 127) / 255);
            }
        }
    }
}

void AScrollText::FillInverse(int x, int y, int w, int h, const OFont& f) {
    if (w <= 0 || h <= 0) return;
    const RECT part{x, y, x + w, y + h};
    const int fill = frame_->fillColor;
    frame_->fillColor = f.color;  // the background once the colours are swapped
    frame_->Fill(&part);
    frame_->fillColor = fill;
}

void AScrollText::DrawLine(const AScrollString& line, int y) {
    const int W = width;
    int x = 0;
    if (line.align == Right || line.align == RightClip) x = std::max(W - line.width, 0);
    else if (line.align == Centre) x = (W - line.width) / 2;
    x += line.indent;
    for (const auto& wp : line.words) {
        const AScrollWord& word = *wp;
        if (word.text == "\t" && !word.isPicture) {
            const int advance = TabBlanks * BlankWidth(word.font);
            // A tab is blank room: on an inverse line it is filled like a gap.
            if (line.inverse) FillInverse(x, y, advance + word.width, line.height, word.font);
            x += advance;
        } else if (word.isPicture) {
            if (const OBitmap* pic = Picture(word.text)) {
                int off = 0;
                if (line.pictureIsLower) {
                    if (line.pictureMode == 1) off = line.height - pic->Height();
                    else if (line.pictureMode == 2) off = (line.height - pic->Height()) / 2;
                }
                frame_->Draw(pic, x, y + off);
            }
        } else {
            int off = 0;
            if (!line.pictureIsLower) {
                if (line.pictureMode == 1) off = line.height - word.height;
                else if (line.pictureMode == 2) off = (line.height - word.height) / 2;
            }
            OFont f = word.font;
            if (line.inverse) std::swap(f.color, f.backColor);
            if (!word.shadow) {
                DrawText(word.text, f, x, y + off, -1);
            } else {
                DrawText(word.text, word.shadowFont, x + shadowX_, y + shadowY_ + off, -1);
                DrawText(word.text, f, x, y + off, word.shadowFont.color);
            }
        }
        x += word.width;
        if (word.width != 0) {
            if (line.inverse) FillInverse(x, y, line.gap, line.height, word.font);
            x += line.gap;
        }
    }
}

// pos is a line index, or in pixel mode a distance from the top of the text. An index outside the
// text leaves the frame cleared.
void AScrollText::Render(int pos, bool pixelMode) {
    ClearFrame();
    int y = 0;
    int firstLine = 0;
    if (!pixelMode || pos == 0) {
        if (pos < 0 || pos >= LineCount()) {
            MarkChanged();
            return;
        }
        firstLine = pos;
    } else {
        pos = std::max(pos, 0);
        int sum = 0;
        firstLine = LineCount();  // nothing to draw when pos lies past the text
        for (int i = 0; i < LineCount(); ++i) {
            const int step = lines_[i]->height + lineSpacing_;
            if (sum + step > pos) {
                firstLine = i;
                y = -(pos - sum);
                break;
            }
            sum += step;
        }
    }
    // The line that crosses the bottom edge is still drawn, as its upper part is visible.
    for (int i = firstLine; i < LineCount() && y < height; ++i) {
        DrawLine(*lines_[i], y);
        y += lines_[i]->height + lineSpacing_;
    }
    MarkChanged();
}
