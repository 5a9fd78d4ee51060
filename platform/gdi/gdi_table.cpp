#include "gdi_table.h"

#include <deque>
#include <vector>

namespace ce::gdi {
namespace {

// A handle: bit 31, a 7-bit generation (bits 24-30), the slot (bits 4-23) and the kind (bits 0-3). The
// generation changes when a slot is reused, so a deleted handle does not come back as another object.
constexpr uintptr_t handle_bit = 0x80000000u;
constexpr unsigned slot_shift = 4;
constexpr uintptr_t slot_mask = 0xFFFFF;
constexpr unsigned generation_shift = 24;
constexpr unsigned generation_mask = 0x7F;

struct slot {
  unsigned generation = 0;
  bool used = false;
  gdi_object object;
};

// Freed slots are reused oldest first and only once this many wait, so a deleted handle names no other
// object until that many deletions times the generations have passed (a paint's brush and context are
// made and deleted on every paint).
constexpr size_t free_slots_kept = 1024;

struct table {
  std::vector<slot> slots;
  std::deque<size_t> free;
};

table& the_table() {
  static table t;
  return t;
}

HGDIOBJ handle_of(size_t index, const slot& s) {
  const uintptr_t value = handle_bit | (uintptr_t(s.generation & generation_mask) << generation_shift) |
                          (uintptr_t(index) << slot_shift) | uintptr_t(s.object.kind);
  return reinterpret_cast<HGDIOBJ>(value);
}

slot* slot_of_locked(HGDIOBJ handle) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  if ((value & ~uintptr_t(0xFFFFFFFF)) != 0 || !(value & handle_bit)) return nullptr;
  const size_t index = (value >> slot_shift) & slot_mask;
  table& t = the_table();
  if (index >= t.slots.size()) return nullptr;
  slot& s = t.slots[index];
  return s.used && handle_of(index, s) == handle ? &s : nullptr;
}

}  // namespace

std::mutex& table_lock() {
  static std::mutex lock;
  return lock;
}

HGDIOBJ add_object_locked(gdi_object object) {
  table& t = the_table();
  size_t index;
  if (t.free.size() > free_slots_kept || (!t.free.empty() && t.slots.size() > slot_mask)) {
    index = t.free.front();
    t.free.pop_front();
  } else {
    if (t.slots.size() > slot_mask) return nullptr;
    index = t.slots.size();
    t.slots.emplace_back();
  }
  slot& s = t.slots[index];
  s.used = true;
  s.object = std::move(object);
  return handle_of(index, s);
}

gdi_object* find_object_locked(HGDIOBJ handle) {
  slot* s = slot_of_locked(handle);
  return s ? &s->object : nullptr;
}

bool remove_object_locked(HGDIOBJ handle) {
  slot* s = slot_of_locked(handle);
  if (!s || s->object.stock) return false;
  s->used = false;
  s->object = gdi_object{};
  ++s->generation;
  the_table().free.push_back(static_cast<size_t>(s - the_table().slots.data()));
  return true;
}

HGDIOBJ add_object(gdi_object object) {
  std::lock_guard<std::mutex> guard(table_lock());
  return add_object_locked(std::move(object));
}

bool find_object(HGDIOBJ handle, object_kind kind, gdi_object* copy) {
  std::lock_guard<std::mutex> guard(table_lock());
  gdi_object* found = find_object_locked(handle);
  if (!found || found->kind != kind) return false;
  if (copy) *copy = *found;
  return true;
}

}  // namespace ce::gdi
