// What the program's X window shows and how it answers the desktop: the wheel scrolls the list, a
// second launch brings the window up, and the window's pixels are the screen's frame.
#include "idle_processes.h"
#include "png_pixels.h"
#include "program_x11_fixture.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// More than a page of rows whatever else the machine runs.
constexpr int padding_processes = 20;

long long list_top(const dialog_view& v) { return v.list() ? v.list()->first("list")->number("top") : -1; }

TEST_F(ProgramOnX11, TheWheelScrollsAListLongerThanAPage) {
  const idle_processes idle(padding_processes);
  ASSERT_EQ(idle.started(), static_cast<size_t>(padding_processes));
  start(1);
  if (IsSkipped() || HasFatalFailure()) return;
  const dialog_view full = wait_for_dialog([](const dialog_view& v) {
    const window_dump::node* list = v.list() ? v.list()->first("list") : nullptr;
    return list && list->number("count") > list->number("per_page");
  });
  ASSERT_TRUE(full.complete());
  const long long top = list_top(full);
  ASSERT_EQ(top, 0);
  ASSERT_TRUE(session_->click(window_, full.list()->rect_of("rect"), 5));
  const dialog_view scrolled = wait_for_dialog([&](const dialog_view& v) { return list_top(v) > top; });
  EXPECT_GT(list_top(scrolled), top);
  EXPECT_EQ(program_->wait_exit(0), -1);
}

// The window's place among the root's children, the bottom one first; -1 when it is not there.
long stacking_place(x_client& client, Window w) {
  const std::vector<Window> order = client.stacking_order();
  const auto at = std::find(order.begin(), order.end(), w);
  return at == order.end() ? -1 : at - order.begin();
}

// A bare X server keeps no _NET_ACTIVE_WINDOW (that takes a window manager), so the raise is read from
// the stacking order and the input focus.
TEST_F(ProgramOnX11, ASecondLaunchRaisesAndFocusesTheRunningWindow) {
  start(1);
  if (IsSkipped() || HasFatalFailure()) return;
  x_client& client = session_->client();
  const Window cover = client.open_covering_window(600, 800);
  ASSERT_GT(stacking_place(client, cover), stacking_place(client, window_));

  auto second = session_->launch();
  EXPECT_EQ(second->wait_exit(30000), 1) << session_->error_output();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (stacking_place(client, window_) < stacking_place(client, cover) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GT(stacking_place(client, window_), stacking_place(client, cover));
  Window focus = None;
  int revert = 0;
  XGetInputFocus(client.display(), &focus, &revert);
  EXPECT_EQ(focus, window_);
  EXPECT_EQ(program_->wait_exit(0), -1);
}

class ShownPixels : public ProgramOnX11, public ::testing::WithParamInterface<int> {};

// The X capture and the frame are taken back to back, between two readings of the dialog that show the
// same update pass; a pass that comes between them spoils the pair and it is taken again.
TEST_P(ShownPixels, TheWindowShowsTheScreensFrameExactly) {
  const int scale = GetParam();
  start(scale);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_NE(wait_for_pass_after(0).pass(), 0);
  const std::string shown_path = fresh_temp_path("shown.png"), frame_path = fresh_temp_path("frame.png");
  picture_difference last;
  int same_pass_pairs = 0;
  for (int attempt = 0; attempt < 20 && same_pass_pairs < 5; ++attempt) {
    const long long before = read_dialog().pass();
    ASSERT_TRUE(session_->capture(window_, shown_path));
    ASSERT_EQ(run_wintool({"screenshot", "Orvantis", frame_path}).status, 0);
    if (read_dialog().pass() != before) continue;
    ++same_pass_pairs;
    const rgb_picture shown = read_png(shown_path), frame = read_png(frame_path);
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.width, 240);
    EXPECT_EQ(frame.height, 320);
    last = compare_scaled(shown, frame, scale);
    if (!last.sizes_differ && last.pixels == 0) return;
  }
  ASSERT_GT(same_pass_pairs, 0) << "every pair was taken across an update pass";
  FAIL() << last.describe();
}

INSTANTIATE_TEST_SUITE_P(X11, ShownPixels, ::testing::Values(1, 2),
                         [](const auto& info) { return "Scale" + std::to_string(info.param); });

}  // namespace
