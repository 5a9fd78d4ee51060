// Control wrappers: borrowed handles of child controls with the window calls of CWindow and the
// messages of their class. Each call expects a live window.
#pragma once

#include <atlapp.h>
#include <atlwin.h>
#include <commctrl.h>

namespace WTL {

template <class TBase>
class CListViewCtrlT : public TBase {
 public:
  using TBase::m_hWnd;

  CListViewCtrlT(HWND hWnd = NULL) : TBase(hWnd) {}
  CListViewCtrlT& operator=(HWND hWnd) {
    m_hWnd = hWnd;
    return *this;
  }

  // ---- columns ----
  int GetStringWidth(LPCWSTR lpsz) const {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(lpsz)));
  }
  int InsertColumn(int nCol, const LVCOLUMNW* pColumn) {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
  }
  // A column as wide as its header text plus room around it. A sub-item of -1 means the column's own index.
  int AddColumn(LPCWSTR strItem, int nItem, int nSubItem = -1,
                int nMask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, int nFmt = LVCFMT_LEFT) {
    const int cxOffset = 15;
    LVCOLUMNW lvc = {};
    lvc.mask = static_cast<UINT>(nMask);
    lvc.fmt = nFmt;
    lvc.pszText = const_cast<LPWSTR>(strItem);
    lvc.cx = GetStringWidth(strItem) + cxOffset;
    if (nMask & LVCF_SUBITEM) lvc.iSubItem = nSubItem != -1 ? nSubItem : nItem;
    return InsertColumn(nItem, &lvc);
  }
  // cx is a width in pixels or LVSCW_AUTOSIZE / LVSCW_AUTOSIZE_USEHEADER; it travels in 16 bits.
  BOOL SetColumnWidth(int nCol, int cx) {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<BOOL>(
        ::SendMessageW(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
  }
  // A mask of 0 sets every extended style to the given bits. Returns the previous styles.
  DWORD SetExtendedListViewStyle(DWORD dwExStyle, DWORD dwExMask = 0) {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<DWORD>(::SendMessageW(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE,
                                             static_cast<WPARAM>(dwExMask), static_cast<LPARAM>(dwExStyle)));
  }

  // ---- rows ----
  int GetItemCount() const {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
  }
  int GetCountPerPage() const {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETCOUNTPERPAGE, 0, 0));
  }
  // The first matching row after nStart (-1: from the first row), or -1.
  int FindItem(LVFINDINFOW* pFindInfo, int nStart = -1) const {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(
        ::SendMessageW(m_hWnd, LVM_FINDITEMW, static_cast<WPARAM>(nStart), reinterpret_cast<LPARAM>(pFindInfo)));
  }
  int InsertItem(const LVITEMW* pItem) {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<int>(::SendMessageW(m_hWnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  // A row with only its text, at nItem; returns where it went, or -1.
  int InsertItem(int nItem, LPCWSTR lpszItem) {
    const LVITEMW lvi = text_item(nItem, 0, lpszItem);
    return InsertItem(&lvi);
  }
  BOOL SetItem(const LVITEMW* pItem) {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(pItem)));
  }
  // Sub-item 0 inserts a row; any other sets that cell of an existing row. nImageIndex -3 gives no image.
  int AddItem(int nItem, int nSubItem, LPCWSTR strItem, int nImageIndex = -3) {
    LVITEMW lvi = text_item(nItem, nSubItem, strItem);
    if (nImageIndex != -3) {
      lvi.mask |= LVIF_IMAGE;
      lvi.iImage = nImageIndex;
    }
    if (nSubItem == 0) return InsertItem(&lvi);
    return SetItem(&lvi) ? nItem : -1;
  }
  BOOL SetItemData(int nItem, DWORD_PTR dwData) {
    LVITEMW lvi = {};
    lvi.mask = LVIF_PARAM;
    lvi.iItem = nItem;
    lvi.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&lvi);
  }
  BOOL DeleteItem(int nItem) {
    ATLASSERT(::IsWindow(m_hWnd));
    return static_cast<BOOL>(::SendMessageW(m_hWnd, LVM_DELETEITEM, static_cast<WPARAM>(nItem), 0));
  }

 private:
  static LVITEMW text_item(int nItem, int nSubItem, LPCWSTR text) {
    LVITEMW lvi = {};
    lvi.mask = LVIF_TEXT;
    lvi.iItem = nItem;
    lvi.iSubItem = nSubItem;
    lvi.pszText = const_cast<LPWSTR>(text);
    return lvi;
  }
};
typedef CListViewCtrlT<ATL::CWindow> CListViewCtrl;

// A static control: its text is the window text (SetWindowText, GetWindowText of CWindow).
template <class TBase>
class CStaticT : public TBase {
 public:
  using TBase::m_hWnd;

  CStaticT(HWND hWnd = NULL) : TBase(hWnd) {}
  CStaticT& operator=(HWND hWnd) {
    m_hWnd = hWnd;
    return *this;
  }
};
typedef CStaticT<ATL::CWindow> CStatic;

}  // namespace WTL
