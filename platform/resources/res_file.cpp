#include "res_file.h"

#include "byte_reader.h"

namespace ce::internal {

namespace {

// DataSize and HeaderSize, then the fixed fields after the names.
constexpr size_t sizes_length = 8;
constexpr size_t fixed_fields_length = 16;
constexpr size_t empty_entry_header_size = sizes_length + 4 + 4 + fixed_fields_length;

// Reads one entry starting at the reader's (DWORD-aligned) position and leaves the reader after its data.
bool read_entry(byte_reader& file, resource_entry& entry) {
  const BYTE* start = file.position();
  const size_t available = file.remaining();
  const DWORD data_size = file.u32();
  const DWORD header_size = file.u32();
  if (!file.ok() || header_size % 4 != 0 || header_size > available || data_size > available - header_size)
    return false;

  byte_reader header(start, header_size);
  header.skip(sizes_length);
  entry.type = header.name_or_ordinal();
  entry.name = header.name_or_ordinal();
  header.align(4);
  entry.data_version = header.u32();
  entry.memory_flags = header.u16();
  entry.language = header.u16();
  entry.version = header.u32();
  entry.characteristics = header.u32();
  if (!header.ok()) return false;

  entry.data = start + header_size;
  entry.size = data_size;
  file.skip(header_size - sizes_length + data_size);
  // The padding after the last entry's data may be missing.
  if (file.remaining() > 0) file.align(4);
  return file.ok();
}

bool is_empty_first_entry(const resource_entry& entry, const BYTE* image) {
  return entry.size == 0 && entry.data == image + empty_entry_header_size && entry.type.is_ordinal &&
         entry.type.ordinal == 0 && entry.name.is_ordinal && entry.name.ordinal == 0;
}

}  // namespace

bool parse_res_file(const BYTE* image, size_t size, std::vector<resource_entry>& out) {
  out.clear();
  byte_reader file(image, size);
  resource_entry first;
  if (!read_entry(file, first) || !is_empty_first_entry(first, image)) return false;
  while (file.remaining() > 0) {
    resource_entry entry;
    if (!read_entry(file, entry)) {
      out.clear();
      return false;
    }
    out.push_back(entry);
  }
  return true;
}

}  // namespace ce::internal
