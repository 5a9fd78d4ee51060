#include <test_window_class.h>
#include "list_view_fixture.h"

#include <ce_internal/window_description.h>

#include <cstdio>
#include <cstring>

namespace list_view_tests {
namespace {

std::vector<notification>& received() {
  static std::vector<notification> log;
  return log;
}

notification read_notification(const NMHDR& header) {
  notification n;
  n.code = header.code;
  if (header.code == HDN_ENDTRACKW) {
    const auto& nm = reinterpret_cast<const NMHEADERW&>(header);
    n.item = nm.iItem;
    n.width = nm.pitem && (nm.pitem->mask & HDI_WIDTH) ? nm.pitem->cxy : -1;
    return n;
  }
  const auto& nm = reinterpret_cast<const NMLISTVIEW&>(header);
  n.item = nm.iItem;
  n.subitem = nm.iSubItem;
  n.new_state = nm.uNewState;
  n.old_state = nm.uOldState;
  return n;
}

LRESULT CALLBACK parent_procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    EXPECT_EQ(wParam, static_cast<WPARAM>(1000));
    EXPECT_EQ(header->idFrom, static_cast<UINT_PTR>(1000));
    received().push_back(read_notification(*header));
    if (on_notify()) on_notify()(*header);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LPCWSTR parent_class() {
  static const LPCWSTR name = test_window_class(u"ListViewTestParent", parent_procedure);
  EXPECT_NE(name, nullptr);
  return u"ListViewTestParent";
}

int field(const std::string& line, const char* name) {
  const auto at = line.find(std::string(" ") + name + "=");
  EXPECT_NE(at, std::string::npos) << name;
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + std::strlen(name) + 2);
}

}  // namespace

std::function<void(const NMHDR&)>& on_notify() {
  static std::function<void(const NMHDR&)> hook;
  return hook;
}

void list_view_test::SetUp() {
  const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&icc));
  parent_ = CreateWindowExW(0, parent_class(), u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(parent_, nullptr);
  // The size of the usage dialog's list: 211 x 224 pixels inside its border.
  list_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 10, 10, 213, 226, parent_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(list_id)), nullptr, nullptr);
  ASSERT_NE(list_, nullptr);
  received().clear();
}

void list_view_test::TearDown() {
  on_notify() = nullptr;
  if (parent_) DestroyWindow(parent_);
  received().clear();
}

void list_view_test::add_usage_columns() const {
  const char16_t* titles[] = {u"Process", u"User", u"Kernel"};
  for (int i = 0; i < 3; ++i) {
    LVCOLUMNW c{};
    c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    c.fmt = LVCFMT_LEFT;
    c.pszText = const_cast<LPWSTR>(titles[i]);
    c.cx = static_cast<int>(send(LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(titles[i]))) + 15;
    c.iSubItem = i;
    ASSERT_EQ(send(LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&c)), i);
  }
}

void list_view_test::add_rows(int count) const {
  for (int i = 0; i < count; ++i) {
    const std::string name = "row" + std::to_string(i);
    const std::u16string text(name.begin(), name.end());
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = static_cast<int>(send(LVM_GETITEMCOUNT));
    item.pszText = const_cast<LPWSTR>(text.c_str());
    item.lParam = i;
    ASSERT_EQ(send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), item.iItem);
  }
}

int list_view_test::insert_row(int index, LPCWSTR text) const {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<LPWSTR>(text);
  return static_cast<int>(send(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void list_view_test::set_cell(int row, int subitem, LPCWSTR text) const {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.iSubItem = subitem;
  item.pszText = const_cast<LPWSTR>(text);
  send(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

std::u16string list_view_test::cell(int row, int subitem) const {
  char16_t buffer[64];
  LVITEMW item{};
  item.iSubItem = subitem;
  item.pszText = buffer;
  item.cchTextMax = 64;
  const auto n = send(LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
  return std::u16string(buffer, static_cast<size_t>(n));
}

RECT list_view_test::client() const {
  RECT r{};
  GetClientRect(list_, &r);
  return r;
}

std::string list_view_test::describe(int depth) const {
  std::string out;
  send(CEM_DESCRIBE_STATE, reinterpret_cast<WPARAM>(&out), depth);
  return out;
}

list_metrics list_view_test::metrics() const {
  const std::string text = describe();
  const std::string first = text.substr(0, text.find('\n'));
  return list_metrics{field(first, "header_height"), field(first, "row_height")};
}

std::vector<notification> list_view_test::take_notifications() {
  std::vector<notification> out;
  out.swap(received());
  return out;
}

std::vector<UINT> list_view_test::take_codes() {
  std::vector<UINT> codes;
  for (const notification& n : take_notifications()) codes.push_back(n.code);
  return codes;
}

}  // namespace list_view_tests
