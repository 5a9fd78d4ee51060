// What the user sees of the dialog before any sample and what its keys do, read and pressed from outside:
// the columns, the soft keys of the menu bar (tapped, or by the device's soft-key keys) and the
// input-panel button, which moves the dialog while its controls stay where they are.
#include "dialog_reader.h"
#include "program_process.h"
#include "saved_settings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

class DialogControls : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_environment::get(); }
};

constexpr int input_panel_height = 80;

dialog_view wait_until_shown() {
  return wait_for_dialog([](const dialog_view& v) { return v.complete(); });
}

std::vector<std::string> texts_of(const std::vector<window_dump::list_column>& columns) {
  std::vector<std::string> texts;
  for (const auto& c : columns) texts.push_back(c.text);
  return texts;
}

TEST_F(DialogControls, ShowsItsColumnsAndSoftKeysBeforeTheFirstSample) {
  program_process program;
  const dialog_view view = wait_until_shown();
  ASSERT_TRUE(view.complete()) << view.tree().error;
  EXPECT_EQ(texts_of(window_dump::columns_of(*view.list())), (std::vector<std::string>{"Process", "User", "Kernel"}));
  if (view.pass() == 0) {  // read before the first pass, as it nearly always is: nothing counted yet
    EXPECT_TRUE(view.rows().empty());
    EXPECT_EQ(view.process_count(), "0");
    EXPECT_EQ(view.total(), "0%");
  }
  EXPECT_EQ(view.dialog()->number("visible"), 1);
  EXPECT_EQ(view.menu_bar()->number("visible"), 1);
  const auto buttons = window_dump::buttons_of(*view.menu_bar());
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].text, "Done");
  EXPECT_EQ(buttons[1].text, "Cancel");
  EXPECT_TRUE(buttons[0].enabled && buttons[1].enabled);
  EXPECT_NE(view.menu_bar()->first("sip_button"), nullptr);
  EXPECT_EQ(program.wait_exit(0), -1);
}

struct close_case {
  const char* what;
  std::vector<std::string> tool_args;
  int exit_code;
  bool saves;
};

void PrintTo(const close_case& c, std::ostream* os) { *os << c.what; }

class SoftKeys : public DialogControls, public ::testing::WithParamInterface<close_case> {};

TEST_P(SoftKeys, EndTheProgramWithTheirExitCode) {
  const close_case& c = GetParam();
  forget_app_settings();
  ASSERT_FALSE(app_settings_saved());
  program_process program;
  ASSERT_TRUE(wait_until_shown().complete());
  EXPECT_EQ(run_wintool(c.tool_args).status, 0);
  EXPECT_EQ(program.wait_exit(20000), c.exit_code);
  EXPECT_EQ(app_settings_saved(), c.saves);
}

INSTANTIATE_TEST_SUITE_P(E2E, SoftKeys,
                         ::testing::Values(close_case{"TapDone", {"press-softkey", "Orvantis", "1"}, 1, true},
                                           close_case{"TapCancel", {"press-softkey", "Orvantis", "2"}, 2, false},
                                           close_case{"KeyF1", {"key", "Orvantis", "F1"}, 1, true},
                                           close_case{"KeyF2", {"key", "Orvantis", "F2"}, 2, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// The screen rectangles of the dialog's child windows, which the input panel must not move.
std::vector<window_dump::rect> child_rects(const dialog_view& v) {
  std::vector<window_dump::rect> rects;
  for (const window_dump::node* w : v.dialog()->all("window")) rects.push_back(w->rect_of("rect"));
  return rects;
}

TEST_F(DialogControls, TheInputPanelButtonRaisesTheDialogsBottomAndLowersItAgain) {
  program_process program;
  const dialog_view before = wait_until_shown();
  ASSERT_TRUE(before.complete());
  const window_dump::rect full = before.dialog()->rect_of("rect");
  const std::vector<window_dump::rect> controls = child_rects(before);
  EXPECT_EQ(controls.size(), 5u);

  window_dump::rect raised = full;
  raised.bottom -= input_panel_height;
  struct step {
    const char* what;
    window_dump::rect expected;
    long long panel;
  } steps[] = {{"shown", raised, 1}, {"hidden", full, 0}};
  for (const step& s : steps) {
    SCOPED_TRACE(s.what);
    ASSERT_EQ(run_wintool({"press-sip", "Orvantis"}).status, 0);
    const dialog_view v = wait_for_dialog([&](const dialog_view& d) {
      return d.complete() && d.dialog()->rect_of("rect") == s.expected;
    });
    ASSERT_TRUE(v.complete());
    EXPECT_TRUE(v.dialog()->rect_of("rect") == s.expected)
        << "dialog at " << v.dialog()->text("rect") << ", expected bottom " << s.expected.bottom;
    EXPECT_TRUE(child_rects(v) == controls);
    EXPECT_EQ(v.menu_bar()->first("sip_button")->number("panel"), s.panel);
  }
  EXPECT_EQ(program.wait_exit(0), -1);
}

}  // namespace
