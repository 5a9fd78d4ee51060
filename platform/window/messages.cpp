#include "input_state.h"
#include "thread_queue.h"
#include "window_state.h"

#include <ce_internal/hwnd_encoding.h>
#include <ce_internal/remote_windows.h>
#include <ce_internal/soft_keys.h>

namespace ce::window {
namespace {

thread_local LONG last_message_time = 0;
// A count, not a flag: a procedure handling such a message may send to another thread itself and
// handle a further one while it waits.
thread_local int handling_foreign_send = 0;

bool is_remote(HWND hwnd) {
  const DWORD pid = ce::internal::hwnd_pid(hwnd);
  return hwnd && pid != 0 && pid != GetCurrentProcessId();
}

MSG make_msg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  return m;
}

// Handles every message that other threads have sent to the calling thread.
void receive_sent_messages() {
  thread_queue& q = current_queue();
  while (auto s = q.next_sent()) {
    ++handling_foreign_send;
    // The window may have been destroyed while the message was queued. The result is then 0, but
    // complete must still be called, or the sender would go on waiting.
    const LRESULT r = find_window(s->hwnd) ? call_procedure(s->hwnd, s->msg, s->wParam, s->lParam) : 0;
    --handling_foreign_send;
    s->complete(r);
  }
}

// Sent messages first, then posted ones, then the quit request, then painting, as on the device.
bool next_message(const message_filter& f, bool remove, MSG* out) {
  thread_queue& q = current_queue();
  // Marked before the search, so that a message arriving during it still counts as new for
  // WaitMessage.
  q.mark_seen();
  receive_sent_messages();
  return q.take_posted(f, remove, out) || q.take_quit(f, remove, out) ||
         next_paint_message(f.hwnd, f.min, f.max, out);
}

bool valid_filter(HWND hwnd) {
  // Besides a real window, null and -1 are accepted; -1 asks for messages that belong to no
  // window.
  return !hwnd || hwnd == reinterpret_cast<HWND>(-1) || find_window_or_fail(hwnd) != nullptr;
}

// The sender waits, handling what is sent to it meanwhile, so two threads sending to each other go on.
LRESULT send_to_other_thread(const std::shared_ptr<thread_queue>& target, HWND hwnd, UINT msg, WPARAM wParam,
                             LPARAM lParam) {
  // Shared ownership, because the sender and the receiving thread both use the object.
  auto s = std::make_shared<sent_message>();
  s->hwnd = hwnd;
  s->msg = msg;
  s->wParam = wParam;
  s->lParam = lParam;
  s->sender = ce::internal::current_thread_waker();
  current_queue();
  if (!target->send(s)) return 0;
  while (!s->done.load(std::memory_order_acquire)) {
    receive_sent_messages();
    // The reply may have come while other messages were being handled, which saves a wait. The
    // acquire load keeps the read of the result from moving ahead of it.
    if (s->done.load(std::memory_order_acquire)) break;
    ce::internal::wait(0, nullptr, false, nullptr, 0, INFINITE, true);
  }
  return s->result;
}

}  // namespace
}  // namespace ce::window

using namespace ce::window;

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!hWnd) return current_queue().post(make_msg(nullptr, Msg, wParam, lParam)) ? TRUE : FALSE;
  if (auto w = find_window(hWnd)) {
    // If the owning thread has no queue, control falls through to the invalid handle error below.
    auto q = queue_of(w->thread_id);
    if (q) return q->post(make_msg(hWnd, Msg, wParam, lParam)) ? TRUE : FALSE;
  } else if (is_remote(hWnd)) {
    return ce::internal::remote_post_message(hWnd, Msg, wParam, lParam);
  }
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return FALSE;
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto q = queue_of(idThread);
  if (!q) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return q->post(make_msg(nullptr, Msg, wParam, lParam)) ? TRUE : FALSE;
}

void WINAPI PostQuitMessage(int nExitCode) { current_queue().post_quit(nExitCode); }

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto w = find_window(hWnd);
  if (!w) {
    if (is_remote(hWnd)) {
      // A remote procedure may rightly answer 0, so success is reported separately.
      bool ok = false;
      const LRESULT r = ce::internal::remote_send_message(hWnd, Msg, wParam, lParam, &ok);
      if (!ok) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return ok ? r : 0;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // A direct call passes by the queue, so the message is handled before anything posted earlier.
  if (w->thread_id == GetCurrentThreadId()) return call_procedure(hWnd, Msg, wParam, lParam);
  auto target = queue_of(w->thread_id);
  return target ? send_to_other_thread(target, hWnd, Msg, wParam, lParam) : 0;
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // The result has three values: TRUE, 0 for WM_QUIT and -1 for an error. A loop that only tests
  // for nonzero would keep running on -1.
  if (!valid_filter(hWnd)) return -1;
  const message_filter f{hWnd, wMsgFilterMin, wMsgFilterMax};
  while (!next_message(f, true, lpMsg)) wait_for_input(true);
  last_message_time = static_cast<LONG>(lpMsg->time);
  return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg || !valid_filter(hWnd)) return FALSE;
  // Descriptors are polled first, without blocking, so that what their handlers post can be found
  // by this same call.
  wait_for_input(false);
  const message_filter f{hWnd, wMsgFilterMin, wMsgFilterMax};
  if (!next_message(f, (wRemoveMsg & PM_REMOVE) != 0, lpMsg)) return FALSE;
  last_message_time = static_cast<LONG>(lpMsg->time);
  return TRUE;
}

BOOL WINAPI WaitMessage() {
  thread_queue& q = current_queue();
  MSG paint;
  for (;;) {
    // Done on each round, since a sender would otherwise stay blocked for as long as this thread
    // waits.
    receive_sent_messages();
    if (q.arrived_since_seen() || next_paint_message(nullptr, 0, 0, &paint)) return TRUE;
    wait_for_input(true);
  }
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
  const WCHAR ch = character_of_key_down(lpMsg->wParam);
  if (ch) {
    const UINT msg = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // The character is the very next message, ahead of anything posted before.
    current_queue().post(make_msg(lpMsg->hwnd, msg, ch, lpMsg->lParam), true);
  }
  return TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg || !lpMsg->hwnd) return 0;
  auto w = find_window_or_fail(lpMsg->hwnd);
  if (!w) return 0;
  if (w->thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return 0;
  }
  last_message_time = static_cast<LONG>(lpMsg->time);
  // The soft keys belong to the menu bar before the window that has the keyboard.
  if (lpMsg->message == WM_KEYDOWN && ce::internal::press_soft_key(top_level_of(lpMsg->hwnd), lpMsg->wParam)) return 0;
  return call_procedure(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG WINAPI GetMessageTime() { return last_message_time; }

DWORD WINAPI GetMessagePos() { return 0; }

BOOL WINAPI InSendMessage() { return handling_foreign_send > 0 ? TRUE : FALSE; }
