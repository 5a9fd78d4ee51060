// The standard dialog shell: the standard dialog map and the WM_INITDIALOG step that hands the dialog to
// the device shell.
#pragma once

#include <atlwin.h>

#include "StdDialogBase.h"

template <class T, UINT t_shidiFlags, bool t_bModal, class TBase = ATL::CDialogImpl<T>>
class CStdDialogImplBase : public TBase, public CStdDialogBase<T, t_shidiFlags, t_bModal> {
 public:
  typedef CStdDialogBase<T, t_shidiFlags, t_bModal> baseClass;

  BEGIN_MSG_MAP(CStdDialogImplBase)
    MESSAGE_HANDLER(WM_PAINT, baseClass::OnPaintTitle)
    MESSAGE_HANDLER(WM_SETTINGCHANGE, baseClass::OnSettingChange)
    MESSAGE_HANDLER(WM_CTLCOLORSTATIC, baseClass::OnColorStatic)
    MESSAGE_HANDLER(WM_INITDIALOG, StdOnInitDialog)
    COMMAND_RANGE_HANDLER(IDOK, IDCANCEL, baseClass::OnCloseCmd)
    COMMAND_RANGE_HANDLER(IDM_DONE, IDM_CANCEL, baseClass::OnMenuClose)
  END_MSG_MAP()

  LRESULT StdOnInitDialog(UINT /*uMsg*/, WPARAM /*wParam*/, LPARAM /*lParam*/, BOOL& bHandled) {
    T* pT = static_cast<T*>(this);
    ATLASSERT(t_bModal == pT->m_bModal);
    baseClass::StdPlatformInit();
    baseClass::StdShidInit();
    bHandled = FALSE;
    return 0;
  }
};
