// The player's own layouts, the files of "/data/custom/" under the working
// directory: their list in number order, the renumbering that keeps them
// named 0000.mj, 0001.mj, ... without gaps, the name of a new one, and the
// editor's reading of one.
//
// No own layout is ever lost or overwritten here: renames never replace a
// file, and a file whose new name is taken keeps its old one.
#pragma once

#include <string>
#include <vector>

#include "game/SLayout.h"

inline constexpr const char* kOwnLayoutFolder = "/data/custom/";

// The number a layout file name stands for: the name before its ".mj" when
// that is one to nine digits, else -1 ("-0001.mj", "ab.mj", "x0003.mj").
int OwnLayoutNumber(const std::string& name);

// Full paths of the own layouts whose names the layout test takes: numbered
// names by number (equal numbers by name), then the others by name.
std::vector<std::string> ListOwnLayouts(const std::string& workDir);

// Lists the own layouts and gives entry i of that list the name "%04d.mj" of
// i. A file whose new name is taken (or that cannot be renamed) keeps its
// old name. Answers the list as the files are named afterwards. A path given
// in `follow` is changed to the file's new name, or emptied when no listed
// file has it.
std::vector<std::string> RenumberOwnLayouts(const std::string& workDir,
                                            std::string* follow = nullptr);

// The path of a new own layout: the first "%04d.mj" that no entry of the
// folder holds; empty when there is none.
std::string FreeOwnLayoutPath(const std::string& workDir);

// Reads an own layout for the editor with the reader's limits: only the
// board's grid (the limits' full width and height) is taken, and layers
// missing up to the limits' layer count are added empty. Anything else
// leaves `out` as it was and answers why (BadSize for another grid).
ELayoutRead ReadOwnLayout(const std::string& path, const SLayoutLimits& limits, SLayout& out);
