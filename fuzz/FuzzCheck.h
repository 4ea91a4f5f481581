// The fuzz targets' invariant check: a broken invariant is a crash that
// libFuzzer keeps as an artifact, with the invariant named on stderr.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
