// InitCommonControlsEx: the record's size decides, and the list view class can then fill a dialog.
#include <commctrl.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace {

bool list_view_registered() {
  WNDCLASSW wc{};
  return GetClassInfoW(nullptr, WC_LISTVIEWW, &wc) != FALSE;
}

// A dialog template with one item of the list view class, in the compiled resource format.
std::vector<WORD> dialog_with_list_view() {
  std::vector<WORD> t(sizeof(DLGTEMPLATE) / 2, 0);
  auto* dlg = reinterpret_cast<DLGTEMPLATE*>(t.data());
  dlg->style = WS_POPUP;
  dlg->cdit = 1;
  dlg->cx = 100;
  dlg->cy = 100;
  t.insert(t.end(), {0, 0, 0});  // no menu, default class, no title
  if (t.size() % 2) t.push_back(0);  // items are DWORD-aligned
  const size_t item_at = t.size();
  t.resize(t.size() + sizeof(DLGITEMTEMPLATE) / 2, 0);
  auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(t.data() + item_at);
  item->style = WS_CHILD | WS_VISIBLE;
  item->cx = 50;
  item->cy = 50;
  item->id = 1000;
  for (const char16_t* c = WC_LISTVIEWW; *c; ++c) t.push_back(*c);
  t.insert(t.end(), {0, 0, 0});  // end of the class name, no title, no creation data
  return t;
}

INT_PTR CALLBACK plain_dialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(CommonControls, OnlyARecordOfTheRightSizeRegistersTheClasses) {
  // In a child of its own, so that the classes are not registered yet.
  const pid_t pid = fork();
  if (pid == 0) {
    for (const DWORD size : {0u, 4u, 7u, 9u, 16u}) {
      const INITCOMMONCONTROLSEX icc{size, ICC_LISTVIEW_CLASSES};
      if (InitCommonControlsEx(&icc) || list_view_registered()) _exit(10 + static_cast<int>(size));
    }
    if (InitCommonControlsEx(nullptr)) _exit(2);
    const INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};  // what the program asks for
    if (!InitCommonControlsEx(&icc) || !list_view_registered()) _exit(3);
    if (!InitCommonControlsEx(&icc)) _exit(4);  // again: still fine
    std::vector<WORD> tmpl = dialog_with_list_view();
    const HWND dlg = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(tmpl.data()), nullptr,
                                                plain_dialog, 0);
    if (!dlg || !GetDlgItem(dlg, 1000)) _exit(5);
    WCHAR name[32] = {};
    GetClassNameW(GetDlgItem(dlg, 1000), name, 32);
    _exit(std::u16string(name) == WC_LISTVIEWW ? 0 : 6);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
