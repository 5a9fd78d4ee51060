// The application-window part: activation, setting changes and hibernation handed to the device shell,
// and the WM_COPYDATA of a second launch; with the default application hooks.
#pragma once

#include <atlbase.h>
#include <atlwin.h>
#include <aygshell.h>

#include <cstring>

template <class T>
class CAppWindowBase {
 public:
  SHACTIVATEINFO m_sai;
  bool m_bHibernate;

  CAppWindowBase() : m_bHibernate(false) {
    std::memset(&m_sai, 0, sizeof(m_sai));
    m_sai.cbSize = sizeof(m_sai);
  }

  BEGIN_MSG_MAP(CAppWindowBase)
    MESSAGE_HANDLER(WM_ACTIVATE, OnActivate)
    MESSAGE_HANDLER(WM_SETTINGCHANGE, OnSettingChange)
    MESSAGE_HANDLER(WM_HIBERNATE, OnHibernate)
    MESSAGE_HANDLER(WM_COPYDATA, OnNewInstance)
  END_MSG_MAP()

  // Any activation ends hibernation; the shell tracks the rest.
  LRESULT OnActivate(UINT /*uMsg*/, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    T* pT = dialog();
    if (m_bHibernate) m_bHibernate = pT->AppHibernate(false);
    ::SHHandleWMActivate(pT->m_hWnd, wParam, lParam, &m_sai, 0);
    bHandled = FALSE;
    return 0;
  }

  LRESULT OnSettingChange(UINT /*uMsg*/, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    return ::SHHandleWMSettingChange(dialog()->m_hWnd, wParam, lParam, &m_sai);
  }

  LRESULT OnHibernate(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& /*bHandled*/) {
    m_bHibernate = dialog()->AppHibernate(true);
    return m_bHibernate;
  }

  // A second launch's command line; dwData and cbData are not looked at.
  LRESULT OnNewInstance(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM lParam, BOOL& /*bHandled*/) {
    const COPYDATASTRUCT* pcds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    LPCWSTR lpstrCmdLine = pcds != NULL ? static_cast<LPCWSTR>(pcds->lpData) : NULL;
    return dialog()->AppNewInstance(lpstrCmdLine);
  }

  // Application hooks; the dialog class hides them with its own where it needs to.
  bool AppHibernate(bool bHibernate) { return bHibernate; }
  bool AppNewInstance(LPCWSTR /*lpstrCmdLine*/) { return false; }
  void AppSave() {}

 protected:
  T* dialog() { return static_cast<T*>(this); }
};
