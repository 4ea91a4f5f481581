// Reads the whole X display (end-to-end tests under Xvfb).
#pragma once

#include <cstdint>
#include <vector>

namespace e2e {

// The display's pixels, 0xRRGGBB top-down.
bool CaptureDisplay(std::vector<uint32_t>& rgb, int& w, int& h);

}  // namespace e2e
