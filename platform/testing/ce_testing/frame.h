// Test seams of the screen's pixels: what the display was last given to show.
#pragma once

#include <windows.h>

#include <vector>

namespace ce_testing {

// The colour of a screen pixel in the frame as painted so far (CLR_INVALID outside the screen).
COLORREF frame_pixel(int x, int y);
// How many times damage has been handed to the display, and the rectangles of the last time.
int presented_count();
std::vector<RECT> last_presented();

}  // namespace ce_testing
