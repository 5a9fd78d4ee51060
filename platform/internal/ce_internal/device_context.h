// What the window manager needs of the graphics layer: device contexts on the screen's frame, and the
// colour behind a brush handle.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::gdi {

// A device context that draws into the frame (ce_internal/frame_buffer.h). Its coordinates start at
// origin (screen pixels) and it changes only pixels inside the clip rectangles (screen pixels).
HDC open_frame_dc(POINT origin, const std::vector<RECT>& clip);
// Ends a context made by open_frame_dc and gives its clip rectangles back (what it may have changed);
// empty for any other handle.
std::vector<RECT> close_frame_dc(HDC hdc);

// The colour a brush paints with: a brush of the table or a system colour number + 1 (with or without the
// system-colour flag). False for the null brush and for anything else.
bool brush_colour(HBRUSH brush, COLORREF* colour);

}  // namespace ce::gdi
