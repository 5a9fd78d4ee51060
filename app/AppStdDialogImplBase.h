// The application-dialog shell: the application-dialog map, the close sequence, the application run and
// the single-instance step.
#pragma once

#include <atlbase.h>
#include <atlapp.h>
#include <atlframe.h>
#include <atlwin.h>

#include "AppDialog.h"
#include "AppModule.h"
#include "resource.h"

template <class T, class TImplBase, UINT t_shidiFlags, bool t_bModal>
class CAppStdDialogImplBase : public TImplBase, public CAppDialog<T> {
 public:
  typedef CAppDialog<T> appDialogClass;

  BEGIN_MSG_MAP(CAppStdDialogImplBase)
    MESSAGE_HANDLER(WM_CLOSE, OnSystemClose)
    CHAIN_MSG_MAP(TImplBase)
    CHAIN_MSG_MAP(appDialogClass)
  END_MSG_MAP()

  // Closing the window is the same as Cancel: no save.
  LRESULT OnSystemClose(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& /*bHandled*/) {
    static_cast<T*>(this)->StdCloseDialog(IDCANCEL);
    return 0;
  }

  // Saves unless cancelled, destroys the window (which stops what it runs) and then ends the loop.
  void StdCloseDialog(int nVal) {
    T* pT = static_cast<T*>(this);
    if (nVal != IDCANCEL) pT->AppSave();
    pT->DestroyWindow();
    ::PostQuitMessage(nVal);
  }

  // The class record whose m_szAutoName receives the application name (string IDR_MAINFRAME).
  static WTL::CFrameWndClassInfo& GetWndClassInfo() {
    static WTL::CFrameWndClassInfo wc = {
        {0, T::StartDialogProc, 0, 0, NULL, NULL, NULL, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), NULL, NULL},
        NULL,
        NULL,
        MAKEINTRESOURCEW(32512),
        TRUE,
        0,
        {0},
        IDR_MAINFRAME};
    return wc;
  }

  // Runs the modeless main dialog until the quit message and returns its code; 0 when it cannot be made.
  static int AppRun(LPWSTR lpstrCmdLine = NULL, int nCmdShow = SW_SHOWNORMAL) {
    CMessageLoop theLoop;
    _Module.AddMessageLoop(&theLoop);
    T dlg;
    HWND hWnd = dlg.Create(NULL, reinterpret_cast<LPARAM>(lpstrCmdLine));
    if (hWnd == NULL) {
      ATLTRACE2(ATL::atlTraceUI, 0, "Main dialog creation failed!\n");
      _Module.RemoveMessageLoop();
      return 0;
    }
    dlg.ShowWindow(nCmdShow);
    const int nRet = theLoop.Run();
    // A quit message that no close path posted: the window goes first, so that it stops what it runs.
    if (dlg.IsWindow()) dlg.DestroyWindow();
    _Module.RemoveMessageLoop();
    return nRet;
  }

  // S_FALSE when a running copy (a window titled with the application name) was handed this launch.
  static HRESULT ActivatePreviousInstance(HINSTANCE hInstance, LPCWSTR lpstrCmdLine) {
    WTL::CFrameWndClassInfo& classInfo = T::GetWndClassInfo();
    ATLVERIFY(::LoadStringW(hInstance, classInfo.m_uCommonResourceID, classInfo.m_szAutoName,
                            sizeof(classInfo.m_szAutoName) / sizeof(classInfo.m_szAutoName[0])) != 0);
    classInfo.m_wc.lpszClassName = classInfo.m_szAutoName;
    LPCWSTR pszName = classInfo.m_wc.lpszClassName;
    if (pszName == NULL || *pszName == 0) return E_FAIL;

    const DWORD dwRetryInterval = 100;
    const int iMaxRetries = 25;
    for (int i = 0; i < iMaxRetries; ++i) {
      HANDLE hMutex = ::CreateMutexW(NULL, FALSE, pszName);
      const DWORD dwError = ::GetLastError();
      if (hMutex == NULL) return dwError == ERROR_INVALID_HANDLE ? E_INVALIDARG : E_FAIL;
      // This launch's lock: held until the process ends.
      if (dwError != ERROR_ALREADY_EXISTS) return S_OK;
      ::CloseHandle(hMutex);
      HWND hWnd = ::FindWindowW(NULL, pszName);
      if (hWnd == NULL) {
        ::Sleep(dwRetryInterval);
        continue;
      }
      if (lpstrCmdLine != NULL && *lpstrCmdLine != 0) send_command_line(hWnd, lpstrCmdLine);
      // The low bit asks the shell to bring the window's owned windows to the front with it.
      if (::SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(hWnd) | 0x1))) return S_FALSE;
    }
    return S_OK;
  }

 private:
  static void send_command_line(HWND hWnd, LPCWSTR lpstrCmdLine) {
    COPYDATASTRUCT cd = {0, static_cast<DWORD>((::wcslen(lpstrCmdLine) + 1) * sizeof(WCHAR)),
                         const_cast<LPWSTR>(lpstrCmdLine)};
    ::SendMessageW(hWnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cd));
  }
};
