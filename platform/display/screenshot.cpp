#include "screenshot.h"

#include <ce_internal/frame_buffer.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace ce::display {

// Written beside the target and renamed over it, so a reader never sees half a picture.
void write_screenshot_if_asked() {
  const char* target = std::getenv("CEPLAT_SCREENSHOT");
  if (!target || !*target) return;
  const std::vector<unsigned char> png = frame_png();
  if (png.empty()) return;
  const std::string temporary = std::string(target) + ".tmp." + std::to_string(getpid());
  FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), target) != 0) std::remove(temporary.c_str());
}

}  // namespace ce::display
