// The class library's base: debug diagnostics, trace categories, the module's instances and the registry
// key wrapper.
#pragma once

#include <windows.h>
#include <ce/debug.h>
#include <ce/registry.h>

// The expression is expanded before it is turned into text, so a report shows what was really tested.
#define CE_KIT_STRINGIZE_(text) #text
#define CE_KIT_EXPRESSION_TEXT_(expr) CE_KIT_STRINGIZE_(expr)

#ifdef _DEBUG
// Debug builds report a false expression with file and line; the code after it runs on.
#define ATLASSERT(expr) \
  ((expr) ? (void)0 : ce_debug_report_assert(__FILE__, __LINE__, CE_KIT_EXPRESSION_TEXT_(expr)))
// Like ATLASSERT, but the expression is evaluated in release builds too.
#define ATLVERIFY(expr) ATLASSERT(expr)
// Traces of a level above the category's threshold (0) are dropped.
#define ATLTRACE2(category, level, ...) \
  ((void)(category), ((level) <= ATL::atlTraceThreshold ? ce_debug_trace(__VA_ARGS__) : (void)0))
#else
// Not evaluated, but still compiled, so that what it names counts as used.
#define ATLASSERT(expr) ((void)sizeof((expr) ? 1 : 0))
#define ATLVERIFY(expr) ((void)(expr))
#define ATLTRACE2(category, level, ...) ((void)0)
#endif
#define ATLTRACE(...) ATLTRACE2(ATL::atlTraceGeneral, 0, __VA_ARGS__)

namespace ATL {

// Trace categories: they name the area a trace comes from.
enum atl_trace_category : unsigned { atlTraceGeneral, atlTraceWindowing, atlTraceUI };
inline constexpr int atlTraceThreshold = 0;

// The module's code and resource instances. Until a module initialises it, both are the executable's own.
class CAtlBaseModule {
 public:
  HINSTANCE GetModuleInstance() {
    if (m_hInst == NULL) m_hInst = ::GetModuleHandleW(NULL);
    return m_hInst;
  }
  HINSTANCE GetResourceInstance() {
    if (m_hInstResource == NULL) m_hInstResource = GetModuleInstance();
    return m_hInstResource;
  }
  // Resources (dialogs, strings, menu bars) come from hInst from now on; returns the previous instance.
  HINSTANCE SetResourceInstance(HINSTANCE hInst) {
    HINSTANCE hOld = GetResourceInstance();
    m_hInstResource = hInst;
    return hOld;
  }
  void SetInstances(HINSTANCE hInstance) {
    m_hInst = hInstance;
    m_hInstResource = hInstance;
  }

 private:
  HINSTANCE m_hInst = NULL;
  HINSTANCE m_hInstResource = NULL;
};
inline CAtlBaseModule _AtlBaseModule;

// Owner of one open registry key; the destructor closes it.
class CRegKey {
 public:
  HKEY m_hKey;

  CRegKey() noexcept : m_hKey(NULL) {}
  ~CRegKey() { Close(); }
  CRegKey(const CRegKey&) = delete;
  CRegKey& operator=(const CRegKey&) = delete;

  operator HKEY() const noexcept { return m_hKey; }

  // Creates the key or opens it when it exists; on success the wrapper holds it instead of its old key.
  LONG Create(HKEY hKeyParent, LPCWSTR lpszKeyName, LPWSTR lpszClass = NULL, DWORD dwOptions = REG_OPTION_NON_VOLATILE,
              REGSAM samDesired = KEY_READ | KEY_WRITE, LPSECURITY_ATTRIBUTES lpSecAttr = NULL,
              LPDWORD lpdwDisposition = NULL) {
    ATLASSERT(hKeyParent != NULL);
    DWORD dwDisposition = 0;
    HKEY hKey = NULL;
    LONG lRes = ::RegCreateKeyExW(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired, lpSecAttr, &hKey,
                                  &dwDisposition);
    if (lpdwDisposition != NULL) *lpdwDisposition = dwDisposition;
    if (lRes == ERROR_SUCCESS) {
      lRes = Close();
      m_hKey = hKey;
    }
    return lRes;
  }

  // Opens an existing key; on success the wrapper holds it instead of its old key.
  LONG Open(HKEY hKeyParent, LPCWSTR lpszKeyName, REGSAM samDesired = KEY_READ | KEY_WRITE) {
    ATLASSERT(hKeyParent != NULL);
    HKEY hKey = NULL;
    LONG lRes = ::RegOpenKeyExW(hKeyParent, lpszKeyName, 0, samDesired, &hKey);
    if (lRes == ERROR_SUCCESS) {
      lRes = Close();
      m_hKey = hKey;
    }
    return lRes;
  }

  LONG Close() {
    LONG lRes = ERROR_SUCCESS;
    if (m_hKey != NULL) {
      lRes = ::RegCloseKey(m_hKey);
      m_hKey = NULL;
    }
    return lRes;
  }
};

}  // namespace ATL

#ifndef _ATL_NO_AUTOMATIC_NAMESPACE
using namespace ATL;
#endif
