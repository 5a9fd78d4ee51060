#include "list_view_control.h"

#include <ce_internal/window_description.h>

#include <cstdio>

namespace ce::controls {
namespace {

std::string list_line(HWND hwnd, const list_view& list) {
  RECT client{};
  GetClientRect(hwnd, &client);
  char ex_style[16];
  std::snprintf(ex_style, sizeof ex_style, "0x%08X", static_cast<unsigned>(list.ex_style));
  const list_view_model& m = list.model;
  const bool vscroll = (GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
  return "list count=" + std::to_string(m.row_count()) + " top=" + std::to_string(m.top()) +
         " per_page=" + std::to_string(m.count_per_page()) + " selected=" + std::to_string(m.selected()) +
         " ex_style=" + ex_style + " client=" + ce::internal::rect_text(client) + " vscroll=" + (vscroll ? "1" : "0") +
         " header_height=" + std::to_string(m.header_height()) + " row_height=" + std::to_string(m.row_height());
}

std::string column_line(const list_view_model& m, int index) {
  return "column index=" + std::to_string(index) + " text=" + ce::internal::quoted(m.column(index).text) +
         " width=" + std::to_string(m.laid_out_width(index));
}

std::string row_line(const list_view_model& m, int index) {
  std::string line = "row index=" + std::to_string(index) +
                     " data=" + std::to_string(static_cast<long long>(m.row(index).data)) + " texts=";
  for (int c = 0; c < m.column_count(); ++c) {
    if (c) line += ',';
    line += ce::internal::quoted(m.text(index, m.column(c).subitem));
  }
  return line;
}

}  // namespace

void describe_list(HWND hwnd, const list_view& list, std::string* out, int depth) {
  const std::string indent = ce::internal::indentation(depth);
  const auto add = [&](const std::string& line) { *out += indent + line + '\n'; };
  add(list_line(hwnd, list));
  for (int c = 0; c < list.model.column_count(); ++c) add(column_line(list.model, c));
  for (int r = 0; r < list.model.row_count(); ++r) add(row_line(list.model, r));
}

}  // namespace ce::controls
