// The X11 display as a desktop user meets it, with the probe program on an Xvfb server of the test's own.
// gtest comes before the X headers, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>

#include "probe_process.h"
#include "x_client.h"
#include "xvfb_server.h"

#include <windows.h>

#include <X11/Xlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr const char* probe_class = "x11_probe";  // the executable's name

class X11Display : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xvfb_server::installed()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    server_ = std::make_unique<xvfb_server>();
    ASSERT_TRUE(server_->running()) << server_->why();
    client_ = std::make_unique<x_client>(server_->display());
    ASSERT_TRUE(client_->connected());
  }

  // The probe on this server, shown: its X window in *window.
  std::unique_ptr<probe_process> start_probe(const char* scale, Window* window) {
    std::vector<std::pair<std::string, std::string>> env{{"DISPLAY", server_->display()}, {"CEPLAT_DISPLAY", "x11"}};
    if (scale) env.emplace_back("CEPLAT_SCALE", scale);
    auto probe = std::make_unique<probe_process>(X11_PROBE, env);
    EXPECT_NE(probe->wait_for_line("ready"), "") << probe->error_output();
    *window = client_->wait_for_window(probe_class);
    EXPECT_NE(*window, static_cast<Window>(None));
    return probe;
  }

  void tool(const std::vector<std::string>& args) { ASSERT_EQ(run_tool(server_->display(), args), 0) << args[0]; }

  std::unique_ptr<xvfb_server> server_;
  std::unique_ptr<x_client> client_;
};

std::string text(Window w) { return std::to_string(w); }

TEST_F(X11Display, WindowIsTheScaledScreenOfFixedSizeNamedAfterTheActiveWindow) {
  struct scale_case {
    const char* scale;
    int width, height;
  } cases[] = {{"1", 240, 320}, {"2", 480, 640}, {nullptr, 480, 640}};  // 2 fits 80 % of the 1024 rows
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale ? c.scale : "default");
    Window w = None;
    auto probe = start_probe(c.scale, &w);
    ASSERT_NE(w, static_cast<Window>(None));
    EXPECT_EQ(client_->size_of(w), std::make_pair(c.width, c.height));
    EXPECT_EQ(client_->size_hints(w), (std::vector<int>{c.width, c.height, c.width, c.height}));
    std::string type;
    EXPECT_EQ(client_->wait_for_text_property(w, "_NET_WM_NAME", "X11 probe"), "X11 probe");
    EXPECT_EQ(client_->text_property(w, "_NET_WM_NAME", &type), "X11 probe");
    EXPECT_EQ(type, "UTF8_STRING");
    EXPECT_EQ(client_->text_property(w, "WM_NAME"), "X11 probe");
  }
}

