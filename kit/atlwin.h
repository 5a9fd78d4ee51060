// Windows of the class library: the window wrapper, message maps and the modeless dialog-window base.
#pragma once

#include <atlbase.h>

#include <map>
#include <mutex>

namespace ATL {

// A borrowed window handle with the window calls of the platform. Each call expects a live window.
class CWindow {
 public:
  HWND m_hWnd;

  CWindow(HWND hWnd = NULL) noexcept : m_hWnd(hWnd) {}
  CWindow& operator=(HWND hWnd) noexcept {
    m_hWnd = hWnd;
    return *this;
  }
  operator HWND() const noexcept { return m_hWnd; }

  void Attach(HWND hWndNew) noexcept {
    ATLASSERT(m_hWnd == NULL);
    m_hWnd = hWndNew;
  }
  HWND Detach() noexcept {
    HWND hWnd = m_hWnd;
    m_hWnd = NULL;
    return hWnd;
  }

  BOOL IsWindow() const noexcept { return ::IsWindow(m_hWnd); }

  BOOL DestroyWindow() {
    ATLASSERT(::IsWindow(m_hWnd));
    if (!::DestroyWindow(m_hWnd)) return FALSE;
    m_hWnd = NULL;
    return TRUE;
  }
  BOOL ShowWindow(int nCmdShow) {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::ShowWindow(m_hWnd, nCmdShow);
  }
  BOOL MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
  }
  BOOL MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
    return MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                      bRepaint);
  }
  BOOL GetClientRect(LPRECT lpRect) const {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::GetClientRect(m_hWnd, lpRect);
  }
  BOOL GetWindowRect(LPRECT lpRect) const {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::GetWindowRect(m_hWnd, lpRect);
  }
  BOOL SetWindowText(LPCWSTR lpszString) {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::SetWindowTextW(m_hWnd, lpszString);
  }
  int GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
  }
  HWND GetDlgItem(int nID) const {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::GetDlgItem(m_hWnd, nID);
  }
  HWND GetParent() const {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::GetParent(m_hWnd);
  }
  BOOL IsDialogMessage(LPMSG lpMsg) {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::IsDialogMessageW(m_hWnd, lpMsg);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
  }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
  }
  void SetRedraw(BOOL bRedraw = TRUE) {
    ATLASSERT(::IsWindow(m_hWnd));
    ::SendMessageW(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(bRedraw), 0);
  }
  BOOL SetForegroundWindow() {
    ATLASSERT(::IsWindow(m_hWnd));
    return ::SetForegroundWindow(m_hWnd);
  }
};

// Anything that routes window messages through a message map.
class CMessageMap {
 public:
  virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                    DWORD dwMsgMapID) = 0;

 protected:
  ~CMessageMap() = default;
};

}  // namespace ATL

// Message maps. Each map keeps its own handled flag, tries its entries in order and stores every matching
// handler's result; a handler that clears the flag lets the later entries (and chained maps) see the message.
#define BEGIN_MSG_MAP(theClass)                                                                        \
 public:                                                                                               \
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,      \
                            DWORD dwMsgMapID = 0) {                                                    \
    BOOL bHandled = TRUE;                                                                              \
    (void)hWnd;                                                                                        \
    (void)uMsg;                                                                                        \
    (void)wParam;                                                                                      \
    (void)lParam;                                                                                      \
    (void)lResult;                                                                                     \
    (void)bHandled;                                                                                    \
    switch (dwMsgMapID) {                                                                              \
      case 0:

#define ALT_MSG_MAP(msgMapID) \
  break;                      \
  case msgMapID:

#define MESSAGE_HANDLER(msg, func)                      \
  if (uMsg == (msg)) {                                  \
    bHandled = TRUE;                                    \
    lResult = func(uMsg, wParam, lParam, bHandled);     \
    if (bHandled) return TRUE;                          \
  }

#define COMMAND_RANGE_HANDLER(idFirst, idLast, func)                                                        \
  if (uMsg == WM_COMMAND && LOWORD(wParam) >= (idFirst) && LOWORD(wParam) <= (idLast)) {                    \
    bHandled = TRUE;                                                                                        \
    lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);              \
    if (bHandled) return TRUE;                                                                              \
  }

#define COMMAND_ID_HANDLER(id, func) COMMAND_RANGE_HANDLER(id, id, func)

#define CHAIN_MSG_MAP(theChainClass)                                                         \
  {                                                                                          \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE; \
  }

#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                                    \
  {                                                                                             \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0)) return TRUE; \
  }

#define END_MSG_MAP()                                                                            \
  break;                                                                                         \
  default:                                                                                       \
    ATLTRACE2(ATL::atlTraceWindowing, 0, "Invalid message map ID (%i)\n", static_cast<int>(dwMsgMapID)); \
    ATLASSERT(FALSE);                                                                            \
    break;                                                                                       \
    }                                                                                            \
    return FALSE;                                                                                \
    }

namespace ATL {

// The part of the dialog-window base that does not depend on the dialog class: binding a window to its
// object, the dialog procedure with its result rules, and the end of the binding after the last message.
class CDialogImplBase : public CWindow, public CMessageMap {
 public:
  bool m_bModal = false;
  const MSG* m_pCurrentMsg = NULL;

