// The application framework: message filters, idle handlers, the message loop, the application module
// with its registry of loops per thread, and the common-controls set-up.
#pragma once

#include <atlbase.h>
#include <commctrl.h>

#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace ATL {
struct _ATL_OBJMAP_ENTRY;
}

namespace WTL {

// Sees each message the loop retrieves before it is dispatched; TRUE consumes it.
class CMessageFilter {
 public:
  virtual BOOL PreTranslateMessage(MSG* pMsg) = 0;

 protected:
  ~CMessageFilter() = default;
};

// Called by the loop when no message waits.
class CIdleHandler {
 public:
  virtual BOOL OnIdle() = 0;

 protected:
  ~CIdleHandler() = default;
};

// The thread's message loop. Filters and idle handlers are borrowed: their owners outlive the loop's run.
class CMessageLoop {
 public:
  BOOL AddMessageFilter(CMessageFilter* pMessageFilter) { return add(m_aMsgFilter, pMessageFilter); }
  BOOL AddIdleHandler(CIdleHandler* pIdleHandler) { return add(m_aIdleHandler, pIdleHandler); }

  // Runs until WM_QUIT and returns its wParam.
  int Run() {
    bool bDoIdle = true;
    for (;;) {
      if (bDoIdle && !::PeekMessageW(&m_msg, NULL, 0, 0, PM_NOREMOVE)) {
        OnIdle();
        bDoIdle = false;
      }
      const BOOL bRet = ::GetMessageW(&m_msg, NULL, 0, 0);
      if (bRet == -1) {
        ATLTRACE2(ATL::atlTraceUI, 0, "::GetMessage returned -1 (error)\n");
        continue;
      }
      if (!bRet) {
        ATLTRACE2(ATL::atlTraceUI, 0, "CMessageLoop::Run - exiting\n");
        break;
      }
      if (!PreTranslateMessage(&m_msg)) {
        ::TranslateMessage(&m_msg);
        ::DispatchMessageW(&m_msg);
      }
      if (IsIdleMessage(&m_msg)) bDoIdle = true;
    }
    return static_cast<int>(m_msg.wParam);
  }

  // Painting, the system timer and mouse moves come too often to count as work that ends an idle phase.
  static BOOL IsIdleMessage(const MSG* pMsg) {
    switch (pMsg->message) {
      case WM_MOUSEMOVE:
      case WM_PAINT:
      case 0x0118:
        return FALSE;
      default:
        return TRUE;
    }
  }

  // The last filter registered sees the message first. A filter may register others (a dialog made during
  // the dispatch it causes): they are consulted from the next message on, so walk by index, not iterator.
  BOOL PreTranslateMessage(MSG* pMsg) {
    for (size_t i = m_aMsgFilter.size(); i > 0; --i) {
      if (m_aMsgFilter[i - 1]->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
  }

  // Every idle handler runs, in registration order; their answers do not matter. Handlers registered
  // during the phase wait for the next one.
  BOOL OnIdle() {
    for (size_t i = 0, count = m_aIdleHandler.size(); i < count; ++i) m_aIdleHandler[i]->OnIdle();
    return FALSE;
  }

 private:
  template <class Item>
  static BOOL add(std::vector<Item*>& items, Item* item) {
    try {
      items.push_back(item);
      return TRUE;
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }

  std::vector<CMessageFilter*> m_aMsgFilter;
  std::vector<CIdleHandler*> m_aIdleHandler;
  MSG m_msg = {};
};

// The process's application module: its instance and, between Init and Term, the loop of each UI thread.
class CAppModule {
 public:
  CAppModule() = default;
  CAppModule(const CAppModule&) = delete;
  CAppModule& operator=(const CAppModule&) = delete;
  ~CAppModule() { Term(); }

  HRESULT Init(ATL::_ATL_OBJMAP_ENTRY* /*pObjMap*/, HINSTANCE hInstance, const void* /*pLibID*/ = NULL) {
    std::lock_guard<std::mutex> guard(m_lock);
    ATL::_AtlBaseModule.SetInstances(hInstance);
    if (m_pMsgLoopMap == NULL) m_pMsgLoopMap = new (std::nothrow) std::map<DWORD, CMessageLoop*>;
    return m_pMsgLoopMap != NULL ? S_OK : E_OUTOFMEMORY;
  }
  void Term() {
    std::lock_guard<std::mutex> guard(m_lock);
    delete m_pMsgLoopMap;
    m_pMsgLoopMap = NULL;
  }

  HINSTANCE GetModuleInstance() { return ATL::_AtlBaseModule.GetModuleInstance(); }
  HINSTANCE GetResourceInstance() { return ATL::_AtlBaseModule.GetResourceInstance(); }

  // One loop per thread: a second one for the same thread is refused.
  BOOL AddMessageLoop(CMessageLoop* pMsgLoop) {
    ATLASSERT(pMsgLoop != 0);
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pMsgLoopMap == NULL || pMsgLoop == NULL) return FALSE;
    try {
      return m_pMsgLoopMap->emplace(::GetCurrentThreadId(), pMsgLoop).second ? TRUE : FALSE;
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
  }
  BOOL RemoveMessageLoop() {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pMsgLoopMap == NULL) return FALSE;
    return m_pMsgLoopMap->erase(::GetCurrentThreadId()) == 1 ? TRUE : FALSE;
  }
  CMessageLoop* GetMessageLoop(DWORD dwThreadID = ::GetCurrentThreadId()) {
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_pMsgLoopMap == NULL) return NULL;
    auto found = m_pMsgLoopMap->find(dwThreadID);
    return found == m_pMsgLoopMap->end() ? NULL : found->second;
  }

 private:
  std::mutex m_lock;
  std::map<DWORD, CMessageLoop*>* m_pMsgLoopMap = NULL;
};

// Registers the common control classes named by dwFlags.
inline BOOL AtlInitCommonControls(DWORD dwFlags) {
  INITCOMMONCONTROLSEX iccx = {sizeof(iccx), dwFlags};
  BOOL bRet = ::InitCommonControlsEx(&iccx);
  ATLASSERT(bRet);
  return bRet;
}

}  // namespace WTL

#ifndef _WTL_NO_AUTOMATIC_NAMESPACE
using namespace WTL;
#endif
