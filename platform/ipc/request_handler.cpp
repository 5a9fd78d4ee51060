#include "request_handler.h"

#include "remote_message_policy.h"

#include <ce_internal/event_log.h>
#include <ce_internal/frame_buffer.h>
#include <ce_internal/hwnd_encoding.h>
#include <ce_internal/remote_describe.h>
#include <ce_internal/utf.h>
#include <ce_internal/window_description.h>
#include <ce_internal/window_manager.h>

namespace ce::ipc {
namespace {

reply answer(LRESULT value) { return reply{reply_status::done, static_cast<int64_t>(value), {}}; }
reply no_window() { return reply{reply_status::no_window, 0, {}}; }
reply refused() { return reply{reply_status::refused, 0, {}}; }

bool is_our_window(HWND hwnd) {
  return hwnd && ce::internal::hwnd_pid(hwnd) == GetCurrentProcessId() && ce::internal::is_local_window(hwnd);
}

// The data as text up to its first zero unit, for the event log.
std::string copy_data_text(const std::vector<BYTE>& data) {
  std::u16string text;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  return ce::internal::utf16_to_utf8(text);
}

reply send_copy_data(HWND hwnd, const request& r) {
  // Zero bytes after the data keep a reader of a text inside the copy: one more after an odd size, so that
  // a whole zero WCHAR follows the last character that the data began.
  std::vector<BYTE> data(r.copy_data.size() + 2 + r.copy_data.size() % 2, 0);
  std::copy(r.copy_data.begin(), r.copy_data.end(), data.begin());
  COPYDATASTRUCT cds{r.copy_data_dw, static_cast<DWORD>(r.copy_data.size()), r.copy_data_pointer ? data.data() : nullptr};
  const LPARAM lParam = r.has_copy_data ? reinterpret_cast<LPARAM>(&cds) : 0;
  if (ce::internal::event_log_enabled())
    ce::internal::log_event("copydata bytes=%zu text=%s", r.copy_data.size(), copy_data_text(data).c_str());
  return answer(SendMessageW(hwnd, WM_COPYDATA, r.wParam, lParam));
}

reply deliver(HWND hwnd, const request& r) {
  const bool posted = r.kind == request_kind::post_message;
  LPARAM lParam = r.lParam;
  if (!ce::ipc::accept_remote_message(r.msg, posted, &lParam)) return refused();
  if (posted) return answer(PostMessageW(hwnd, r.msg, r.wParam, lParam));
  if (r.msg == WM_COPYDATA) return send_copy_data(hwnd, r);
  return answer(SendMessageW(hwnd, r.msg, r.wParam, lParam));
}

// Read-only: the tree is only looked at, and the text is cut to what one answer carries.
reply describe() {
  reply r = answer(0);
  r.text = ce::internal::cut_description(ce::internal::describe_windows(), max_reply_text_bytes);
  return r;
}

// Read-only as well. A picture cut short would be no picture: one that does not fit is refused whole.
reply screenshot() {
  const std::vector<unsigned char> png = ce::display::frame_png();
  if (png.empty() || png.size() > max_reply_text_bytes) return refused();
  reply r = answer(0);
  r.text.assign(png.begin(), png.end());
  return r;
}

}  // namespace

reply handle_request(const request& r) {
  if (r.kind == request_kind::describe) return describe();
  if (r.kind == request_kind::screenshot) return screenshot();
  if (r.kind == request_kind::find_window) {
    return answer(reinterpret_cast<LRESULT>(ce::internal::find_local_top_level_window(r.title.c_str())));
  }
  const HWND hwnd = ce::internal::strip_low_bit(r.hwnd);
  if (!is_our_window(hwnd)) return no_window();
  switch (r.kind) {
    case request_kind::is_window:
      return answer(TRUE);
    case request_kind::set_foreground:
      return answer(SetForegroundWindow(hwnd));
    default:
      return deliver(hwnd, r);
  }
}

}  // namespace ce::ipc
