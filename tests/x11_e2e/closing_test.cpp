// The ways a desktop user ends the program in its X window, with the pointer, the keyboard or the
// window manager's close button, and the exit code and saved settings each leaves.
#include "program_x11_fixture.h"
#include "saved_settings.h"

#include <string>

namespace {

enum class user_action { tap_done, tap_cancel, tap_ok, close_window, key_f1, key_f2 };

struct close_case {
  const char* what;
  user_action action;
  int scale;
  int exit_code;
  bool saves;
};

void PrintTo(const close_case& c, std::ostream* os) { *os << c.what; }

class Closing : public ProgramOnX11, public ::testing::WithParamInterface<close_case> {
 protected:
  // Where the dump says a soft key of the menu bar lies.
  window_dump::rect soft_key(const std::string& caption) const {
    for (const auto& b : window_dump::buttons_of(*shown_.menu_bar()))
      if (b.text == caption) return b.where;
    ADD_FAILURE() << "no soft key " << caption;
    return {};
  }

  // Where the dump says the top bar's OK button lies.
  window_dump::rect ok_button() const {
    const window_dump::node* bar = window_dump::window_holding(shown_.tree(), "ok_button");
    if (!bar) ADD_FAILURE() << "the top bar shows no OK button";
    return bar ? bar->first("ok_button")->rect_of("rect") : window_dump::rect{};
  }

  bool act(user_action action) {
    switch (action) {
      case user_action::tap_done: return session_->click(window_, soft_key("Done"));
      case user_action::tap_cancel: return session_->click(window_, soft_key("Cancel"));
      case user_action::tap_ok: return session_->click(window_, ok_button());
      case user_action::close_window: session_->client().send_delete_window(window_); return true;
      case user_action::key_f1: return session_->key(window_, "F1");
      case user_action::key_f2: return session_->key(window_, "F2");
    }
    return false;
  }
};

TEST_P(Closing, EndsTheProgramWithItsExitCode) {
  const close_case& c = GetParam();
  forget_app_settings();
  ASSERT_FALSE(app_settings_saved());
  start(c.scale);
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_TRUE(act(c.action));
  EXPECT_EQ(program_->wait_exit(30000), c.exit_code) << session_->error_output();
  EXPECT_EQ(app_settings_saved(), c.saves);
}

INSTANTIATE_TEST_SUITE_P(
    X11, Closing,
    ::testing::Values(close_case{"TapDone", user_action::tap_done, 1, 1, true},
                      close_case{"TapDoneAtScale2", user_action::tap_done, 2, 1, true},
                      close_case{"TapCancel", user_action::tap_cancel, 1, 2, false},
                      close_case{"TapOkInTheTopBar", user_action::tap_ok, 1, 1, true},
                      close_case{"WindowManagerClose", user_action::close_window, 1, 2, false},
                      close_case{"KeyF1", user_action::key_f1, 1, 1, true},
                      close_case{"KeyF2", user_action::key_f2, 1, 2, false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
