// The UI-update part: one zeroed state record per map entry, the terminator counted; duplicate ids
// reported pair by pair; elements registered only for real windows; texts owned by their records.
#include <atlbase.h>
#include <atlframe.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Array allocations of the thread while a watching lives: the part's records and texts are arrays.
struct array_watch {
  std::vector<std::pair<void*, size_t>> allocated;
  std::vector<void*> freed;
};

thread_local array_watch* active_watch = nullptr;

class watching {
 public:
  watching() { active_watch = &record_; }
  ~watching() { active_watch = nullptr; }
  const array_watch& record() const { return record_; }
  bool freed(const void* p) const {
    for (const void* f : record_.freed) {
      if (f == p) return true;
    }
    return false;
  }

 private:
  array_watch record_;
};

// Runs note on the active watch, if any, with watching paused (the note itself allocates).
template <class Note>
void note_on_watch(Note note) {
  if (array_watch* w = active_watch) {
    active_watch = nullptr;
    note(*w);
    active_watch = w;
  }
}

}  // namespace

// Fresh arrays come back dirty, so that only a real clearing leaves them zero.
void* operator new[](size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  std::memset(p, 0xA5, size);
  note_on_watch([&](array_watch& w) { w.allocated.emplace_back(p, size); });
  return p;
}

void operator delete[](void* p) noexcept {
  if (p) note_on_watch([&](array_watch& w) { w.freed.push_back(p); });
  std::free(p);
}

void operator delete[](void* p, size_t) noexcept { operator delete[](p); }

namespace {

// The class passes itself to the base template, which lets the base find the map through
// GetUpdateUIMap without a virtual call.
class EmptyMap : public CUpdateUI<EmptyMap> {
 public:
  BEGIN_UPDATE_UI_MAP(EmptyMap)
  END_UPDATE_UI_MAP()
};

class ThreeCommands : public CUpdateUI<ThreeCommands> {
 public:
  BEGIN_UPDATE_UI_MAP(ThreeCommands)
    UPDATE_ELEMENT(1, UPDUI_MENUPOPUP)
    UPDATE_ELEMENT(2, UPDUI_TOOLBAR)
    UPDATE_ELEMENT(3, UPDUI_MENUBAR | UPDUI_TEXT)
  END_UPDATE_UI_MAP()
};

class DuplicateIds : public CUpdateUI<DuplicateIds> {
 public:
  BEGIN_UPDATE_UI_MAP(DuplicateIds)
    UPDATE_ELEMENT(5, UPDUI_TOOLBAR)
    UPDATE_ELEMENT(6, UPDUI_TOOLBAR)
    UPDATE_ELEMENT(5, UPDUI_CHILDWINDOW)
  END_UPDATE_UI_MAP()
};

bool is_zero(const CUpdateUIBase::_AtlUpdateUIData& record) {
  return record.m_wState == 0 && record.m_lpData == nullptr;
}

// The records the part made: how many, and whether each is zero.
template <class Part>
void expect_zeroed_records(size_t entries) {
  watching w;
  Part part;
  ASSERT_EQ(w.record().allocated.size(), 1u);
  EXPECT_EQ(w.record().allocated[0].first, part.m_pUIData);
  EXPECT_EQ(w.record().allocated[0].second, entries * sizeof(CUpdateUIBase::_AtlUpdateUIData));
  for (size_t i = 0; i < entries; ++i) EXPECT_TRUE(is_zero(part.m_pUIData[i])) << i;
}

TEST(UpdateUI, EachMapEntryAndTheTerminatorGetAZeroedRecord) {
  expect_zeroed_records<EmptyMap>(1);
  expect_zeroed_records<ThreeCommands>(4);
  EXPECT_EQ(ThreeCommands::GetUpdateUIMap(), ThreeCommands().m_pUIMap);
}

TEST(UpdateUI, DuplicateIdsAreAssertedForEachOrderedPairAndThePartIsBuiltAnyway) {
  ce_testing::debug_capture capture;
  DuplicateIds part;
  ASSERT_NE(nullptr, part.m_pUIData);
  // Three entries and the terminator make four records, indices 0 to 3.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(is_zero(part.m_pUIData[i])) << i;
#ifdef _DEBUG
  int reports = 0;
  for (const std::string& line : capture.lines()) {
    if (line.find("Assertion failed: m_pUIMap[j].m_nID != m_pUIMap[i].m_nID") != std::string::npos) ++reports;
  }
  // Ids 5, 6, 5 sit at indices 0, 1, 2. The check compares each entry with every other one, so the
  // equal pair is met as (0, 2) and as (2, 0): two reports.
  EXPECT_EQ(2, reports);
#endif
}

TEST(UpdateUI, NullElementsAreRefused) {
  EmptyMap part;
  // No window is created for this value; it only has to differ from null.
  HWND some_window = reinterpret_cast<HWND>(0x1000);
  EXPECT_FALSE(part.UIAddToolBar(NULL));
  EXPECT_FALSE(part.UIAddChildWindowContainer(NULL));
  EXPECT_TRUE(part.UIAddToolBar(some_window));
  EXPECT_TRUE(part.UIAddChildWindowContainer(some_window));
  // The two refused calls leave no entry behind, and the accepted ones stand in the order they
  // were added.
  ASSERT_EQ(2u, part.m_UIElements.size());
  EXPECT_EQ(CUpdateUIBase::UPDUI_TOOLBAR, part.m_UIElements[0].m_wType);
  EXPECT_EQ(CUpdateUIBase::UPDUI_CHILDWINDOW, part.m_UIElements[1].m_wType);
}

TEST(UpdateUI, ARecordFreesItsTextOnlyWhenItHoldsOne) {
  static WCHAR not_owned[] = u"borrowed";
  WCHAR* owned = nullptr;
  void* records = nullptr;
  watching w;
  {
    ThreeCommands part;
    records = part.m_pUIData;
    owned = new WCHAR[8]();
    part.m_pUIData[2].m_wState = CUpdateUIBase::UPDUI_TEXT;
    part.m_pUIData[2].m_lpstrText = owned;
    part.m_pUIData[1].m_lpData = not_owned;  // no UPDUI_TEXT: not the record's to free
  }
  EXPECT_TRUE(w.freed(owned));
  EXPECT_TRUE(w.freed(records));
  EXPECT_FALSE(w.freed(not_owned));
}

}  // namespace
