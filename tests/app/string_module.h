// Modules of the test's own that hold one string: a compiled resource image made in memory, so that each
// test process has names nobody else uses.
#pragma once

#include <ce_testing/resources.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include <unistd.h>

namespace app_test {

class string_module {
 public:
  string_module(UINT id, const std::u16string& text) {
    append_entry(0, 0, {});  // the empty first entry of every resource file
    append_entry(6, id / 16 + 1, string_block(id % 16, text));
    m_module = ce_testing::register_resource_image(m_image.data(), m_image.size());
  }
  ~string_module() { ce_testing::unregister_resource_image(m_module); }
  string_module(const string_module&) = delete;
  string_module& operator=(const string_module&) = delete;

  HINSTANCE get() const { return m_module; }

  // A name of this process alone.
  static std::u16string unique(const char* base) {
    const std::string name = std::string(base) + "-" + std::to_string(::getpid());
    return std::u16string(name.begin(), name.end());
  }

 private:
  // Sixteen counted strings; only the one at index is not empty.
  static std::vector<uint16_t> string_block(UINT index, const std::u16string& text) {
    std::vector<uint16_t> words;
    for (UINT i = 0; i < 16; ++i) {
      if (i != index) {
        words.push_back(0);
        continue;
      }
      words.push_back(static_cast<uint16_t>(text.size()));
      words.insert(words.end(), text.begin(), text.end());
    }
    return words;
  }
  void put16(uint16_t value) {
    m_image.push_back(static_cast<uint8_t>(value));
    m_image.push_back(static_cast<uint8_t>(value >> 8));
  }
  void put32(uint32_t value) {
    put16(static_cast<uint16_t>(value));
    put16(static_cast<uint16_t>(value >> 16));
  }
  void append_entry(uint16_t type, uint16_t name, const std::vector<uint16_t>& data) {
    put32(static_cast<uint32_t>(data.size() * 2));
    put32(32);
    put16(0xFFFF);
    put16(type);
    put16(0xFFFF);
    put16(name);
    put32(0);       // data version
    put16(0x1030);  // memory flags
    put16(0x0409);  // language
    put32(0);       // version
    put32(0);       // characteristics
    for (uint16_t word : data) put16(word);
    while (m_image.size() % 4) m_image.push_back(0);
  }

  std::vector<uint8_t> m_image;
  HINSTANCE m_module = NULL;
};

}  // namespace app_test
