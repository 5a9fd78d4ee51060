// The requests that processes send to each other's window sockets, and their answers.
// Every field that arrives from another process is checked by decode_request before use.
#pragma once

#include <ce_internal/remote_describe.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ce::ipc {

enum class request_kind : uint32_t {
  find_window = 1,
  is_window = 2,
  post_message = 3,
  send_message = 4,
  set_foreground = 5,
  describe = 6,    // the process's window tree as text; carries nothing but its kind
  screenshot = 7,  // the whole screen's frame as PNG bytes; carries nothing but its kind
};

// Limits on what another process may hand over.
constexpr size_t max_title_units = 1024;
constexpr size_t max_copy_data_bytes = 64 * 1024;

struct request {
  request_kind kind = request_kind::is_window;
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // WM_COPYDATA: whether the sender gave a COPYDATASTRUCT at all, and whether its lpData was set.
  bool has_copy_data = false;
  bool copy_data_pointer = false;
  ULONG_PTR copy_data_dw = 0;
  std::vector<BYTE> copy_data;
  std::u16string title;  // find_window
};

enum class reply_status : uint32_t { done = 0, no_window = 1, refused = 2 };

struct reply {
  reply_status status = reply_status::done;
  int64_t value = 0;  // the found window, the message's result, or a BOOL
  std::string text;   // describe: the window tree; screenshot: the PNG bytes; at most max_reply_text_bytes
};

// The most text that a reply carries after its fixed part.
constexpr size_t max_reply_text_bytes = ce::internal::max_remote_description_bytes;
// The largest datagram a reply can take.
size_t max_reply_bytes();

// The largest datagram a request can take.
size_t max_request_bytes();

std::vector<BYTE> encode_request(const request& r);
// False for anything malformed: wrong size or magic, unknown kind, payload that does not fit the kind.
bool decode_request(const BYTE* data, size_t size, request& out);

// A text longer than max_reply_text_bytes is not sent whole: the encoder keeps only its first part.
std::vector<BYTE> encode_reply(const reply& r);
// False for a wrong size or magic, an unknown status or a text longer than the limit.
bool decode_reply(const BYTE* data, size_t size, reply& out);

}  // namespace ce::ipc
