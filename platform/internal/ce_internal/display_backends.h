// The backends compiled in, for the one place that chooses among them (display/display_choice.cpp).
#pragma once

#include <ce_internal/display.h>

#include <memory>
#include <string>

namespace ce::display {

std::unique_ptr<display_backend> make_headless_display();
#ifdef CE_HAVE_X11_DISPLAY
// Null, with the reason in *why, when no X server can be reached.
std::unique_ptr<display_backend> make_x11_display(std::string* why);
#endif

}  // namespace ce::display
