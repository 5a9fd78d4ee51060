#include <ce_internal/display_backends.h>

namespace ce::display {
namespace {

// Shows nothing: the frame is the whole screen, and it can still be written as PNG.
class headless_display final : public display_backend {
 public:
  std::string name() const override { return "headless"; }
  void start() override {}
};

}  // namespace

std::unique_ptr<display_backend> make_headless_display() { return std::make_unique<headless_display>(); }

}  // namespace ce::display