  CDialogImplBase() = default;
  CDialogImplBase(const CDialogImplBase&) = delete;
  CDialogImplBase& operator=(const CDialogImplBase&) = delete;

  virtual ~CDialogImplBase() {
    if (m_hWnd != NULL) {
      ATLTRACE2(atlTraceWindowing, 0, "ERROR - Object deleted before window was destroyed\n");
      ATLASSERT(FALSE);
      // Later messages of the window must not reach a destroyed object.
      unbind(m_hWnd);
    }
  }

  virtual DLGPROC GetDialogProc() { return DialogProc; }
  virtual void OnFinalMessage(HWND /*hWnd*/) {}

  BOOL DestroyWindow() {
    ATLASSERT(::IsWindow(m_hWnd));
    ATLASSERT(!m_bModal);
    return ::DestroyWindow(m_hWnd);
  }

  // The window's first message binds the object that is being created on this thread; from then on the
  // object's own dialog procedure takes the window's messages.
  static INT_PTR CALLBACK StartDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CDialogImplBase* pThis = lookup(hWnd);
    if (pThis == NULL) {
      pThis = pending_creation();
      if (pThis == NULL) return FALSE;
      pending_creation() = NULL;
      pThis->m_hWnd = hWnd;
      bind(hWnd, pThis);
      ::SetWindowLongPtrW(hWnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(pThis->GetDialogProc()));
    }
    return pThis->GetDialogProc()(hWnd, uMsg, wParam, lParam);
  }

  static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CDialogImplBase* pThis = lookup(hWnd);
    if (pThis == NULL) return FALSE;
    const MSG msg = {hWnd, uMsg, wParam, lParam, 0, {0, 0}};
    const MSG* pOldMsg = pThis->m_pCurrentMsg;
    pThis->m_pCurrentMsg = &msg;
    LRESULT lRes = 0;
    const BOOL bRet = pThis->ProcessWindowMessage(pThis->m_hWnd, uMsg, wParam, lParam, lRes, 0);
    pThis->m_pCurrentMsg = pOldMsg;
    if (uMsg == WM_NCDESTROY) pThis->m_bDestroyed = true;
    const INT_PTR answer = bRet ? answer_handled(hWnd, uMsg, lRes) : FALSE;
    if (pThis->m_bDestroyed && pOldMsg == NULL) pThis->finish_window();
    return answer;
  }

 protected:
  // Arranges for the next dialog created on this thread to bind to this object.
  bool begin_creation() {
    ATLASSERT(m_hWnd == 0);
    if (m_hWnd != NULL) return false;
    m_bModal = false;
    m_bDestroyed = false;
    pending_creation() = this;
    return true;
  }
  // A creation that failed before its first message must not leave this object waiting for the next one.
  void end_creation() {
    if (pending_creation() == this) pending_creation() = NULL;
  }

 private:
  // Messages whose result is the dialog procedure's own answer; for the rest it goes to DWLP_MSGRESULT.
  static bool answers_directly(UINT uMsg) {
    switch (uMsg) {
      case WM_INITDIALOG:
      case WM_VKEYTOITEM:
      case WM_CHARTOITEM:
      case WM_QUERYDRAGICON:
      case WM_COMPAREITEM:
        return true;
      default:
        return uMsg >= WM_CTLCOLORMSGBOX && uMsg <= WM_CTLCOLORSTATIC;
    }
  }
  static INT_PTR answer_handled(HWND hWnd, UINT uMsg, LRESULT lRes) {
    if (answers_directly(uMsg)) return static_cast<INT_PTR>(lRes);
    ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, lRes);
    return TRUE;
  }

  void finish_window() {
    HWND hWnd = m_hWnd;
    unbind(hWnd);
    m_hWnd = NULL;
    m_bDestroyed = false;
    OnFinalMessage(hWnd);
  }

  static CDialogImplBase*& pending_creation() {
    static thread_local CDialogImplBase* pending = NULL;
    return pending;
  }
  struct bindings {
    std::mutex lock;
    std::map<HWND, CDialogImplBase*> objects;
  };
  static bindings& all_bindings() {
    static bindings table;
    return table;
  }
  static CDialogImplBase* lookup(HWND hWnd) {
    bindings& table = all_bindings();
    std::lock_guard<std::mutex> guard(table.lock);
    auto found = table.objects.find(hWnd);
    return found == table.objects.end() ? NULL : found->second;
  }
  static void bind(HWND hWnd, CDialogImplBase* pThis) {
    bindings& table = all_bindings();
    std::lock_guard<std::mutex> guard(table.lock);
    table.objects[hWnd] = pThis;
  }
  static void unbind(HWND hWnd) {
    bindings& table = all_bindings();
    std::lock_guard<std::mutex> guard(table.lock);
    table.objects.erase(hWnd);
  }

  bool m_bDestroyed = false;
};

// Modeless dialog made from the dialog resource T::IDD; T provides ProcessWindowMessage (its message map).
template <class T>
class CDialogImpl : public CDialogImplBase {
 public:
  HWND Create(HWND hWndParent, LPARAM dwInitParam = 0) {
    if (!begin_creation()) return NULL;
    HWND hWnd = ::CreateDialogParamW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(T::IDD), hWndParent,
                                     T::StartDialogProc, dwInitParam);
    end_creation();
    ATLASSERT(m_hWnd == hWnd);
    return hWnd;
  }
};

}  // namespace ATL
