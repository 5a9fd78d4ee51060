// Frame support: the window-class record of frames and application dialogs, and the UI-update part.
#pragma once

#include <atlapp.h>
#include <atlwin.h>

#include <cstring>
#include <new>
#include <vector>

namespace WTL {

// A window class with its superclassing fields and the application's name, loaded from a string resource.
struct CFrameWndClassInfo {
  WNDCLASSW m_wc;
  LPCWSTR m_lpszOrigName;
  WNDPROC pWndProc;
  LPCWSTR m_lpszCursorID;
  BOOL m_bSystemCursor;
  ATOM m_atom;
  WCHAR m_szAutoName[MAX_PATH];
  UINT m_uCommonResourceID;
};

// The state of commands (enabled, checked, text, ...) and the UI elements that show them.
class CUpdateUIBase {
 public:
  enum {
    UPDUI_MENUPOPUP = 0x0001,
    UPDUI_MENUBAR = 0x0002,
    UPDUI_CHILDWINDOW = 0x0004,
    UPDUI_TOOLBAR = 0x0008,
    UPDUI_STATUSBAR = 0x0010,
    UPDUI_TEXT = 0x2000,
  };

  struct _AtlUpdateUIElement {
    HWND m_hWnd;
    WORD m_wType;
  };
  // One map entry: a command and the kinds of element that show its state. An id of 0xFFFF ends the map.
  struct _AtlUpdateUIMap {
    WORD m_nID;
    WORD m_wType;
  };
  // The state of one command; the record owns m_lpstrText when UPDUI_TEXT is set.
  struct _AtlUpdateUIData {
    WORD m_wState;
    union {
      void* m_lpData;
      LPWSTR m_lpstrText;
    };
  };

  std::vector<_AtlUpdateUIElement> m_UIElements;
  const _AtlUpdateUIMap* m_pUIMap = NULL;
  _AtlUpdateUIData* m_pUIData = NULL;
  WORD m_wDirtyType = 0;
  bool m_bBlockAccelerators = false;

  CUpdateUIBase() = default;
  CUpdateUIBase(const CUpdateUIBase&) = delete;
  CUpdateUIBase& operator=(const CUpdateUIBase&) = delete;
  ~CUpdateUIBase() {
    if (m_pUIMap != NULL && m_pUIData != NULL) {
      for (size_t i = 0, count = entry_count(); i < count; ++i) {
        if (m_pUIData[i].m_wState & UPDUI_TEXT) delete[] m_pUIData[i].m_lpstrText;
      }
    }
    delete[] m_pUIData;
  }

  BOOL UIAddToolBar(HWND hWndToolBar) { return add_element(hWndToolBar, UPDUI_TOOLBAR); }
  BOOL UIAddChildWindowContainer(HWND hWnd) { return add_element(hWnd, UPDUI_CHILDWINDOW); }

 protected:
  // The number of map entries, the terminator counted.
  size_t entry_count() const {
    size_t count = 1;
    for (const _AtlUpdateUIMap* entry = m_pUIMap; entry->m_nID != 0xFFFF; ++entry) ++count;
    return count;
  }

 private:
  BOOL add_element(HWND hWnd, WORD wType) {
    if (hWnd == NULL) return FALSE;
    try {
      m_UIElements.push_back({hWnd, wType});
      return TRUE;
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
};

// The UI-update part of T, whose static GetUpdateUIMap gives the commands to track.
template <class T>
class CUpdateUI : public CUpdateUIBase {
 public:
  CUpdateUI() {
    m_pUIMap = T::GetUpdateUIMap();
    ATLASSERT(m_pUIMap != 0);
    const size_t count = entry_count();
    for (size_t i = 0; i < count; ++i) {
      for (size_t j = 0; j < count; ++j) {
        if (i != j) ATLASSERT(m_pUIMap[j].m_nID != m_pUIMap[i].m_nID);
      }
    }
    try {
      m_pUIData = new _AtlUpdateUIData[count];
    } catch (const std::bad_alloc&) {
      m_pUIData = NULL;
    }
    ATLASSERT(m_pUIData != 0);
    if (m_pUIData != NULL) std::memset(static_cast<void*>(m_pUIData), 0, sizeof(_AtlUpdateUIData) * count);
  }
};

}  // namespace WTL

// The UI-update map of a class: its static GetUpdateUIMap.
#define BEGIN_UPDATE_UI_MAP(thisClass)                             \
  static const WTL::CUpdateUIBase::_AtlUpdateUIMap* GetUpdateUIMap() { \
    static const WTL::CUpdateUIBase::_AtlUpdateUIMap theMap[] = {

#define UPDATE_ELEMENT(nID, wType) {nID, wType},

#define END_UPDATE_UI_MAP() \
  { 0xFFFF, 0 }             \
  }                         \
  ;                         \
  return theMap;            \
  }
