// The window tree as text (the format is in ce_internal/window_description.h).
#include "window_state.h"

#include <ce_internal/remote_describe.h>
#include <ce_internal/utf.h>
#include <ce_internal/window_description.h>

#include <cinttypes>
#include <cstdio>

namespace ce::internal {

std::string quoted(std::u16string_view text) {
  const std::string utf8 = utf16_to_utf8(text);
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string indentation(LPARAM depth) { return std::string(static_cast<size_t>(depth < 0 ? 0 : depth) * 2, ' '); }

std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

std::string truncation_line(size_t limit) { return "truncated limit=" + std::to_string(limit) + "\n"; }

std::string cut_description(std::string text, size_t limit) {
  if (text.size() <= limit) return text;
  const std::string last = truncation_line(limit);
  // Whole lines only, so that what is kept still parses; the marker line itself fits in the limit.
  const size_t room = limit > last.size() ? limit - last.size() : 0;
  const size_t end = text.rfind('\n', room ? room - 1 : 0);
  text.resize(end == std::string::npos || room == 0 ? 0 : end + 1);
  return text + last;
}

}  // namespace ce::internal

namespace ce::window {
namespace {

std::string hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%" PRIX64, value);
  return text;
}

std::string handle_text(HWND hwnd) { return hex(reinterpret_cast<uintptr_t>(hwnd)); }

std::string style_text(DWORD style) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08" PRIX32, static_cast<uint32_t>(style));
  return text;
}

// What a line shows of one window, copied under the lock so that no procedure runs meanwhile.
struct window_facts {
  std::u16string class_name;
  LONG_PTR id = 0;
  std::u16string text;
  DWORD style = 0;
  HWND owner = nullptr;
  DWORD thread_id = 0;
};

bool facts_of(HWND hwnd, window_facts* out) {
  return with_window(hwnd, [&](window& w) {
    out->class_name = w.cls ? w.cls->name : std::u16string();
    out->id = w.id;
    out->text = w.text;
    out->style = w.style;
    out->owner = w.is_child() ? nullptr : w.parent;
    out->thread_id = w.thread_id;
  });
}

// Walks the tree depth first and stops adding once the limit is reached.
class describer {
 public:
  explicit describer(size_t limit) : limit_(limit) {}

  void describe(HWND hwnd, long depth) {
    window_facts facts;
    if (full_ || !facts_of(hwnd, &facts)) return;
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    std::string lines = std::string(2 * depth, ' ') + "window hwnd=" + handle_text(hwnd) +
                        " class=" + ce::internal::quoted(facts.class_name) + " id=" + std::to_string(facts.id) +
                        " text=" + ce::internal::quoted(facts.text) + " rect=" + ce::internal::rect_text(rect) +
                        " style=" + style_text(facts.style) + " visible=" + (really_visible(hwnd) ? "1" : "0") +
                        " owner=" + handle_text(facts.owner) + "\n";
    // Only the calling thread's own windows are asked for their state: a window of another thread would
    // have to answer a cross-thread send, and a busy or blocked thread would hold the caller up.
    if (facts.thread_id == GetCurrentThreadId())
      call_procedure(hwnd, CEM_DESCRIBE_STATE, reinterpret_cast<WPARAM>(&lines), depth + 1);
    if (!add(lines)) return;
    for (HWND child : children_of(hwnd)) describe(child, depth + 1);
  }

  std::string text() && { return full_ ? ce::internal::cut_description(std::move(out_), limit_) : std::move(out_); }

 private:
  bool add(const std::string& lines) {
    out_ += lines;
    // One byte over the limit is enough for cut_description to know that something was left out.
    if (out_.size() > limit_) full_ = true;
    return !full_;
  }

  const size_t limit_;
  std::string out_;
  bool full_ = false;
};

}  // namespace
}  // namespace ce::window

namespace ce::internal {

std::string describe_windows() {
  ce::window::describer d(max_description_bytes);
  for (HWND top : ce::window::top_level_windows()) d.describe(top, 0);
  return std::move(d).text();
}

}  // namespace ce::internal
