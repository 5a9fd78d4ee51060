#include "wire_format.h"

#include <algorithm>
#include <cstring>

namespace ce::ipc {
namespace {

constexpr uint32_t request_magic = 0x31574543;  // "CEW1"
constexpr uint32_t reply_magic = 0x31524543;    // "CER1"

constexpr uint32_t flag_copy_data = 1;
// Kept apart from the byte count, because a sender may pass a non-null lpData with zero bytes.
constexpr uint32_t flag_copy_data_pointer = 2;
constexpr uint32_t known_flags = flag_copy_data | flag_copy_data_pointer;

// Fixed layout without padding; both ends live on the same machine, so host byte order is used.
struct request_header {
  uint32_t magic;
  uint32_t kind;
  uint64_t hwnd;
  uint32_t msg;
  uint32_t flags;
  uint64_t wparam;
  int64_t lparam;
  uint64_t copy_data_dw;
  uint32_t payload_bytes;
  uint32_t reserved;
};
// Pairs of 32-bit fields keep the 64-bit ones on multiples of eight: hwnd at 8, wparam at 24. A
// new field must keep that order.
static_assert(sizeof(request_header) == 56, "request header has no padding");

struct reply_record {
  uint32_t magic;
  uint32_t status;
  int64_t value;
};
static_assert(sizeof(reply_record) == 16, "reply has no padding");

bool known_kind(uint32_t kind) {
  return kind >= static_cast<uint32_t>(request_kind::find_window) &&
         kind <= static_cast<uint32_t>(request_kind::screenshot);
}

bool payload_fits_kind(const request_header& h) {
  const auto kind = static_cast<request_kind>(h.kind);
  const bool copy_data = (h.flags & flag_copy_data) != 0;
  if (kind == request_kind::describe || kind == request_kind::screenshot) {
    return h.flags == 0 && h.payload_bytes == 0 && h.hwnd == 0 && h.msg == 0 && h.wparam == 0 && h.lparam == 0 &&
           h.copy_data_dw == 0;
  }
  if (kind == request_kind::find_window) {
    return h.flags == 0 && h.payload_bytes % 2 == 0 && h.payload_bytes / 2 <= max_title_units;
  }
  if (copy_data) {
    return kind == request_kind::send_message && h.msg == WM_COPYDATA && h.payload_bytes <= max_copy_data_bytes &&
           (h.payload_bytes == 0 || (h.flags & flag_copy_data_pointer) != 0);
  }
  return h.flags == 0 && h.payload_bytes == 0;
}

}  // namespace

// Copied data sets the maximum, 56 + 65536 = 65592 bytes, as a title takes at most 2048.
size_t max_request_bytes() { return sizeof(request_header) + max_copy_data_bytes; }

size_t max_reply_bytes() { return sizeof(reply_record) + max_reply_text_bytes; }

std::vector<BYTE> encode_request(const request& r) {
  // Zeroing also sets reserved, which decode_request requires to be 0.
  request_header h{};
  h.magic = request_magic;
  h.kind = static_cast<uint32_t>(r.kind);
  h.hwnd = reinterpret_cast<uintptr_t>(r.hwnd);
  h.msg = r.msg;
  h.flags = (r.has_copy_data ? flag_copy_data : 0) | (r.has_copy_data && r.copy_data_pointer ? flag_copy_data_pointer : 0);
  h.wparam = r.wParam;
  h.lparam = r.lParam;
  h.copy_data_dw = r.copy_data_dw;
  const BYTE* payload = r.kind == request_kind::find_window ? reinterpret_cast<const BYTE*>(r.title.data())
                                                            : r.copy_data.data();
  const size_t payload_bytes = r.kind == request_kind::find_window ? r.title.size() * 2 : r.copy_data.size();
  // The narrowing loses nothing as long as the caller has applied the limits, as
  // remote_find_window and take_copy_data do. A title of 3 units gives 6 bytes and a datagram of
  // 62.
  h.payload_bytes = static_cast<uint32_t>(payload_bytes);
  std::vector<BYTE> out(sizeof h + payload_bytes);
  std::memcpy(out.data(), &h, sizeof h);
  if (payload_bytes) std::memcpy(out.data() + sizeof h, payload, payload_bytes);
  return out;
}

bool decode_request(const BYTE* data, size_t size, request& out) {
  request_header h;
  if (!data || size < sizeof h || size > max_request_bytes()) return false;
  // Copied out because data need not be aligned for the header.
  std::memcpy(&h, data, sizeof h);
  if (h.magic != request_magic || h.reserved != 0 || !known_kind(h.kind) || (h.flags & ~known_flags) != 0) return false;
  // The size test above keeps this subtraction from wrapping. The payload must fill the datagram
  // exactly: 62 bytes received allow only payload_bytes 6.
  if (h.payload_bytes != size - sizeof h || !payload_fits_kind(h)) return false;
  out = request{};
  out.kind = static_cast<request_kind>(h.kind);
  out.hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(h.hwnd));
  out.msg = h.msg;
  out.wParam = static_cast<WPARAM>(h.wparam);
  out.lParam = static_cast<LPARAM>(h.lparam);
  out.has_copy_data = (h.flags & flag_copy_data) != 0;
  out.copy_data_pointer = (h.flags & flag_copy_data_pointer) != 0;
  out.copy_data_dw = static_cast<ULONG_PTR>(h.copy_data_dw);
  const BYTE* payload = data + sizeof h;
  if (out.kind == request_kind::find_window) {
    out.title.resize(h.payload_bytes / 2);
    if (h.payload_bytes) std::memcpy(&out.title[0], payload, h.payload_bytes);
    // A zero inside would make a longer title match a window named by its first part.
    if (out.title.find(u'\0') != std::u16string::npos) return false;
  } else {
    out.copy_data.assign(payload, payload + h.payload_bytes);
  }
  return true;
}

std::vector<BYTE> encode_reply(const reply& r) {
  const reply_record rec{reply_magic, static_cast<uint32_t>(r.status), r.value};
  const size_t text_bytes = std::min(r.text.size(), max_reply_text_bytes);
  std::vector<BYTE> out(sizeof rec + text_bytes);
  std::memcpy(out.data(), &rec, sizeof rec);
  if (text_bytes) std::memcpy(out.data() + sizeof rec, r.text.data(), text_bytes);
  return out;
}

bool decode_reply(const BYTE* data, size_t size, reply& out) {
  reply_record rec;
  if (!data || size < sizeof rec || size > max_reply_bytes()) return false;
  std::memcpy(&rec, data, sizeof rec);
  if (rec.magic != reply_magic || rec.status > static_cast<uint32_t>(reply_status::refused)) return false;
  out.status = static_cast<reply_status>(rec.status);
  out.value = rec.value;
  out.text.assign(reinterpret_cast<const char*>(data) + sizeof rec, size - sizeof rec);
  return true;
}

}  // namespace ce::ipc
