// The main dialog: the shell layers, the UI-update and data-exchange parts, the usage monitor and the
// controls that show its samples.
#pragma once

#include <windows.h>
#include <aygshell.h>
#include <commctrl.h>
#include <atlbase.h>
#include <atlapp.h>
#include <atlwin.h>
#include <atlframe.h>
#include <atlctrls.h>
#include <atlddx.h>

#include "AppStdDialogImpl.h"
#include "resource.h"
#include "usage_monitor.h"

// The message that carries one sample from the monitor's worker to the dialog: wParam a heap usage_map that
// the receiver owns, lParam the total percentage. Every unit that includes this header registers its own
// copy; the system gives the same id for the same name.
static const UINT UWM_USAGE_UPDATE = ::RegisterWindowMessageW(TEXT("UWM_USAGE_UPDATE"));

class COrvantisDialog
    : public CAppStdDialogImpl<COrvantisDialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN, false>,
      public CUpdateUI<COrvantisDialog>,
      public CMessageFilter,
      public CIdleHandler,
      public CWinDataExchange<COrvantisDialog> {
 public:
  typedef CAppStdDialogImpl<COrvantisDialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN, false>
      appStdDialogClass;

  enum { IDD = IDD_USAGE_DIALOG };

  static int GetTitleHeight() { return 0; }
  static LPCWSTR GetAppKey();

  BEGIN_UPDATE_UI_MAP(COrvantisDialog)
  END_UPDATE_UI_MAP()

  BEGIN_DDX_MAP(COrvantisDialog)
    DDX_CONTROL_HANDLE(IDC_PROCESS_LIST, m_list)
    DDX_CONTROL_HANDLE(IDC_PROCESS_COUNT, m_processCount)
    DDX_CONTROL_HANDLE(IDC_CPU_USAGE, m_cpuUsage)
  END_DDX_MAP()

  BEGIN_MSG_MAP(COrvantisDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(UWM_USAGE_UPDATE, OnUsageUpdate)
    CHAIN_MSG_MAP(appStdDialogClass)
  END_MSG_MAP()

  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnIdle() override;

  // Creates or opens the application key and closes it again.
  void AppSave();

  // The monitor's callback, on its worker thread: hands a copy of the sample to the dialog's thread.
  void OnUsageSample(const usage_map& usage, unsigned int total);

  LRESULT OnInitDialog(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
  LRESULT OnUsageUpdate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

  usage_monitor m_monitor;
  CListViewCtrl m_list;
  CStatic m_processCount;
  CStatic m_cpuUsage;
};
