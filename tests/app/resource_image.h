// Compiled resource images made in memory and registered as modules of their own, for tests that need
// resources the program does not have.
#pragma once

#include <ce_testing/resources.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace app_test {

class resource_image {
 public:
  resource_image() { append_entry(0, 0, nullptr, 0); }  // the empty first entry of every resource file

  // An entry of a numbered type and name with these bytes.
  resource_image& add(uint16_t type, uint16_t name, const void* data, size_t size) {
    append_entry(type, name, static_cast<const uint8_t*>(data), size);
    return *this;
  }
  resource_image& add_words(uint16_t type, uint16_t name, const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t word : words) {
      bytes.push_back(static_cast<uint8_t>(word));
      bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return add(type, name, bytes.data(), bytes.size());
  }

  const std::vector<uint8_t>& bytes() const { return m_image; }

 private:
  void put16(uint16_t value) {
    m_image.push_back(static_cast<uint8_t>(value));
    m_image.push_back(static_cast<uint8_t>(value >> 8));
  }
  void put32(uint32_t value) {
    put16(static_cast<uint16_t>(value));
    put16(static_cast<uint16_t>(value >> 16));
  }
  void append_entry(uint16_t type, uint16_t name, const uint8_t* data, size_t size) {
    put32(static_cast<uint32_t>(size));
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
    m_image.insert(m_image.end(), data, data + size);
    while (m_image.size() % 4) m_image.push_back(0);
  }

  std::vector<uint8_t> m_image;
};

// A registered image, forgotten again with the object.
class registered_module {
 public:
  explicit registered_module(const resource_image& image)
      : m_module(ce_testing::register_resource_image(image.bytes().data(), image.bytes().size())) {}
  ~registered_module() { ce_testing::unregister_resource_image(m_module); }
  registered_module(const registered_module&) = delete;
  registered_module& operator=(const registered_module&) = delete;

  HINSTANCE get() const { return m_module; }

 private:
  HINSTANCE m_module;
};

}  // namespace app_test
