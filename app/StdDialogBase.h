// The title part of the standard dialog shell: the custom title height and the handlers for painting the
// title, input-panel changes, static colours and the commands that close the dialog.
#pragma once

#include <atlbase.h>
#include <atlwin.h>
#include <aygshell.h>

#include <cstring>

#include "resource.h"

template <class T, UINT t_shidiFlags, bool t_bModal>
class CStdDialogBase {
 public:
  int nTitleHeight;

  CStdDialogBase() : nTitleHeight(T::GetTitleHeight()) {}

  // A custom title strip would be painted here; without one the default processing paints the dialog.
  LRESULT OnPaintTitle(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
  }

  // The input panel moved: the dialog fits itself to it. Other setting changes go on to the next map.
  LRESULT OnSettingChange(UINT /*uMsg*/, WPARAM wParam, LPARAM /*lParam*/, BOOL& bHandled) {
    if (wParam != SPI_SETSIPINFO) {
      bHandled = FALSE;
      return 0;
    }
    DoSipInfo();
    return 1;
  }

  // Labels keep the default colours.
  LRESULT OnColorStatic(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
  }

  // IDOK and IDCANCEL close the dialog with their own id as the code.
  LRESULT OnCloseCmd(WORD /*wNotifyCode*/, WORD wID, HWND /*hWndCtl*/, BOOL& /*bHandled*/) {
    dialog()->StdCloseDialog(wID);
    return 0;
  }

  // The soft keys "Done" and "Cancel" close with 1 and 2.
  LRESULT OnMenuClose(WORD /*wNotifyCode*/, WORD wID, HWND /*hWndCtl*/, BOOL& /*bHandled*/) {
    dialog()->StdCloseDialog(static_cast<WORD>(wID - IDM_DONE + 1));
    return 0;
  }

  // A custom title area needs setting up only when there is one, and no dialog of this program has one.
  void StdPlatformInit() { ATLASSERT(nTitleHeight == 0); }

  void StdShidInit() {
    SHINITDLGINFO shidi = {SHIDIM_FLAGS, dialog()->m_hWnd, t_shidiFlags};
    ::SHInitDialog(&shidi);
  }

  // Fits the dialog to the visible desktop: with the panel shown, the part above it; with it hidden, down
  // to where the panel's bottom would be. Without the panel's state there is nothing to fit to.
  void DoSipInfo() {
    T* pT = dialog();
    ATLASSERT(pT->IsWindow());
    SIPINFO si;
    std::memset(&si, 0, sizeof(si));
    si.cbSize = sizeof(si);
    if (!::SipGetInfo(&si)) return;
    if (!(si.fdwFlags & SIPF_ON)) si.rcVisibleDesktop.bottom = si.rcSipRect.bottom;
    pT->MoveWindow(&si.rcVisibleDesktop, FALSE);
  }

  // The soft-key bar from the RCDATA resource uiMB (with nBmpImages images of the bitmap of that id);
  // null when the shell made none.
  HWND CreateMenuBar(UINT uiMB, int nBmpImages = 0) {
    SHMENUBARINFO mbi;
    std::memset(&mbi, 0, sizeof(mbi));
    mbi.cbSize = sizeof(mbi);
    mbi.hwndParent = dialog()->m_hWnd;
    mbi.dwFlags = 0;
    mbi.nToolBarId = uiMB;
    mbi.hInstRes = ATL::_AtlBaseModule.GetResourceInstance();
    mbi.nBmpId = nBmpImages != 0 ? static_cast<int>(uiMB) : 0;
    mbi.cBmpImages = nBmpImages;
    mbi.hwndMB = NULL;
    mbi.clrBk = 0;
    ATLASSERT(::IsWindow(mbi.hwndParent));
    ATLVERIFY(::SHCreateMenuBar(&mbi) != 0);
    return mbi.hwndMB;
  }

 protected:
  T* dialog() { return static_cast<T*>(this); }
};
