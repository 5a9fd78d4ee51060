#include "OrvantisDialog.h"

#include <objbase.h>

CAppModule _Module;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPWSTR lpstrCmdLine, int nCmdShow) {
  HRESULT hRes = COrvantisDialog::ActivatePreviousInstance(hInstance, lpstrCmdLine);
  if (FAILED(hRes) || hRes == S_FALSE) return hRes;

  hRes = ::CoInitializeEx(NULL, COINIT_MULTITHREADED);
  ATLASSERT(SUCCEEDED(hRes));

  AtlInitCommonControls(ICC_DATE_CLASSES);
  ::SHInitExtraControls();

  hRes = _Module.Init(NULL, hInstance);
  ATLASSERT(SUCCEEDED(hRes));
  // The run registers and finds its loop through the module, so it cannot go on without one.
  if (FAILED(hRes)) {
    ::CoUninitialize();
    return hRes;
  }

  const int nRet = COrvantisDialog::AppRun(lpstrCmdLine, nCmdShow);

  _Module.Term();
  ::CoUninitialize();
  return nRet;
}
