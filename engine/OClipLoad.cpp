// Reading clip files. Until the reader is in place every load empties the
// clip and reports failure, which callers treat as a missing file.
#include "engine/OClip.h"

bool OClip::Load(const char* path) {
    Clear();
    ResetDefaults();
    SetSharedSection(nullptr);
    return false;
}
