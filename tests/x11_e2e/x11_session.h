// The real program on an X server of the test's own (Xvfb), driven as a desktop user drives it: with
// the pointer and the keyboard through xdotool, looked at through ImageMagick's import.
#pragma once

#include "program_process.h"
#include "x_client.h"
#include "xvfb_server.h"

#include <window_dump.h>

#include <memory>
#include <string>
#include <vector>

class x11_session {
 public:
  // What is missing for these tests to run (Xvfb, xdotool, import), as a reason to skip; "" when nothing is.
  static std::string missing_tools();

  // Starts the server; the program's window will show the device screen at this scale.
  explicit x11_session(int scale);
  x11_session(const x11_session&) = delete;
  x11_session& operator=(const x11_session&) = delete;

  // Empty when the server runs and this session's connection to it is open; else what went wrong.
  std::string why_not_running() const;
  int scale() const { return scale_; }
  x_client& client() { return *client_; }

  // The program on this server, its standard error in a file of the test's (see error_output).
  std::unique_ptr<program_process> launch(const std::vector<std::string>& args = {});
  std::string error_output() const;
  // The program's mapped X window (the topmost one when there are several), waited for.
  Window wait_for_program_window();

  // Moves the pointer over the middle of a device rectangle (screen pixels, as the dump gives them) and
  // presses and releases a button there: 1 the left, 5 the wheel turned towards the user.
  bool click(Window w, const window_dump::rect& where, int button = 1);
  // Gives the window the keyboard focus and types the key (an X key name, "F1").
  bool key(Window w, const std::string& name);
  // The window's pixels as the X server shows them, into a PNG file.
  bool capture(Window w, const std::string& png_path);

 private:
  int scale_;
  std::unique_ptr<xvfb_server> server_;
  std::unique_ptr<x_client> client_;
  std::string error_path_;
};

// A file name in the test's temporary directory that no other call returns.
std::string fresh_temp_path(const std::string& tag);
