/*
 * Maps handle values to shared kernel objects under a lock of its own, separate from
 * kernel_lock(). A lookup hands out a shared reference, so an object in use survives the closing
 * of its handle by another thread. Code that goes on to read object state takes kernel_lock()
 * after the lookup has released the table.
 */
#include "handle_table.h"

#include "thread_object.h"

#include <ce_internal/handles.h>

#include <unordered_map>

namespace ce::kernel {
namespace {

struct handle_table {
  std::mutex lock;
  std::unordered_map<uintptr_t, std::shared_ptr<kernel_object>> objects;
  uintptr_t next = first_handle_value;
};

handle_table& table() {
  static handle_table* t = new handle_table;  // outlives every static destructor that may close handles
  return *t;
}

// The caller holds t.lock. Values advance by 4 and skip those still open; after 0x7FFFFFFC the
// next candidate is 0x40000000 again.
uintptr_t next_free_value(handle_table& t) {
  for (;;) {
    const uintptr_t value = t.next;
    t.next += 4;
    if (t.next >= last_handle_value) t.next = first_handle_value;
    if (t.objects.find(value) == t.objects.end()) return value;
  }
}

}  // namespace

HANDLE insert_handle(std::shared_ptr<kernel_object> object) {
  handle_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const uintptr_t value = next_free_value(t);
  t.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<kernel_object> lookup_handle(HANDLE h) {
  handle_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  return it == t.objects.end() ? nullptr : it->second;
}

bool close_handle(HANDLE h) {
  // Must stay declared before guard: locals are destroyed in reverse order, so the lock is
  // released before the object's destructor can run.
  std::shared_ptr<kernel_object> released;  // destroyed outside the table's lock
  handle_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.objects.end()) return false;
  released = std::move(it->second);
  t.objects.erase(it);
  return true;
}

size_t handle_count() {
  handle_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  return t.objects.size();
}

}  // namespace ce::kernel

namespace ce::internal {

bool is_kernel_handle_value(HANDLE h) {
  const uintptr_t v = reinterpret_cast<uintptr_t>(h);
  return v >= ce::kernel::first_handle_value && v < ce::kernel::last_handle_value;
}

// On failure *tid is left untouched. The is_thread() test is what makes the static_cast valid.
bool thread_id_of_handle(HANDLE h, DWORD* tid) {
  auto object = ce::kernel::lookup_handle(h);
  if (!object || !object->is_thread()) return false;
  auto& thread = static_cast<ce::kernel::thread_object&>(*object);
  std::lock_guard<std::mutex> guard(ce::kernel::kernel_lock());
  // An ended thread's id may already belong to another thread.
  if (thread.ended()) return false;
  *tid = thread.tid();
  return true;
}

}  // namespace ce::internal
