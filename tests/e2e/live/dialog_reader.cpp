#include "dialog_reader.h"

#include "spawned_program.h"

#include <signal.h>
#include <sys/wait.h>

#include <thread>

namespace {

constexpr long long id_list = 1000;
constexpr long long id_process_count = 1001;
constexpr long long id_total = 1002;
const char* const title = "Orvantis";

// Between readings, so that the reader does not itself take the processor from what it measures.
constexpr auto reading_pause = std::chrono::milliseconds(20);
// A few sampling intervals of three seconds, with room for a loaded machine.
constexpr int pass_timeout_ms = 30000;

}  // namespace

tool_result run_wintool(const std::vector<std::string>& args) {
  const spawned_program tool = spawn_program(CE_WINTOOL, args);
  tool_result result;
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  // Read while it runs: a long dump would fill the pipe and the tool would never end.
  bool open = true;
  while ((open = read_available(tool.output, result.output)) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (open) kill(tool.pid, SIGKILL);  // stuck: its reading counts as failed
  close(tool.output);
  waitpid(tool.pid, &status, 0);
  result.status = exit_code(status);
  return result;
}

dialog_view::dialog_view(window_dump::tree tree) : tree_(std::move(tree)) {
  if (!tree_.ok()) return;
  dialog_ = window_dump::find_window(tree_, [](const window_dump::node& w) {
    return w.text("class") == "#32770" && w.text("text") == title;
  });
  list_ = window_dump::find_window(tree_, window_dump::with_id(id_list));
  count_ = window_dump::find_window(tree_, window_dump::with_id(id_process_count));
  total_ = window_dump::find_window(tree_, window_dump::with_id(id_total));
  if (dialog_) menu_bar_ = window_dump::find_window(tree_, window_dump::owned_by(dialog_->number("hwnd")));
  if (list_) rows_ = window_dump::rows_of(*list_);
}

std::string dialog_view::process_count() const { return count_ ? count_->text("text") : std::string(); }
std::string dialog_view::total() const { return total_ ? total_->text("text") : std::string(); }

const window_dump::list_row* dialog_view::row(const std::string& name) const {
  for (const auto& r : rows_)
    if (!r.texts.empty() && r.texts.front() == name) return &r;
  return nullptr;
}

dialog_view read_dialog() {
  const tool_result r = run_wintool({"dump", title});
  return r.status == 0 ? dialog_view(window_dump::parse(r.output)) : dialog_view();
}

dialog_view wait_for_dialog(const std::function<bool(const dialog_view&)>& done, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    dialog_view view = read_dialog();
    if (done(view) || std::chrono::steady_clock::now() >= deadline) return view;
    std::this_thread::sleep_for(reading_pause);
  }
}

dialog_view wait_for_pass_after(long long after) {
  return wait_for_dialog([after](const dialog_view& v) { return v.complete() && v.pass() != after && v.pass() != 0; },
                         pass_timeout_ms);
}
