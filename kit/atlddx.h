// Data exchange between a dialog's controls and its members.
#pragma once

#include <atlapp.h>
#include <atlwin.h>

// The map becomes T's DoDataExchange(bSaveAndValidate, nCtlID); nCtlID -1 names every control.
#define BEGIN_DDX_MAP(thisClass)                                                     \
  BOOL DoDataExchange(BOOL bSaveAndValidate = FALSE, UINT nCtlID = (UINT)-1) {      \
    (void)bSaveAndValidate;                                                          \
    (void)nCtlID;

#define DDX_CONTROL_HANDLE(nID, obj) \
  if (nCtlID == (UINT)-1 || nCtlID == (nID)) DDX_Control_Handle(nID, obj, bSaveAndValidate);

#define END_DDX_MAP() \
  return TRUE;        \
  }

namespace WTL {

template <class T>
class CWinDataExchange {
 public:
  // Loading binds an unbound member to the dialog's child with that id (null when there is none).
  template <class TControl>
  void DDX_Control_Handle(UINT nID, TControl& ctrl, BOOL bSave) {
    if (!bSave && ctrl.m_hWnd == NULL) {
      T* pT = static_cast<T*>(this);
      ctrl = pT->GetDlgItem(static_cast<int>(nID));
    }
  }
};

}  // namespace WTL
