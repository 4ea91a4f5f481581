// Whole-file reads with a size limit, and writes that replace a file only
// after the new contents were written completely.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Appends the file's bytes to `data`. False when the file cannot be opened or
// read or holds more than `limit` bytes, and at once for anything that is not
// a regular file (a folder, a named pipe, a device).
bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& data, size_t limit);
bool ReadWholeFile(const std::string& path, std::string& data, size_t limit);

// Writes the bytes to a new temporary file beside `path`, checks every write,
// flushes it to the disk and renames it over `path`. On failure the old file
// is left as it was, the temporary file is removed and the result is false.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size);

// The same for a file that must not exist yet: the finished temporary file
// takes the name only when nothing holds it, so no other file is ever
// overwritten. False (and nothing left behind) when `path` exists.
bool WriteFileNew(const std::string& path, const void* data, size_t size);

// Renames a file without replacing one that holds the new name: false, and
// both names as they were, when `to` exists or the rename fails.
bool RenameFileNoReplace(const std::string& from, const std::string& to);

// Removes the temporary files that interrupted replacing writes left in dir.
int RemoveStaleReplacements(const std::string& dir);
