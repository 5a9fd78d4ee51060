#include <ce_internal/display_backends.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ce::display {
namespace {

#ifdef CE_HAVE_X11_DISPLAY
constexpr const char* choices = "headless, x11";
#else
constexpr const char* choices = "headless";
#endif

[[noreturn]] void refuse(const std::string& why) {
  std::fprintf(stderr, "ceplat: %s\n", why.c_str());
  std::exit(1);
}

std::unique_ptr<display_backend> x11_display() {
#ifdef CE_HAVE_X11_DISPLAY
  std::string why;
  if (auto display = make_x11_display(&why)) return display;
  refuse("CEPLAT_DISPLAY=x11: no X server can be reached (" + why + ")");
#else
  refuse(std::string("CEPLAT_DISPLAY=x11: this build has no X11 display; the choices are: ") + choices);
#endif
}

// CEPLAT_DISPLAY names the display; without it, X11 where a desktop's DISPLAY is set and X11 is built
// in, else headless. A name that is not a display, or an X server that cannot be reached, ends the
// process: a display that silently shows nothing would look like a hang.
std::unique_ptr<display_backend> choose_display() {
  const char* wanted = std::getenv("CEPLAT_DISPLAY");
  if (!wanted || !*wanted) {
    const char* desktop = std::getenv("DISPLAY");
#ifdef CE_HAVE_X11_DISPLAY
    if (desktop && *desktop) return x11_display();
#else
    (void)desktop;
#endif
    return make_headless_display();
  }
  if (std::strcmp(wanted, "headless") == 0) return make_headless_display();
  if (std::strcmp(wanted, "x11") == 0) return x11_display();
  refuse(std::string("CEPLAT_DISPLAY=") + wanted + " names no display; the choices are: " + choices);
}

}  // namespace

display_backend& current_display() {
  static const std::unique_ptr<display_backend> display = choose_display();
  return *display;
}

}  // namespace ce::display
