// Reading the main dialog's list and labels back through the list view's own messages, as any other
// program would, and running update passes through the dialog's message.
#pragma once

#include "OrvantisDialog.h"

#include <ostream>
#include <string>
#include <vector>

namespace app_test {

struct list_row {
  std::u16string name;
  std::u16string user;
  std::u16string kernel;
  LPARAM mark = 0;

  bool operator==(const list_row& other) const {
    return name == other.name && user == other.user && kernel == other.kernel;
  }
};

// As plain text, for failure messages (the names are ASCII).
inline std::ostream& operator<<(std::ostream& os, const list_row& row) {
  for (const std::u16string* text : {&row.name, &row.user, &row.kernel}) {
    os << std::string(text->begin(), text->end()) << ' ';
  }
  return os << row.mark;
}

inline std::u16string item_text(HWND list, int row, int subitem) {
  WCHAR buffer[256] = {};
  LVITEMW item = {};
  item.iSubItem = subitem;
  item.pszText = buffer;
  item.cchTextMax = static_cast<int>(sizeof(buffer) / sizeof(buffer[0]));
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

inline LPARAM item_data(HWND list, int row) {
  LVITEMW item = {};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  return item.lParam;
}

inline int row_count(HWND list) { return static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

// Every row from the top, with its cells and mark.
inline std::vector<list_row> rows_of(HWND list) {
  std::vector<list_row> rows;
  for (int row = 0, count = row_count(list); row < count; ++row) {
    rows.push_back({item_text(list, row, 0), item_text(list, row, 1), item_text(list, row, 2), item_data(list, row)});
  }
  return rows;
}

inline int column_width(HWND list, int column) {
  return static_cast<int>(::SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
}

inline std::u16string column_title(HWND list, int column) {
  WCHAR buffer[64] = {};
  LVCOLUMNW info = {};
  info.mask = LVCF_TEXT;
  info.pszText = buffer;
  info.cchTextMax = static_cast<int>(sizeof(buffer) / sizeof(buffer[0]));
  if (!::SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&info))) {
    return u"<none>";
  }
  return buffer;
}

inline std::u16string window_text(HWND hwnd) {
  WCHAR buffer[64] = {};
  ::GetWindowTextW(hwnd, buffer, static_cast<int>(sizeof(buffer) / sizeof(buffer[0])));
  return buffer;
}

// One update pass as the worker would cause it: a heap copy that the handler takes over.
inline LRESULT run_pass(HWND dialog, const usage_map& sample, unsigned total = 0) {
  return ::SendMessageW(dialog, UWM_USAGE_UPDATE, reinterpret_cast<WPARAM>(new usage_map(sample)),
                        static_cast<LPARAM>(total));
}

// A sample of count names, "p000.exe" upwards, each with user and kernel percentages of 1.
inline usage_map numbered_sample(int count, const char16_t* prefix = u"p") {
  usage_map sample;
  for (int i = 0; i < count; ++i) {
    std::u16string name = prefix;
    name += static_cast<char16_t>(u'0' + i / 100 % 10);
    name += static_cast<char16_t>(u'0' + i / 10 % 10);
    name += static_cast<char16_t>(u'0' + i % 10);
    name += u".exe";
    sample[name] = {1, 1};
  }
  return sample;
}

}  // namespace app_test
