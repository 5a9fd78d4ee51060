// Menu bar resources of the tests' own: an RCDATA record and the strings its keys name, as a module.
#pragma once

#include <ce_testing/resources.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "res_builder.h"

namespace shell_tests {

// Seven words of one button as a resource script writes them.
inline std::vector<WORD> button_words(WORD command, WORD caption_id, WORD state = 0x04) {
  return {0xFFFE, command, state, 0x10, caption_id, 0, 0xFFFF};
}

// The words of a bar resource: pop-up id, count, then the buttons.
inline std::vector<WORD> bar_words(const std::vector<std::vector<WORD>>& buttons) {
  std::vector<WORD> out{0xE703, static_cast<WORD>(buttons.size())};
  for (const auto& b : buttons) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// A string-table block (sixteen counted strings) holding the given (id, text) pairs of one block.
inline std::vector<BYTE> string_block(const std::vector<std::pair<UINT, std::u16string>>& strings) {
  std::vector<BYTE> out;
  for (UINT slot = 0; slot < 16; ++slot) {
    std::u16string text;
    for (const auto& [id, t] : strings)
      if (id % 16 == slot) text = t;
    put16(out, static_cast<WORD>(text.size()));
    for (char16_t c : text) put16(out, c);
  }
  return out;
}

class bar_module {
 public:
  // The bar as RCDATA resource 500 and strings 704 "Left" and 705 "Right" (706 missing).
  explicit bar_module(const std::vector<WORD>& bar) {
    std::vector<BYTE> data;
    for (WORD w : bar) put16(data, w);
    const std::vector<BYTE> image =
        res_image({res_entry(ord(10), ord(500), data), res_entry(ord(6), ord(704 / 16 + 1), string_block({{704, u"Left"}, {705, u"Right"}}))});
    module_ = ce_testing::register_resource_image(image.data(), image.size());
  }
  ~bar_module() { ce_testing::unregister_resource_image(module_); }
  bar_module(const bar_module&) = delete;
  bar_module& operator=(const bar_module&) = delete;
  HINSTANCE get() const { return module_; }
  static constexpr UINT id = 500;

 private:
  HINSTANCE module_ = nullptr;
};

}  // namespace shell_tests
