#include <gtest/gtest.h>

TEST(X11Display, NeedsTheBackend) {
  GTEST_SKIP() << "this build has no X11 display (configure with CE_DISPLAY_X11=ON, libx11-dev and cairo-xlib)";
}
