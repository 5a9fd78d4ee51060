#include <ce_internal/display.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace ce::display {
namespace {

class headless_display final : public display_backend {
 public:
  std::string name() const override { return "headless"; }
  void start() override {}
  void invalidate(HWND) override {}
};

std::unique_ptr<display_backend> choose_display() {
  const char* wanted = std::getenv("CEPLAT_DISPLAY");
  if (wanted && *wanted && std::strcmp(wanted, "headless") != 0)
    OutputDebugStringW(u"CEPLAT_DISPLAY names an unknown display; using the headless one\n");
  return std::make_unique<headless_display>();
}

}  // namespace

display_backend& current_display() {
  static const std::unique_ptr<display_backend> display = choose_display();
  return *display;
}

}  // namespace ce::display
