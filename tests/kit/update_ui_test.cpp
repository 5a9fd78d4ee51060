// The UI-update part: one zeroed state record per map entry, the terminator counted; duplicate ids
// reported pair by pair; elements registered only for real windows.
#include <atlbase.h>
#include <atlframe.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

namespace {

// The class passes itself to the base template, which lets the base find the map through
// GetUpdateUIMap without a virtual call.
class EmptyMap : public CUpdateUI<EmptyMap> {
 public:
  BEGIN_UPDATE_UI_MAP(EmptyMap)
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

TEST(UpdateUI, EmptyMapHoldsOneZeroRecordForItsTerminator) {
  EmptyMap part;
  ASSERT_EQ(EmptyMap::GetUpdateUIMap(), part.m_pUIMap);
  // The map is empty but for its terminator, id 0xFFFF with type 0. That entry still gets a data
  // record, so index 0 is valid even here.
  EXPECT_EQ(0xFFFF, part.m_pUIMap[0].m_nID);
  EXPECT_EQ(0, part.m_pUIMap[0].m_wType);
  ASSERT_NE(nullptr, part.m_pUIData);
  EXPECT_TRUE(is_zero(part.m_pUIData[0]));
  EXPECT_TRUE(part.m_UIElements.empty());
  EXPECT_EQ(0, part.m_wDirtyType);
  EXPECT_FALSE(part.m_bBlockAccelerators);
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

TEST(UpdateUI, RecordTextsAreOwnedAndFreed) {
  EmptyMap part;
  part.m_pUIData[0].m_wState = CUpdateUIBase::UPDUI_TEXT;
  // The test never deletes this array: once stored in the record it belongs to the part. It must
  // come from new[], to match how such texts are released.
  part.m_pUIData[0].m_lpstrText = new WCHAR[8]();
  // Freed by the destructor: a leak shows under the address sanitizer.
}

}  // namespace
