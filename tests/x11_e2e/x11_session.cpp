#include "x11_session.h"

#include "probe_process.h"

#include <process_temp_dir.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr const char* program_class = "orvantis";  // the executable's name

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

std::string window_id(Window w) { return std::to_string(w); }

}  // namespace

std::string fresh_temp_path(const std::string& tag) {
  static std::atomic<int> counter{0};
  return test_environment::get().root + "/" + tag + "-" + std::to_string(++counter);
}

std::string x11_session::missing_tools() {
  std::string missing;
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!on_path(tool)) missing += std::string(missing.empty() ? "" : ", ") + tool;
  return missing.empty() ? "" : missing + " not installed (scripts/setup.sh installs them)";
}

x11_session::x11_session(int scale)
    : scale_(scale),
      server_(std::make_unique<xvfb_server>("1280x1024x24")),
      error_path_(fresh_temp_path("program-stderr")) {
  if (server_->running()) client_ = std::make_unique<x_client>(server_->display());
}

std::string x11_session::why_not_running() const {
  if (!server_->running()) return server_->why();
  return client_ && client_->connected() ? "" : "cannot connect to Xvfb on " + server_->display();
}

std::unique_ptr<program_process> x11_session::launch(const std::vector<std::string>& args) {
  launch_options options;
  options.environment = {{"DISPLAY", server_->display()},
                         {"CEPLAT_DISPLAY", std::string("x11")},
                         {"CEPLAT_SCALE", std::to_string(scale_)},
                         {"CEPLAT_SCREEN", std::string("240x320")},
                         {"CEPLAT_SCREENSHOT", std::nullopt}};
  options.standard_error = error_path_;
  return std::make_unique<program_process>(args, options);
}

std::string x11_session::error_output() const {
  std::ifstream in(error_path_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Window x11_session::wait_for_program_window() { return client_->wait_for_window(program_class); }

bool x11_session::click(Window w, const window_dump::rect& where, int button) {
  const long x = (where.left + where.right) / 2 * scale_, y = (where.top + where.bottom) / 2 * scale_;
  return run_tool(server_->display(), {"xdotool", "mousemove", "--window", window_id(w), "--sync", std::to_string(x),
                                       std::to_string(y), "click", std::to_string(button)}) == 0;
}

bool x11_session::key(Window w, const std::string& name) {
  return run_tool(server_->display(), {"xdotool", "windowfocus", "--sync", window_id(w), "key", name}) == 0;
}

bool x11_session::capture(Window w, const std::string& png_path) {
  return run_tool(server_->display(), {"import", "-window", window_id(w), "png:" + png_path}) == 0;
}
