#include "OrvantisDialog.h"

#include <atlwince.h>

#include <boost/bind/bind.hpp>

#include <memory>
#include <new>

using boost::placeholders::_1;
using boost::placeholders::_2;

namespace {

const DWORD kSampleInterval = 3000;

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
  UIAddChildWindowContainer(m_hWnd);

  CMessageLoop* pLoop = _Module.GetMessageLoop();
  ATLASSERT(pLoop != 0);
  // Without a loop nothing would call the filter; the dialog still runs.
  if (pLoop != NULL) {
    pLoop->AddMessageFilter(this);
    pLoop->AddIdleHandler(this);
  }

  DoDataExchange(FALSE);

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

LRESULT COrvantisDialog::OnUsageUpdate(UINT /*uMsg*/, WPARAM wParam, LPARAM /*lParam*/, BOOL& bHandled) {
  // A failed registration leaves the id 0: then this is a WM_NULL, not a sample.
  if (UWM_USAGE_UPDATE == 0) {
    bHandled = FALSE;
    return 0;
  }
  const std::unique_ptr<usage_map> sample(reinterpret_cast<usage_map*>(wParam));
  return 0;
}
