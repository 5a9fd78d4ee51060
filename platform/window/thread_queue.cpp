/*
 * Holds what each thread has waiting: posted messages, sends from other threads and a quit
 * request. A thread's queue is made by its first current_queue call and listed in a registry,
 * where other threads find it with queue_of. Whatever arrives raises a counter and pokes the
 * owner's waker, so a wait can tell new input from input already looked at. When the thread ends,
 * its queue leaves the registry and is closed, which releases the senders still waiting on it.
 */
#include "thread_queue.h"

#include "window_state.h"

#include <algorithm>
#include <unordered_map>

namespace ce::window {
namespace {

// As on the device, a queue holds at most this many posted messages.
constexpr size_t max_posted = 10000;

std::mutex& registry_lock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<DWORD, std::shared_ptr<thread_queue>>& registry() {
  static std::unordered_map<DWORD, std::shared_ptr<thread_queue>> queues;
  return queues;
}

// Owns the calling thread's queue; when the thread ends, its queue and its windows go with it.
struct queue_holder {
  std::shared_ptr<thread_queue> queue;
  // The order matters: first queue_of stops finding the queue, then close refuses posts and sends
  // from threads that still hold a pointer to it, and last the windows go.
  ~queue_holder() {
    if (!queue) return;
    {
      // Held only for the erase, so close and the window cleanup run without the registry lock.
      std::lock_guard<std::mutex> guard(registry_lock());
      registry().erase(queue->thread_id());
    }
    queue->close();
    forget_windows_of_thread(queue->thread_id());
  }
};

thread_local queue_holder this_thread_queue;

}  // namespace

void sent_message::complete(LRESULT r) {
  result = r;
  // The result is written before this release store, so a sender that sees done with an acquire
  // load also sees the result. The poke comes last, so a woken sender finds done already set.
  done.store(true, std::memory_order_release);
  if (sender) sender->poke();
}

// Both ends of the range count: 0x100 to 0x108 lets 0x108 through. Zero for both means no range at
// all.
bool message_filter::matches_message(UINT msg) const { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

bool message_filter::matches(const MSG& m) const {
  if (hwnd == reinterpret_cast<HWND>(-1)) {
    if (m.hwnd) return false;
  } else if (hwnd && m.hwnd != hwnd) {
    return false;
  }
  return matches_message(m.message);
}

thread_queue::thread_queue(DWORD thread_id, std::shared_ptr<ce::internal::waker> waker)
    : thread_id_(thread_id), waker_(std::move(waker)) {}

thread_queue::~thread_queue() { close(); }

// Call with lock_ held. The counter records the arrival even if the owner is not waiting at the
// time of the poke.
void thread_queue::arrived_locked() {
  ++arrivals_;
  waker_->poke();
}

bool thread_queue::post(const MSG& m, bool at_front) {
  std::lock_guard<std::mutex> guard(lock_);
  if (closed_ || posted_.size() >= max_posted) {
    // A closed queue is reported as a missing thread, even though it is also empty.
    SetLastError(closed_ ? ERROR_INVALID_THREAD_ID : ERROR_NOT_ENOUGH_QUOTA);
    return false;
  }
  if (at_front)
    posted_.push_front(m);
  else
    posted_.push_back(m);
  arrived_locked();
  return true;
}

bool thread_queue::send(const std::shared_ptr<sent_message>& s) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!closed_) {
      sent_.push_back(s);
      arrived_locked();
      return true;
    }
  }
  // Completed outside the lock, so the sender's waker is not poked while lock_ is held.
  s->complete(0);
  return false;
}

void thread_queue::post_quit(int code) {
  std::lock_guard<std::mutex> guard(lock_);
  // Quit is a flag and not a queued message: it takes no room in posted_, and a second request
  // before the first is taken just replaces the code.
  quit_ = true;
  quit_code_ = code;
  arrived_locked();
}

void thread_queue::notify() {
  std::lock_guard<std::mutex> guard(lock_);
  arrived_locked();
}

