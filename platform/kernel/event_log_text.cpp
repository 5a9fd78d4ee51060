#include <ce_internal/event_log.h>

#include <cstdio>

namespace ce::internal {
namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character at text[i] (no overlong forms, surrogates or values past
// U+10FFFF), or 0 when the byte there does not start one.
size_t utf8_length(std::string_view text, size_t i) {
  const auto at = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size() || at(1) < low || at(1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if (!is_continuation(at(k))) return 0;
  }
  return length;
}

unsigned long code_point(std::string_view character) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(character[k]); };
  if (character.size() == 1) return byte(0);
  unsigned long value = byte(0) & (0x7F >> character.size());
  for (size_t k = 1; k < character.size(); ++k) value = (value << 6) | (byte(k) & 0x3F);
  return value;
}

std::string hex_escape(const char* pattern, unsigned long value) {
  char out[12];
  std::snprintf(out, sizeof out, pattern, value);
  return out;
}

// How one character (or one stray byte) is written to the log.
std::string escaped(std::string_view character, bool well_formed) {
  if (!well_formed) return hex_escape("\\x%02lX", static_cast<unsigned char>(character[0]));
  const unsigned long c = code_point(character);
  switch (c) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\\': return "\\\\";
    case '"': return "\\\"";
    default: break;
  }
  if (c < 0x20 || c == 0x7F) return hex_escape("\\x%02lX", c);
  if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029) return hex_escape("\\u%04lX", c);
  return std::string(character);
}

}  // namespace

std::string event_log_text(std::string_view text, size_t max_bytes) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t length = utf8_length(text, i);
    const std::string piece = escaped(text.substr(i, length ? length : 1), length != 0);
    if (out.size() + piece.size() > max_bytes) break;
    out += piece;
    i += length ? length : 1;
  }
  return out;
}

}  // namespace ce::internal
