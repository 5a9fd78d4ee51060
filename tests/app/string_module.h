// Modules of the test's own that hold one string, so that each test process has names nobody else uses.
#pragma once

#include "resource_image.h"

#include <string>

#include <unistd.h>

namespace app_test {

class string_module {
 public:
  string_module(UINT id, const std::u16string& text) : m_module(image(id, text)) {}

  HINSTANCE get() const { return m_module.get(); }

  // A name of this process alone.
  static std::u16string unique(const char* base) {
    const std::string name = std::string(base) + "-" + std::to_string(::getpid());
    return std::u16string(name.begin(), name.end());
  }

 private:
  // Sixteen counted strings in the block of the id; only the one of the id is not empty.
  static resource_image image(UINT id, const std::u16string& text) {
    std::vector<uint16_t> words;
    for (UINT i = 0; i < 16; ++i) {
      if (i != id % 16) {
        words.push_back(0);
        continue;
      }
      words.push_back(static_cast<uint16_t>(text.size()));
      words.insert(words.end(), text.begin(), text.end());
    }
    resource_image result;
    result.add_words(6, static_cast<uint16_t>(id / 16 + 1), words);
    return result;
  }

  registered_module m_module;
};

}  // namespace app_test
