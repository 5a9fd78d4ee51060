// One message queue per thread: posted messages, messages sent from other threads, the quit request.
#pragma once

#include <ce_internal/wait.h>
#include <windows.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace ce::window {

// A message sent from another thread; the sender waits until done.
struct sent_message {
  HWND hwnd = nullptr;
  UINT msg = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  LRESULT result = 0;
  std::atomic<bool> done{false};
  std::shared_ptr<ce::internal::waker> sender;
  void complete(LRESULT r);
};

struct message_filter {
  HWND hwnd = nullptr;  // null: any; (HWND)-1: thread messages only
  UINT min = 0;
  UINT max = 0;
  bool matches(const MSG& m) const;
  bool matches_message(UINT msg) const;
};

class thread_queue {
 public:
  thread_queue(DWORD thread_id, std::shared_ptr<ce::internal::waker> waker);
  ~thread_queue();
  thread_queue(const thread_queue&) = delete;
  thread_queue& operator=(const thread_queue&) = delete;

  DWORD thread_id() const { return thread_id_; }

  // False (ERROR_NOT_ENOUGH_QUOTA) when the queue is full.
  bool post(const MSG& m, bool at_front = false);
  // False when the thread has gone: the message is completed with 0 at once.
  bool send(const std::shared_ptr<sent_message>& s);
  void post_quit(int code);
  // Wakes the owner's message wait (a window of it needs painting).
  void notify();

  std::shared_ptr<sent_message> next_sent();
  bool take_posted(const message_filter& f, bool remove, MSG* out);
  bool take_quit(const message_filter& f, bool remove, MSG* out);
  bool has_anything() const;
  // WaitMessage: whether something arrived since the owner last looked, and the mark that it looked.
  bool arrived_since_seen() const;
  void mark_seen();

  // Drops the posted messages of a window that goes and ends the sends to it with 0.
  void drop_for(HWND hwnd);
  // The owner thread ends: no more messages; waiting senders are released with 0.
  void close();

 private:
  void arrived_locked();

  const DWORD thread_id_;
  const std::shared_ptr<ce::internal::waker> waker_;
  mutable std::mutex lock_;
  std::deque<MSG> posted_;
  std::deque<std::shared_ptr<sent_message>> sent_;
  bool quit_ = false;
  int quit_code_ = 0;
  bool closed_ = false;
  unsigned long long arrivals_ = 0;
  unsigned long long seen_ = 0;
};

// The calling thread's queue, created on first use.
thread_queue& current_queue();
// Another thread's queue, null when that thread has none.
std::shared_ptr<thread_queue> queue_of(DWORD thread_id);

// Waits (or only looks, when !block) for the thread's waker and its registered descriptors, and runs the
// handlers of the descriptors that are ready.
void wait_for_input(bool block);

}  // namespace ce::window
