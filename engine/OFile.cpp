/*
 * Each function passes its arguments straight to the platform layer and returns the answer
 * unchanged, so the size limit, the temporary files and the refusal to replace are all carried out
 * there; a change of behaviour belongs in that layer.
 */
#include "engine/OFile.h"

#include "platform/Platform.h"

bool ReadWholeFile(const std::string& path, std::vector<unsigned char>& data, size_t limit) {
    return plat::ReadRegularFile(path, data, limit);
}

bool ReadWholeFile(const std::string& path, std::string& data, size_t limit) {
    return plat::ReadRegularFile(path, data, limit);
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size) {
    return plat::ReplaceFile(path, data, size);
}

bool WriteFileNew(const std::string& path, const void* data, size_t size) { return plat::WriteNewFile(path, data, size); }

bool RenameFileNoReplace(const std::string& from, const std::string& to) { return plat::RenameNoReplace(from, to); }

int RemoveStaleReplacements(const std::string& dir) { return plat::RemoveStaleTempFiles(dir); }
