// Control wrappers: borrowed handles of child controls with the window calls of CWindow.
#pragma once

#include <atlapp.h>
#include <atlwin.h>
#include <commctrl.h>

namespace WTL {

template <class TBase>
class CListViewCtrlT : public TBase {
 public:
  CListViewCtrlT(HWND hWnd = NULL) : TBase(hWnd) {}
  CListViewCtrlT& operator=(HWND hWnd) {
    this->m_hWnd = hWnd;
    return *this;
  }
};
typedef CListViewCtrlT<ATL::CWindow> CListViewCtrl;

template <class TBase>
class CStaticT : public TBase {
 public:
  CStaticT(HWND hWnd = NULL) : TBase(hWnd) {}
  CStaticT& operator=(HWND hWnd) {
    this->m_hWnd = hWnd;
    return *this;
  }
};
typedef CStaticT<ATL::CWindow> CStatic;

}  // namespace WTL
