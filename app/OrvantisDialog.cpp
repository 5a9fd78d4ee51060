#include "OrvantisDialog.h"

#include <atlwince.h>

#include <boost/bind/bind.hpp>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "ColumnSplit.h"
#include "DecimalText.h"

using boost::placeholders::_1;
using boost::placeholders::_2;

namespace {

const DWORD kSampleInterval = 3000;
const DWORD kListExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;

// Counts update passes, wrapping from 32767 to -32768. After every pass each row's item data equals it;
// a row still holding the previous pass's value after the refresh was not in the sample.
SHORT s_updateGeneration = 0;

SHORT next_generation(SHORT generation) {
  return generation == INT16_MAX ? static_cast<SHORT>(INT16_MIN) : static_cast<SHORT>(generation + 1);
}

// The item data of a row refreshed in the pass that takes the counter to generation.
LPARAM row_mark(SHORT generation) { return static_cast<LPARAM>(generation); }

// Names half the client width, user time a quarter, kernel time the rest.
void split_columns(CListViewCtrl& list) {
  RECT client = {};
  list.GetClientRect(&client);
  const column_split widths = split_client_width(client.right - client.left);
  list.SetColumnWidth(0, widths.process_width);
  list.SetColumnWidth(1, widths.user_width);
  list.SetColumnWidth(2, LVSCW_AUTOSIZE_USEHEADER);
}

// The row of the name (found without regard to case, else new on top) gets the values and the mark.
void refresh_row(CListViewCtrl& list, LVFINDINFOW& find, const usage_map::value_type& entry, LPARAM mark) {
  find.psz = entry.first.c_str();
  int row = list.FindItem(&find, -1);
  if (row == -1) row = list.InsertItem(0, entry.first.c_str());
  list.AddItem(row, 1, CDecimalText(entry.second.user_percent, u'%').c_str());
  list.AddItem(row, 2, CDecimalText(entry.second.kernel_percent, u'%').c_str());
  list.SetItemData(row, static_cast<DWORD_PTR>(mark));
}

// Deletes every row that still carries the stale mark. After a deletion the search restarts just before
// the deleted row, so the row that moved up into its place is examined too.
void delete_rows_marked(CListViewCtrl& list, LVFINDINFOW& find, LPARAM stale_mark) {
  find.flags = LVFI_PARAM;
  find.psz = NULL;
  find.lParam = stale_mark;
  int start = -1;
  for (int index = list.FindItem(&find, start); index >= 0; index = list.FindItem(&find, start)) {
    list.DeleteItem(index);
    start = index - 1;
  }
}

}  // namespace

LPCWSTR COrvantisDialog::GetAppKey() {
  static const WCHAR* const appKey = TEXT("Software\\WTL\\Orvantis");
  return appKey;
}

void COrvantisDialog::AppSave() {
  CAppInfoT<COrvantisDialog> info;
  (void)info;
}

BOOL COrvantisDialog::PreTranslateMessage(MSG* pMsg) {
  if (m_hWnd == NULL) return FALSE;
  return IsDialogMessage(pMsg);
}

BOOL COrvantisDialog::OnIdle() { return FALSE; }

LRESULT COrvantisDialog::OnInitDialog(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  HWND hWndMenuBar = CreateMenuBar(IDR_DONE_CANCEL_MENUBAR, 0);
  UIAddToolBar(hWndMenuBar);
  UIAddChildWindowContainer(m_hWnd);

  CMessageLoop* pLoop = _Module.GetMessageLoop();
  ATLASSERT(pLoop != 0);
  // Without a loop nothing would call the filter; the dialog still runs.
  if (pLoop != NULL) {
    pLoop->AddMessageFilter(this);
    pLoop->AddIdleHandler(this);
  }

  DoDataExchange(FALSE);

  m_list.AddColumn(TEXT("Process"), 0);
  m_list.AddColumn(TEXT("User"), 1);
  m_list.AddColumn(TEXT("Kernel"), 2);
  m_list.SetExtendedListViewStyle(kListExtendedStyle, 0);
  split_columns(m_list);

  m_monitor.start(boost::bind(&COrvantisDialog::OnUsageSample, this, _1, _2), kSampleInterval);
  bHandled = FALSE;
  return 0;
}

LRESULT COrvantisDialog::OnDestroy(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
  m_monitor.stop(INFINITE);
  bHandled = FALSE;
  return 0;
}

void COrvantisDialog::OnUsageSample(const usage_map& usage, unsigned int total) {
  // Without a registered id the sample could only travel as WM_NULL, which anyone may send.
  if (UWM_USAGE_UPDATE == 0) return;
  try {
    std::unique_ptr<usage_map> copy(new usage_map(usage));
    if (PostMessage(UWM_USAGE_UPDATE, reinterpret_cast<WPARAM>(copy.get()), static_cast<LPARAM>(total))) {
      copy.release();
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: this sample is lost, the next pass tries again.
  }
}

LRESULT COrvantisDialog::OnUsageUpdate(UINT /*uMsg*/, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  // A failed registration leaves the id 0: then this is a WM_NULL, not a sample.
  if (UWM_USAGE_UPDATE == 0) {
    bHandled = FALSE;
    return 0;
  }
  // Freed at every exit, an exception's included. The pass makes its texts on the stack, so it has no
  // allocation of its own that could fail.
  const std::unique_ptr<usage_map> sample(reinterpret_cast<usage_map*>(wParam));
  if (!sample) return 0;

  const SHORT generation = next_generation(s_updateGeneration);
  LVFINDINFOW find;
  std::memset(&find, 0, sizeof(find));
  find.flags = LVFI_STRING;

  m_list.SetRedraw(FALSE);
  for (const usage_map::value_type& entry : *sample) refresh_row(m_list, find, entry, row_mark(generation));
  delete_rows_marked(m_list, find, row_mark(s_updateGeneration));
  // While the rows overflow a page the scroll bar narrows the list, so the columns follow its width.
  if (m_list.GetItemCount() > m_list.GetCountPerPage()) split_columns(m_list);
  m_list.SetRedraw(TRUE);

  m_processCount.SetWindowText(CDecimalText(sample->size()).c_str());
  m_cpuUsage.SetWindowText(CDecimalText(static_cast<DWORD>(lParam), u'%').c_str());
  s_updateGeneration = generation;
  return 0;
}
