// The running program's dialog as ce_wintool shows it from outside: its window tree, read again and again
// until what a test waits for appears.
#pragma once

#include <window_dump.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct tool_result {
  int status = -1;
  std::string output;
};

// Runs ce_wintool with these arguments and returns its exit code and standard output.
tool_result run_wintool(const std::vector<std::string>& args);

// One reading of the dialog: the tree and the windows in it that the tests look at (null when absent).
class dialog_view {
 public:
  dialog_view() = default;
  explicit dialog_view(window_dump::tree tree);
  dialog_view(dialog_view&&) = default;  // the nodes stay where they are
  dialog_view& operator=(dialog_view&&) = default;
  dialog_view(const dialog_view&) = delete;
  dialog_view& operator=(const dialog_view&) = delete;

  const window_dump::tree& tree() const { return tree_; }
  const window_dump::node* dialog() const { return dialog_; }
  const window_dump::node* list() const { return list_; }
  const window_dump::node* menu_bar() const { return menu_bar_; }
  std::string process_count() const;
  std::string total() const;
  const std::vector<window_dump::list_row>& rows() const { return rows_; }
  // The row whose first column shows this name, or null.
  const window_dump::list_row* row(const std::string& name) const;
  // The mark that every row carries after an update pass: the number of passes so far (0 before any).
  long long pass() const { return rows_.empty() ? 0 : rows_.front().data; }
  bool complete() const { return dialog_ && list_ && menu_bar_; }

  std::chrono::steady_clock::time_point when = std::chrono::steady_clock::now();

 private:
  window_dump::tree tree_;
  const window_dump::node* dialog_ = nullptr;
  const window_dump::node* list_ = nullptr;
  const window_dump::node* menu_bar_ = nullptr;
  const window_dump::node* count_ = nullptr;
  const window_dump::node* total_ = nullptr;
  std::vector<window_dump::list_row> rows_;
};

// The dialog as it is now (an empty view when the tool cannot read it).
dialog_view read_dialog();
// Reads the dialog until `done` holds or the timeout passes; returns the last reading.
dialog_view wait_for_dialog(const std::function<bool(const dialog_view&)>& done, int timeout_ms = 30000);
// Reads the dialog until an update pass later than `after` has shown (a few intervals at most).
dialog_view wait_for_pass_after(long long after);
