// CEPLAT_SCREENSHOT=FILE: the screen is written to FILE as PNG each time a paint is complete.
#pragma once

namespace ce::display {

void write_screenshot_if_asked();

}  // namespace ce::display
