// A test with the real program shown on an X server of its own; the program and the server end with the
// test, whatever its outcome (the program first).
#pragma once

// gtest comes before the X headers, whose macros (None, Bool) would rename its names.
#include <gtest/gtest.h>

#include "dialog_reader.h"
#include "program_process.h"
#include "x11_session.h"

#include <memory>

class ProgramOnX11 : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test_environment::get(); }

  // Starts the server and the program at this scale and waits until the dialog is shown in its window.
  void start(int scale) {
    const std::string missing = x11_session::missing_tools();
    if (!missing.empty()) GTEST_SKIP() << missing;
    session_ = std::make_unique<x11_session>(scale);
    ASSERT_EQ(session_->why_not_running(), "");
    program_ = session_->launch();
    shown_ = wait_for_dialog([](const dialog_view& v) { return v.complete(); });
    ASSERT_TRUE(shown_.complete()) << session_->error_output();
    window_ = session_->wait_for_program_window();
    ASSERT_NE(window_, static_cast<Window>(None)) << session_->error_output();
  }

  std::unique_ptr<x11_session> session_;
  std::unique_ptr<program_process> program_;  // declared after the session: it ends before the server
  dialog_view shown_;                          // the dialog as first shown
  Window window_ = None;
};
