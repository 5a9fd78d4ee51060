// describe_windows on a tree of this process's own windows: every window with its fields, in z-order,
// the state lines that windows add, and the cap on the text.
#include <test_window_class.h>
#include <window_dump.h>

#include <ce_internal/remote_describe.h>
#include <ce_internal/window_description.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

std::atomic<int> state_requests{0};

// Adds one line of its own, at the depth it is given.
LRESULT CALLBACK stateful_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != CEM_DESCRIBE_STATE) return DefWindowProcW(hwnd, msg, wParam, lParam);
  ++state_requests;
  *reinterpret_cast<std::string*>(wParam) += std::string(2 * lParam, ' ') + "state depth=" + std::to_string(lParam) + "\n";
  return 0;
}

const char16_t* stateful_class() {
  static const LPCWSTR name = test_window_class(u"DescribeStateful", stateful_procedure);
  EXPECT_NE(name, nullptr);
  return u"DescribeStateful";
}

HWND make(DWORD style, const char16_t* text, int x, int y, int w, int h, HWND parent, int id = 0) {
  return CreateWindowExW(0, stateful_class(), text, style, x, y, w, h, parent,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
}

long long value_of(HWND hwnd) { return static_cast<long long>(reinterpret_cast<uintptr_t>(hwnd)); }

const window_dump::node* by_handle(const window_dump::tree& t, HWND hwnd) {
  return window_dump::find_window(t, [&](const window_dump::node& w) { return w.number("hwnd") == value_of(hwnd); });
}

class DescribeWindows : public ::testing::Test {
 protected:
  void TearDown() override {
    for (HWND h : made_) DestroyWindow(h);
  }
  HWND keep(HWND h) {
    EXPECT_NE(h, nullptr);
    made_.push_back(h);
    return h;
  }
  std::vector<HWND> made_;
};

TEST_F(DescribeWindows, ShowsEveryWindowWithItsFieldsInZOrder) {
  const HWND top = keep(make(WS_POPUP | WS_VISIBLE, u"top \"one\"", 10, 20, 100, 200, nullptr));
  const HWND shown = make(WS_CHILD | WS_VISIBLE, u"shown", 5, 6, 30, 40, top, 7);
  const HWND hidden = make(WS_CHILD, u"hidden", 0, 50, 60, 60, top, 8);
  const HWND inside_hidden = make(WS_CHILD | WS_VISIBLE, u"inner", 1, 2, 10, 10, hidden, 9);
  const HWND owned = keep(make(WS_POPUP | WS_VISIBLE, u"owned", 0, 294, 240, 26, top));
  state_requests = 0;

  const std::string text = ce::internal::describe_windows();
  const window_dump::tree t = window_dump::parse(text);
  ASSERT_TRUE(t.ok()) << t.error << "\n" << text;
  EXPECT_FALSE(t.truncated);

  const window_dump::node* top_node = by_handle(t, top);
  ASSERT_NE(top_node, nullptr) << text;
  EXPECT_EQ(top_node->text("class"), "DescribeStateful");
  EXPECT_EQ(top_node->text("text"), "top \"one\"");
  EXPECT_TRUE((top_node->rect_of("rect") == window_dump::rect{10, 20, 110, 220}));
  EXPECT_EQ(top_node->number("style"), static_cast<long long>(WS_POPUP | WS_VISIBLE));
  EXPECT_EQ(top_node->number("visible"), 1);
  EXPECT_EQ(top_node->number("owner"), 0);

  // Children in z-order after the window's own state line, each with its own state one level deeper.
  ASSERT_EQ(top_node->children.size(), 3u);
  EXPECT_EQ(top_node->children[0].kind, "state");
  EXPECT_EQ(top_node->children[0].number("depth"), 1);
  EXPECT_EQ(top_node->children[1].number("hwnd"), value_of(shown));
  EXPECT_EQ(top_node->children[2].number("hwnd"), value_of(hidden));
  const window_dump::node& shown_node = top_node->children[1];
  EXPECT_EQ(shown_node.number("id"), 7);
  EXPECT_TRUE((shown_node.rect_of("rect") == window_dump::rect{15, 26, 45, 66}));  // screen pixels
  EXPECT_EQ(shown_node.first("state")->number("depth"), 2);

  // Really visible: a visible window inside a hidden one is not.
  EXPECT_EQ(by_handle(t, hidden)->number("visible"), 0);
  EXPECT_EQ(by_handle(t, inside_hidden)->number("visible"), 0);
  EXPECT_EQ(by_handle(t, inside_hidden)->number("id"), 9);

  // The owned window is a top-level window of its own, above its owner, which it names.
  const window_dump::node* owned_node = by_handle(t, owned);
  ASSERT_NE(owned_node, nullptr);
  EXPECT_EQ(owned_node->number("owner"), value_of(top));
  size_t owned_at = t.top_levels.size(), top_at = t.top_levels.size();
  for (size_t i = 0; i < t.top_levels.size(); ++i) {
    if (t.top_levels[i].number("hwnd") == value_of(owned)) owned_at = i;
    if (t.top_levels[i].number("hwnd") == value_of(top)) top_at = i;
  }
  EXPECT_LT(owned_at, top_at);
  EXPECT_EQ(state_requests, 5);
}

// A window of another thread is described from its record, without a call into its procedure: that
// thread may be busy or blocked, and the describer must not wait for it.
TEST_F(DescribeWindows, LeavesOtherThreadsWindowsProceduresAlone) {
  // This thread's window first: the process's first window picks the thread that answers other
  // processes, and that must stay this one for the tests that follow.
  keep(make(WS_POPUP, u"mine", 0, 0, 10, 10, nullptr));
  std::promise<HWND> made;
  std::promise<void> done;
  std::thread other([&] {
    made.set_value(make(WS_POPUP | WS_VISIBLE, u"other thread", 0, 0, 10, 10, nullptr));
    done.get_future().wait();  // neither pumps messages nor ends while the test looks
  });
  const HWND theirs = made.get_future().get();
  state_requests = 0;
  const window_dump::tree t = window_dump::parse(ce::internal::describe_windows());
  done.set_value();
  other.join();
  ASSERT_TRUE(t.ok()) << t.error;
  const window_dump::node* node = by_handle(t, theirs);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->text("text"), "other thread");
  EXPECT_EQ(node->first("state"), nullptr);
  EXPECT_EQ(state_requests, 1);  // this thread's own window only
}

TEST_F(DescribeWindows, CutsAVeryLongTreeAtItsLimit) {
  const std::u16string long_text(400 * 1024, u'a');
  for (int i = 0; i < 3; ++i) keep(make(WS_POPUP, long_text.c_str(), 0, 0, 10, 10, nullptr));
  const std::string text = ce::internal::describe_windows();
  EXPECT_LE(text.size(), ce::internal::max_description_bytes);
  const window_dump::tree t = window_dump::parse(text);
  ASSERT_TRUE(t.ok()) << t.error;
  EXPECT_TRUE(t.truncated);
  EXPECT_EQ(t.top_levels.size(), 3u);  // two whole windows and the marker
  EXPECT_EQ(t.top_levels[0].text("text").size(), long_text.size());
}

}  // namespace
