// An Xvfb server of the test's own on a free display number, ended with the object.
#pragma once

#include <sys/types.h>

#include <string>

class xvfb_server {
 public:
  // Whether an Xvfb program can be found on PATH.
  static bool installed();

  // Starts Xvfb with one screen of the given size ("1280x1024x24") and waits until it accepts
  // connections; on failure running() is false and why() says what went wrong.
  explicit xvfb_server(const std::string& screen = "1280x1024x24");
  ~xvfb_server();
  xvfb_server(const xvfb_server&) = delete;
  xvfb_server& operator=(const xvfb_server&) = delete;

  bool running() const { return pid_ > 0 && !display_.empty(); }
  const std::string& why() const { return why_; }
  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }
  // Kills the server at once (SIGKILL), as when it crashes, and reaps it.
  void kill_now();

 private:
  bool read_display_number(int fd, int timeout_ms);
  bool accepts_connections(int timeout_ms) const;

  pid_t pid_ = -1;
  std::string display_;
  std::string why_;
};
