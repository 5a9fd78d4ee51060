// Application information kept under the application's registry key.
#pragma once

#include <atlapp.h>

namespace WTL {

// Creates (or opens) the application key for the object's life.
class CAppInfoBase {
 public:
  ATL::CRegKey m_Key;

  explicit CAppInfoBase(LPCWSTR sAppKey) {
    m_Key.Create(HKEY_CURRENT_USER, sAppKey);
    ATLASSERT(m_Key.m_hKey);
  }
};

// The application key of T, named by T's static GetAppKey.
template <class T>
class CAppInfoT : public CAppInfoBase {
 public:
  CAppInfoT() : CAppInfoBase(T::GetAppKey()) {}
};

}  // namespace WTL