TEST_F(X11Display, ShowsTheFrameScaledAndShowsItAgainWhereUncovered) {
  Window w = None;
  auto probe = start_probe("2", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  constexpr long white = 0xFFFFFF, black = 0x000000;
  // The probe's window (white) lies below the top bar's band, where the desktop (black) shows.
  EXPECT_EQ(client_->wait_for_pixel(w, 400, 400, white), white);
  EXPECT_EQ(client_->wait_for_pixel(w, 400, 20, black), black);
  EXPECT_EQ(client_->pixel(w, 400, 51), black);  // device row 25, the band's last
  EXPECT_EQ(client_->pixel(w, 400, 52), white);  // device row 26, the window's first
  const Window cover = client_->open_covering_window(480, 640);
  XDestroyWindow(client_->display(), cover);
  XSync(client_->display(), False);
  EXPECT_EQ(client_->wait_for_pixel(w, 400, 400, white), white);
  EXPECT_EQ(client_->pixel(w, 100, 300), white);
}

TEST_F(X11Display, ClicksReachTheWindowUnderThePointInClientCoordinates) {
  Window w = None;
  auto probe = start_probe("2", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  // The probe's window covers the visible desktop from y = 26; its child "target" (id 7) starts at
  // client (20,30), the disabled child at client (20,100). X pixels are twice the device's.
  struct click_case {
    int x, y;  // X pixels in the window
    std::string down, up;
  } cases[] = {
      {50, 120, "down 7 5 4 1", "up 7 5 4 0"},          // device (25,60): target's client (5,4)
      {400, 400, "down 0 200 174 1", "up 0 200 174 0"},  // outside the children
      {60, 272, "down 0 30 110 1", "up 0 30 110 0"},     // a disabled child lets the click through
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.down);
    tool({"xdotool", "mousemove", "--window", text(w), std::to_string(c.x), std::to_string(c.y), "click", "1"});
    EXPECT_EQ(probe->wait_for_line("down "), c.down);
    EXPECT_EQ(probe->wait_for_line("up "), c.up);
  }
}

TEST_F(X11Display, HeldButtonKeepsThePointerWithThePressedWindow) {
  Window w = None;
  auto probe = start_probe("2", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  tool({"xdotool", "mousemove", "--window", text(w), "50", "120", "mousedown", "1"});
  EXPECT_EQ(probe->wait_for_line("down "), "down 7 5 4 1");
  // Device (150,200) is outside the target, whose client area starts at screen (20,56).
  tool({"xdotool", "mousemove", "--window", text(w), "300", "400", "mouseup", "1"});
  EXPECT_EQ(probe->wait_for_line("move 7 130 144"), "move 7 130 144 1");
  EXPECT_EQ(probe->wait_for_line("up "), "up 7 130 144 0");
  // Released, the pointer belongs to whatever is under it again.
  tool({"xdotool", "mousemove", "--window", text(w), "302", "402"});
  EXPECT_EQ(probe->wait_for_line("move 0"), "move 0 151 175 0");
}

// With the button held the pointer may leave the window: the X pixel left of it is device pixel -1,
// not the window's own first column.
TEST_F(X11Display, AHeldPointerLeftOfTheWindowIsLeftOfTheDeviceScreen) {
  Window w = None;
  auto probe = start_probe("2", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  tool({"xdotool", "windowmove", text(w), "100", "100"});
  tool({"xdotool", "mousemove", "--window", text(w), "50", "120", "mousedown", "1"});
  EXPECT_EQ(probe->wait_for_line("down "), "down 7 5 4 1");
  // Root (99,220) is X (-1,120), device (-1,60): the target's client area starts at screen (20,56).
  tool({"xdotool", "mousemove", "99", "220", "mouseup", "1"});
  EXPECT_EQ(probe->wait_for_line("up "), "up 7 -21 4 0");
}

TEST_F(X11Display, WheelGoesToTheFocus) {
  Window w = None;
  auto probe = start_probe("1", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  tool({"xdotool", "mousemove", "--window", text(w), "100", "200", "click", "4", "click", "5"});
  EXPECT_EQ(probe->wait_for_line("wheel "), "wheel 120");
  EXPECT_EQ(probe->wait_for_line("wheel "), "wheel -120");
}

TEST_F(X11Display, KeysBecomeKeyAndCharacterMessages) {
  Window w = None;
  auto probe = start_probe("1", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  // Without a window manager the keyboard follows the pointer.
  tool({"xdotool", "mousemove", "--window", text(w), "100", "200"});
  tool({"xdotool", "key", "a", "shift+b", "Return", "Escape", "Up", "Next", "F2"});
  const char* expected[] = {
      "keydown 65", "char 97",  "keyup 65",                                     // a
      "keydown 16", "keydown 66", "char 66", "keyup 16", "keyup 66",            // shift+b (xdotool lets shift go first)
      "keydown 13", "char 13",  "keyup 13",   "keydown 27", "char 27", "keyup 27",
      "keydown 38", "keyup 38", "keydown 34", "keyup 34",   "keydown 113", "keyup 113",  // type nothing
  };
  for (const char* line : expected) {
    const std::string got = probe->wait_for_line(std::string(line).substr(0, 4) == "char" ? "char" : "key");
    EXPECT_EQ(got, line);
  }
  // The window's title follows the active window's.
  tool({"xdotool", "key", "F1"});
  EXPECT_EQ(client_->wait_for_text_property(w, "_NET_WM_NAME", "Renamed probe"), "Renamed probe");
  EXPECT_EQ(client_->text_property(w, "WM_NAME"), "Renamed probe");
}

TEST_F(X11Display, ClosingOrLosingTheWindowClosesTheActiveWindow) {
  struct close_case {
    const char* name;
    void (*act)(x_client&, Window);
  } cases[] = {
      {"the window manager's close", [](x_client& c, Window w) { c.send_delete_window(w); }},
      {"destroyed by another client",
       [](x_client& c, Window w) {
         XDestroyWindow(c.display(), w);
         XFlush(c.display());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Window w = None;
    auto probe = start_probe("1", &w);
    ASSERT_NE(w, static_cast<Window>(None));
    c.act(*client_, w);
    EXPECT_EQ(probe->wait_for_line("close"), "close");
    EXPECT_EQ(probe->wait_exit(), 2);
  }
}

TEST_F(X11Display, ForegroundRequestRaisesAndFocusesTheWindow) {
  Window w = None;
  auto probe = start_probe("1", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  const Window cover = client_->open_covering_window(240, 320);
  ASSERT_EQ(client_->stacking_order().back(), cover);
  // As a second launch does: another process asks for the window to come to the front.
  const HWND hwnd = FindWindowW(nullptr, u"X11 probe");
  ASSERT_NE(hwnd, nullptr);
  ASSERT_TRUE(SetForegroundWindow(hwnd));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (client_->stacking_order().back() != w && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(client_->stacking_order().back(), w);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(client_->display(), &focus, &revert);
  EXPECT_EQ(focus, w);
}

TEST_F(X11Display, LostServerEndsTheProgramWithTwoAndSaysWhy) {
  Window w = None;
  auto probe = start_probe("1", &w);
  ASSERT_NE(w, static_cast<Window>(None));
  client_.reset();
  server_->kill_now();
  EXPECT_EQ(probe->wait_exit(), 2);
  EXPECT_NE(probe->error_output().find("connection to the X display was lost"), std::string::npos)
      << probe->error_output();
}

}  // namespace
