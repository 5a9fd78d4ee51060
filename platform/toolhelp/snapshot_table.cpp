/*
 * Keeps open snapshots in one process-wide map and hands out their records one at a time.
 * Inserting a snapshot yields its handle, the deliver functions look it up and advance its
 * position, and closing removes it. One mutex covers these steps, so threads that share a handle
 * also share its positions.
 */
#include "snapshot_table.h"

#include <map>
#include <mutex>

namespace ce::toolhelp {
namespace {

static_assert(sizeof(uintptr_t) == 8, "snapshot handles need values above 2^32");
constexpr uintptr_t first_snapshot_value = uintptr_t(1) << 32;

struct open_snapshot {
  snapshot_lists lists;
  size_t next_process = 0;
  size_t next_thread = 0;
};

struct snapshot_table {
  std::mutex lock;
  std::map<uintptr_t, open_snapshot> snapshots;
  uintptr_t next_value = first_snapshot_value;
};

snapshot_table& table() {
  static snapshot_table* the_table = new snapshot_table;  // used until exit, by any thread
  return *the_table;
}

// Serves both record kinds; the two member pointers pick the list and its position, so walking
// processes does not move the thread walk.
template <typename Record>
BOOL deliver(HANDLE h, step how, Record* record, std::vector<Record> snapshot_lists::*list,
             size_t open_snapshot::*position) {
  if (!record) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  snapshot_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const auto it = t.snapshots.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.snapshots.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The caller must set dwSize beforehand; it is read only once the handle has been found.
  if (record->dwSize != sizeof(Record)) {
    SetLastError(ERROR_BAD_LENGTH);
    return FALSE;
  }
  open_snapshot& snapshot = it->second;
  size_t& next = snapshot.*position;
  // With three records, first gives record 0, next gives 1 and 2, and a further next fails with
  // the position left at 3, until first rewinds it.
  if (how == step::first) next = 0;
  const std::vector<Record>& records = snapshot.lists.*list;
  if (next >= records.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *record = records[next++];
  return TRUE;
}

}  // namespace

HANDLE insert_snapshot(snapshot_lists lists) {
  snapshot_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  // Counting up only means a closed handle's value is not given to a later snapshot.
  const uintptr_t value = t.next_value++;
  t.snapshots[value].lists = std::move(lists);
  return reinterpret_cast<HANDLE>(value);
}

bool close_snapshot(HANDLE h) {
  open_snapshot closed;  // freed after the lock is released
  snapshot_table& t = table();
  std::lock_guard<std::mutex> guard(t.lock);
  const auto it = t.snapshots.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.snapshots.end()) return false;
  closed = std::move(it->second);
  t.snapshots.erase(it);
  return true;
}

BOOL deliver_process(HANDLE h, step how, PROCESSENTRY32* record) {
  return deliver(h, how, record, &snapshot_lists::processes, &open_snapshot::next_process);
}

BOOL deliver_thread(HANDLE h, step how, THREADENTRY32* record) {
  return deliver(h, how, record, &snapshot_lists::threads, &open_snapshot::next_thread);
}

}  // namespace ce::toolhelp
