// Checks of the help text that the data generator writes: its characters,
// its mark-up and its layout in the help screen's view.
#pragma once

#include <string>
#include <vector>

namespace helpcheck {

// The UTF-8 source as Windows-1252; one fault per line that holds a
// character outside Windows-1252.
std::string To1252(const std::string& utf8, std::vector<std::string>& faults);

// One fault per tag that the viewer does not know or that is not closed
// before the next blank, per picture placed but never declared, declared
// twice or never placed, and per declared file missing from the game folder.
std::vector<std::string> CheckMarkup(const std::string& text, const std::string& gameDir);

// Lays the text out as the help view does (line ends as blanks, justified,
// pictures read from the game folder) at the given text width: one fault
// per word wider than the view and per picture at the start of a paragraph
// whose lines beside it end above its bottom, so that it would run into the
// next paragraph.
std::vector<std::string> CheckLayout(const std::string& text, const std::string& gameDir, int width);

}  // namespace helpcheck
