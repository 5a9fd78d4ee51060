#include "menu_bar_resource.h"

namespace ce::shell {
namespace {

constexpr std::size_t header_words = 2;
constexpr std::size_t words_per_button = 7;

WORD word_at(const unsigned char* bytes, std::size_t index) {
  return static_cast<WORD>(bytes[2 * index] | (bytes[2 * index + 1] << 8));
}

menu_bar_button_record button_at(const unsigned char* bytes, std::size_t first) {
  menu_bar_button_record b;
  b.image = word_at(bytes, first);
  b.command = word_at(bytes, first + 1);
  b.state = word_at(bytes, first + 2);
  b.style = word_at(bytes, first + 3);
  b.caption_id = word_at(bytes, first + 4);
  b.popup = word_at(bytes, first + 6);
  return b;
}

}  // namespace

std::optional<menu_bar_record> parse_menu_bar_resource(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  const std::size_t words = bytes ? size / 2 : 0;
  if (words < header_words || words - header_words < words_per_button * word_at(bytes, 1)) {
    SetLastError(ERROR_INVALID_DATA);
    return std::nullopt;
  }
  menu_bar_record record;
  record.popup_menu_id = word_at(bytes, 0);
  const std::size_t count = word_at(bytes, 1);
  for (std::size_t i = 0; i < count; ++i) record.buttons.push_back(button_at(bytes, header_words + i * words_per_button));
  return record;
}

}  // namespace ce::shell