std::shared_ptr<sent_message> thread_queue::next_sent() {
  std::lock_guard<std::mutex> guard(lock_);
  if (sent_.empty()) return nullptr;
  auto s = sent_.front();
  sent_.pop_front();
  return s;
}

bool thread_queue::take_posted(const message_filter& f, bool remove, MSG* out) {
  std::lock_guard<std::mutex> guard(lock_);
  // The oldest match wins; messages before it that the filter rejects keep their place.
  auto it = std::find_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return f.matches(m); });
  if (it == posted_.end()) return false;
  *out = *it;
  if (remove) posted_.erase(it);
  return true;
}

bool thread_queue::take_quit(const message_filter& f, bool remove, MSG* out) {
  std::lock_guard<std::mutex> guard(lock_);
  // Only the message range is tested. WM_QUIT belongs to no window, so a window filter does not
  // hold it back.
  if (!quit_ || !f.matches_message(WM_QUIT)) return false;
  *out = MSG{};
  out->message = WM_QUIT;
  out->wParam = static_cast<WPARAM>(quit_code_);
  out->time = GetTickCount();
  if (remove) quit_ = false;
  return true;
}

bool thread_queue::has_anything() const {
  std::lock_guard<std::mutex> guard(lock_);
  // Pending paints are not counted here, because they live as flags on the windows.
  return quit_ || !posted_.empty() || !sent_.empty();
}

bool thread_queue::arrived_since_seen() const {
  std::lock_guard<std::mutex> guard(lock_);
  // With 3 arrivals and 2 seen there is something new; mark_seen makes both 3 without removing any
  // message.
  return arrivals_ != seen_;
}

void thread_queue::mark_seen() {
  std::lock_guard<std::mutex> guard(lock_);
  seen_ = arrivals_;
}

void thread_queue::drop_for(HWND hwnd) {
  // Declared outside the locked block so that the senders are completed after lock_ is released.
  std::deque<std::shared_ptr<sent_message>> dropped;
  {
    std::lock_guard<std::mutex> guard(lock_);
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(), [&](const MSG& m) { return m.hwnd == hwnd; }),
                  posted_.end());
    // The stable partition keeps the remaining sends in the order they arrived.
    auto keep = std::stable_partition(sent_.begin(), sent_.end(), [&](const auto& s) { return s->hwnd != hwnd; });
    dropped.assign(keep, sent_.end());
    sent_.erase(keep, sent_.end());
  }
  for (auto& s : dropped) s->complete(0);
}

void thread_queue::close() {
  std::deque<std::shared_ptr<sent_message>> pending;
  {
    std::lock_guard<std::mutex> guard(lock_);
    closed_ = true;
    // Swapping empties the queue under the lock. A second close, as from the destructor after
    // queue_holder, finds nothing left to complete.
    pending.swap(sent_);
    posted_.clear();
  }
  for (auto& s : pending) s->complete(0);
}

thread_queue& current_queue() {
  auto& holder = this_thread_queue;
  // The holder is thread-local and needs no lock; only the shared registry does.
  if (!holder.queue) {
    holder.queue = std::make_shared<thread_queue>(GetCurrentThreadId(), ce::internal::current_thread_waker());
    std::lock_guard<std::mutex> guard(registry_lock());
    registry()[holder.queue->thread_id()] = holder.queue;
  }
  return *holder.queue;
}

std::shared_ptr<thread_queue> queue_of(DWORD thread_id) {
  std::lock_guard<std::mutex> guard(registry_lock());
  auto it = registry().find(thread_id);
  // The shared pointer keeps the queue alive if its thread ends meanwhile; a post to it then fails
  // instead of touching freed memory.
  return it == registry().end() ? nullptr : it->second;
}

void drop_messages_for(HWND hwnd, DWORD thread_id) {
  if (auto q = queue_of(thread_id)) q->drop_for(hwnd);
}

}  // namespace ce::window
