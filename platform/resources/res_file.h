// The compiled resource file format (.res, 32-bit): a sequence of DWORD-aligned entries, each a header
// (sizes, type, name, language, versions) followed by the resource's bytes; the first entry is empty.
#pragma once

#include <ce/types.h>
#include <ce_internal/dialog_template.h>

#include <cstddef>
#include <vector>

namespace ce::internal {

struct resource_entry {
  sz_or_ord type;
  sz_or_ord name;
  WORD language = 0;
  WORD memory_flags = 0;
  DWORD data_version = 0;
  DWORD version = 0;
  DWORD characteristics = 0;
  const BYTE* data = nullptr;  // into the parsed image, which must outlive the entry
  DWORD size = 0;
};

// Parses a whole image. Refuses (false) one that does not start with the empty entry, or whose entries
// are truncated or inconsistent; never reads past size.
bool parse_res_file(const BYTE* image, size_t size, std::vector<resource_entry>& out);

}  // namespace ce::internal
