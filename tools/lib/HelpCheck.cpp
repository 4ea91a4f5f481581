/*
 * Collects faults in the help text as readable messages instead of stopping at the first one.
 * To1252 converts the source line by line, CheckMarkup scans the tags and matches picture
 * declarations with placements, and CheckLayout parses the text in a real scroll view and measures
 * the resulting lines. The two later checks work on text in the viewer's own encoding and share
 * nothing but the game folder, which CheckLayout makes the working directory while the view
 * exists.
 */
#include "tools/lib/HelpCheck.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "engine/OClip.h"
#include "interface/AScrollText.h"
#include "interface/HelpView.h"
#include "platform/Platform.h"

namespace helpcheck {

namespace {

// The cast matters because tolower is undefined for negative values, which Windows-1252 letters
// above 127 have where char is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; }

// Runs f with the working directory set to dir, as the game runs.
template <class F>
void InFolder(const std::string& dir, F f) {
    namespace fs = std::filesystem;
    // The error_code overloads do not throw, so f runs even if the folder cannot be entered. The
    // working directory belongs to the whole process and is therefore put back afterwards.
    std::error_code ec;
    const fs::path old = fs::current_path(ec);
    fs::current_path(dir, ec);
    f();
    fs::current_path(old, ec);
}

const char* const kPlainTags[] = {"<b>",      "</b>",     "<i>",       "</i>",    "<u>",         "</u>",
                                  "<sh>",     "</sh>",    "<normal>",  "<br>",    "<tab>",       "</font_size>",
                                  "<inverse>", "<left>",  "<right>",   "<center>", "<justify>",  "<left_clip>",
                                  "<right_clip>"};
const char* const kPlacements[] = {"<pic_up_", "<pic_down_", "<pic_center_"};

}  // namespace

std::string To1252(const std::string& utf8, std::vector<std::string>& faults) {
    std::string out;
    size_t start = 0;
    // The <= gives a text ending in a line break one last empty line, and an empty text a single
    // pass. The break is copied only where one was found, so "a\nb" keeps exactly one.
    for (int line = 1; start <= utf8.size(); ++line) {
        size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        const std::string part = utf8.substr(start, end - start);
        const std::string converted = plat::Utf8To1252(part);
        // A character that the code page lacks does not survive the way there and back, so
        // comparing the round trip with the source finds it.
        if (plat::W1252ToUtf8(converted) != part)
            faults.push_back("line " + std::to_string(line) + ": a character outside Windows-1252");
        out += converted;
        if (end < utf8.size()) out += '\n';
        start = end + 1;
    }
    return out;
}

std::vector<std::string> CheckMarkup(const std::string& text, const std::string& gameDir) {
    std::vector<std::string> faults;
    std::map<std::string, std::string> declared;  // name -> file
    std::set<std::string> placed;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        // A blank or a second '<' also ends the search, so in "<b <i>" the first tag is reported
        // as unclosed and the scan still reaches "<i>".
        const size_t end = text.find_first_of("> \t\r\n<", at + 1);
        if (end == std::string::npos || text[end] != '>') {
            faults.push_back("unclosed tag: " + text.substr(at, std::min<size_t>(20, text.size() - at)));
            continue;
        }
        const std::string tag = text.substr(at, end - at + 1), t = Lower(tag);
        if (std::find(std::begin(kPlainTags), std::end(kPlainTags), t) != std::end(kPlainTags)) continue;
        // The prefix has 11 characters and '>' is one more, so a size above 12 guarantees at least
        // one digit. Reading at most four digits below keeps stoi from throwing on a very long
        // number.
        if (StartsWith(t, "<font_size_") && t.size() > 12 &&
            std::all_of(t.begin() + 11, t.end() - 1, [](char c) { return c >= '0' && c <= '9'; })) {
            const int size = std::stoi(t.substr(11, std::min<size_t>(t.size() - 12, 4)));
            if (size < AScrollText::MinFontSize || size > AScrollText::MaxFontSize)
                faults.push_back("font size out of range: " + tag);
            continue;
        }
        if (StartsWith(t, "<add_clip_") || StartsWith(tag, "<add_jpeg_")) {
            const std::string rest = tag.substr(10, tag.size() - 11);
            // The first underscore ends the name, so "<add_clip_fox_red_1.clp>" declares fox with
            // the file red_1.clp; a name cannot contain an underscore, a file can.
            const size_t bar = rest.find('_');
            if (bar == std::string::npos || bar == 0 || bar + 1 == rest.size()) {
                faults.push_back("picture declaration without name and file: " + tag);
                continue;
            }
            const std::string name = rest.substr(0, bar), file = rest.substr(bar + 1);
            if (!declared.emplace(name, file).second) faults.push_back("picture declared twice: " + name);
            const std::filesystem::path path = std::filesystem::path(gameDir) / file;
            bool readable = std::filesystem::is_regular_file(path);
            if (readable && StartsWith(t, "<add_clip_")) {
                OClip clip;
                // A clip with sub-clips is judged by the first frame of sub-clip 0, any other by
                // its own first frame.
                const OClip* holder = clip.Load(path.string().c_str()) && clip.HasSubClips() ? clip.GetSubClip(0) : &clip;
                readable = holder && holder->GetFrameBitmap(0);
            }
            if (!readable) faults.push_back("picture file missing or unreadable: " + file);
            continue;
        }
        bool placement = false;
        for (const char* p : kPlacements) {
            const std::string prefix = p;
            if (StartsWith(t, prefix) && t.size() > prefix.size() + 1) {
                placed.insert(tag.substr(prefix.size(), tag.size() - prefix.size() - 1));
                placement = true;
            }
        }
        if (!placement) faults.push_back("unknown tag: " + tag);
    }
    // Matching waits until the whole text is scanned, so a picture may be placed before its
    // declaration. Names keep their case, unlike the tag words.
    for (const std::string& name : placed)
        if (!declared.count(name)) faults.push_back("picture placed but not declared: " + name);
    for (const auto& [name, file] : declared)
        if (!placed.count(name)) faults.push_back("picture declared but never placed: " + name);
    return faults;
}

std::vector<std::string> CheckLayout(const std::string& text, const std::string& gameDir, int width) {
    std::vector<std::string> faults;
    std::string flat = text;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    InFolder(gameDir, [&] {
        AScrollText view(&NHelpView::Font, 0, 0, width, 100, "", 0, true, NHelpView::ShadowColour);
        view.Parse(flat, AScrollText::Justify, false);
        const int n = view.LineCount();
        for (int i = 0; i < n; ++i) {
            const AScrollString& line = *view.Line(i);
            for (const auto& w : line.words)
                if (w->width > width) faults.push_back(std::string("wider than the view: ") + (w->isPicture ? "picture " : "") + w->text);
            if (line.words.empty() || !line.words[0]->isPicture || !line.firstOfParagraph) continue;
            const OBitmap* pic = view.Picture(line.words[0]->text);
            // A picture as wide as the view has no text beside it and needs no check.
            if (!pic || pic->Width() >= width) continue;
            int beside = 0;
            // Adds up the paragraph from the picture's line to its last: three lines of 18 pixels
            // with spacing 2 make 60, too little for a picture 80 high.
            for (int k = i; k < n; ++k) {
                beside += view.Line(k)->height + view.LineSpacing();
                if (view.Line(k)->lastOfParagraph) break;
            }
            if (beside < pic->Height())
                faults.push_back("too little text beside picture " + line.words[0]->text + ": " + std::to_string(beside) +
                                 " of " + std::to_string(pic->Height()) + " pixels");
        }
    });
    return faults;
}

}  // namespace helpcheck
