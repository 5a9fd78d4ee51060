// The list-view wrapper against the real list view: each call reaches the control with the values it
// promises, and a wrapper without a window reports it.
#include <atlbase.h>
#include <atlapp.h>
#include <atlctrls.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class ListViewWrapper : public ::testing::Test {
 protected:
  void SetUp() override {
    ::InitCommonControls();
    m_hWnd = ::CreateWindowExW(0, WC_LISTVIEWW, u"", WS_POPUP | WS_VISIBLE | LVS_REPORT, 0, 0, 200, 150, NULL, NULL,
                               NULL, NULL);
    ASSERT_NE(nullptr, m_hWnd);
    m_list = m_hWnd;
  }
  void TearDown() override { ::DestroyWindow(m_hWnd); }

  int column_width(int column) {
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
  }
  LVCOLUMNW column(int index, WCHAR* text, int size) {
    LVCOLUMNW info = {};
    info.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    info.pszText = text;
    info.cchTextMax = size;
    EXPECT_TRUE(::SendMessageW(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info)));
    return info;
  }
  std::u16string cell(int row, int subitem) {
    WCHAR buffer[64] = {};
    LVITEMW item = {};
    item.iSubItem = subitem;
    item.pszText = buffer;
    item.cchTextMax = 64;
    ::SendMessageW(m_hWnd, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }
  LPARAM data(int row) {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    ::SendMessageW(m_hWnd, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
  }

  HWND m_hWnd = NULL;
  CListViewCtrl m_list;
};

TEST_F(ListViewWrapper, AddColumnIsAsWideAsItsTitlePlus15) {
  const struct {
    LPCWSTR title;
    int index;
    int subitem;  // as passed
    int expected_subitem;
  } cases[] = {{u"Process", 0, -1, 0}, {u"User", 1, -1, 1}, {u"Kernel", 2, 7, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.index, m_list.AddColumn(c.title, c.index, c.subitem));
    WCHAR text[32] = {};
    const LVCOLUMNW info = column(c.index, text, 32);
    EXPECT_EQ(std::u16string(c.title), text);
    EXPECT_EQ(LVCFMT_LEFT, info.fmt);
    EXPECT_EQ(c.expected_subitem, info.iSubItem);
    EXPECT_EQ(m_list.GetStringWidth(c.title) + 15, info.cx);
    EXPECT_LT(15, info.cx);
  }
}

TEST_F(ListViewWrapper, ColumnWidthsIncludingTheFillingLastColumn) {
  m_list.AddColumn(u"a", 0);
  m_list.AddColumn(u"b", 1);
  m_list.SetColumnWidth(0, 50);
  m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
  RECT client = {};
  m_list.GetClientRect(&client);
  EXPECT_EQ(50, column_width(0));
  EXPECT_EQ(client.right - 50, column_width(1));
}

TEST_F(ListViewWrapper, ExtendedStyleWithMaskZeroReplacesAllBits) {
  m_list.SetExtendedListViewStyle(LVS_EX_GRIDLINES, 0);
  EXPECT_EQ(static_cast<DWORD>(LVS_EX_GRIDLINES),
            m_list.SetExtendedListViewStyle(LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER, 0));
  EXPECT_EQ(0x00010020, ::SendMessageW(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

TEST_F(ListViewWrapper, RowsAreInsertedFilledMarkedFoundAndDeleted) {
  m_list.AddColumn(u"name", 0);
  m_list.AddColumn(u"value", 1);
  EXPECT_EQ(0, m_list.InsertItem(0, u"first"));
  EXPECT_EQ(0, m_list.InsertItem(0, u"Second"));
  EXPECT_EQ(2, m_list.AddItem(2, 0, u"third"));  // sub-item 0 inserts
  EXPECT_EQ(1, m_list.AddItem(1, 1, u"7%"));     // any other sets a cell
  EXPECT_TRUE(m_list.SetItemData(1, 42));
  EXPECT_EQ(3, m_list.GetItemCount());
  EXPECT_EQ(u"Second", cell(0, 0));
  EXPECT_EQ(u"first", cell(1, 0));
  EXPECT_EQ(u"7%", cell(1, 1));
  EXPECT_EQ(42, data(1));

  LVFINDINFOW find = {};
  find.flags = LVFI_STRING;
  find.psz = u"SECOND";
  EXPECT_EQ(0, m_list.FindItem(&find, -1));
  EXPECT_EQ(-1, m_list.FindItem(&find, 0));  // the start row itself is not examined
  find.flags = LVFI_PARAM;
  find.lParam = 42;
  EXPECT_EQ(1, m_list.FindItem(&find, -1));

  EXPECT_TRUE(m_list.DeleteItem(0));
  EXPECT_EQ(2, m_list.GetItemCount());
  EXPECT_EQ(u"first", cell(0, 0));
  EXPECT_GT(m_list.GetCountPerPage(), 0);
}

TEST(ListViewWrapperWithoutWindow, EachCallReportsTheMissingWindow) {
  ce_testing::debug_capture capture;
  CListViewCtrl list;
  LVFINDINFOW find = {};
  EXPECT_EQ(0, list.GetItemCount());
  list.FindItem(&find);
  list.DeleteItem(0);
#ifdef _DEBUG
  const std::vector<std::string> lines = capture.lines();
  ASSERT_EQ(3u, lines.size());
  for (const std::string& line : lines) EXPECT_NE(std::string::npos, line.find("Assertion failed: ::IsWindow(m_hWnd)"));
#endif
}

}  // namespace
