// Message-map dispatch: entry order, handled flags per map, stored results, chains and map ids.
#include <atlbase.h>
#include <atlwin.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The kinds of message are kept distinct so that each one exercises a single route through the
// maps. Those named "Keeps" have one handler along the route; the "Pass" ones meet a handler that
// clears the handled flag.
const UINT kPassThenKeep = WM_USER + 1;  // two entries: the first passes it on
const UINT kPassEverywhere = WM_USER + 2;
const UINT kMemberKeeps = WM_USER + 3;
const UINT kBaseKeeps = WM_USER + 4;
const UINT kUnmapped = WM_USER + 9;

typedef std::vector<std::string> call_log;

class ChainedMember {
 public:
  // The member writes to its owner's log, so its calls and the owner's appear in one sequence.
  explicit ChainedMember(call_log& log) : m_log(log) {}
  BEGIN_MSG_MAP(ChainedMember)
    MESSAGE_HANDLER(kPassEverywhere, OnPass)
    MESSAGE_HANDLER(kMemberKeeps, OnKeep)
  END_MSG_MAP()

 private:
  LRESULT OnPass(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    m_log.push_back("member.pass");
    // Clearing the flag makes the map treat the message as unhandled, while the returned 12 is
    // still stored as the result.
    bHandled = FALSE;
    return 12;
  }
  LRESULT OnKeep(UINT, WPARAM, LPARAM, BOOL&) {
    m_log.push_back("member.keep");
    return 33;
  }
  call_log& m_log;
};

// The log lives in the base class because bases are built before members: it already exists when
// Probe hands it to m_member, and it is destroyed after m_member.
class ChainedBase {
 public:
  BEGIN_MSG_MAP(ChainedBase)
    MESSAGE_HANDLER(kBaseKeeps, OnKeep)
  END_MSG_MAP()
  call_log log;

 private:
  LRESULT OnKeep(UINT, WPARAM, LPARAM, BOOL&) {
    log.push_back("base.keep");
    return 55;
  }
};

class Probe : public ChainedBase {
 public:
  Probe() : m_member(log) {}
  // Entries are tried from top to bottom: Probe's own messages, the member's map, the command
  // entries, then the base's map. ALT_MSG_MAP(1) starts a separate list, reached only with map id
  // 1, and nothing falls through to it from map 0.
  BEGIN_MSG_MAP(Probe)
    MESSAGE_HANDLER(kPassThenKeep, OnPass)
    MESSAGE_HANDLER(kPassThenKeep, OnKeep)
    MESSAGE_HANDLER(kPassEverywhere, OnPass)
    CHAIN_MSG_MAP_MEMBER(m_member)
    COMMAND_RANGE_HANDLER(5, 7, OnCommand)
    COMMAND_ID_HANDLER(9, OnCommand)
    CHAIN_MSG_MAP(ChainedBase)
  ALT_MSG_MAP(1)
    MESSAGE_HANDLER(kPassThenKeep, OnAlternative)
  END_MSG_MAP()

 private:
  // For kPassThenKeep the 11 returned here is stored first and then overwritten by OnKeep's 22,
  // because the cleared flag lets the second entry run.
  LRESULT OnPass(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    log.push_back("pass");
    bHandled = FALSE;
    return 11;
  }
  LRESULT OnKeep(UINT, WPARAM, LPARAM, BOOL&) {
    log.push_back("keep");
    return 22;
  }
  // Logs all parts of the command in decimal, so a control handle of 0x1234 appears as 4660.
  LRESULT OnCommand(WORD code, WORD id, HWND control, BOOL&) {
    log.push_back("command " + std::to_string(id) + " code " + std::to_string(code) + " control " +
                  std::to_string(reinterpret_cast<LPARAM>(control)));
    return 44;
  }
  LRESULT OnAlternative(UINT, WPARAM, LPARAM, BOOL&) {
    log.push_back("alternative");
    return 66;
  }
  ChainedMember m_member;
};

struct dispatch_case {
  const char* name;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // 0 selects the main map and 1 the alternative one; Probe has no others.
  DWORD mapId;
  BOOL handled;
  LRESULT result;  // -1: left as the caller set it
  call_log calls;
};

// GoogleTest calls this to print a parameter in its messages, which shows the case name instead of
// raw bytes.
void PrintTo(const dispatch_case& c, std::ostream* os) { *os << c.name; }

class MessageMapDispatch : public ::testing::TestWithParam<dispatch_case> {};

TEST_P(MessageMapDispatch, RunsTheMatchingHandlersInOrderAndReportsTheLastResult) {
  const dispatch_case& c = GetParam();
  Probe probe;
  // No handler returns -1, so finding it afterwards proves that no result was stored.
  LRESULT result = -1;
  EXPECT_EQ(c.handled, probe.ProcessWindowMessage(NULL, c.message, c.wParam, c.lParam, result, c.mapId));
  EXPECT_EQ(c.result, result);
  EXPECT_EQ(c.calls, probe.log);
}

// For kPassEverywhere, Probe stores 11 and its member stores 12, both clear the flag, and the base
// has no entry: the call returns FALSE with 12 left in the result. MAKEWPARAM(7, 0x300) puts id 7
// in the low word and code 768 in the high word. Ids 4 and 8 lie just outside the range 5 to 7 and
// miss the single id 9. In map 1 kBaseKeeps finds nothing, because the chain to the base belongs
// to map 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageMapDispatch,
    ::testing::Values(
        dispatch_case{"cleared_flag_reaches_next_entry", kPassThenKeep, 0, 0, 0, TRUE, 22, {"pass", "keep"}},
        dispatch_case{"unhandled_everywhere_keeps_last_result", kPassEverywhere, 0, 0, 0, FALSE, 12,
                      {"pass", "member.pass"}},
        dispatch_case{"member_chain_handles", kMemberKeeps, 0, 0, 0, TRUE, 33, {"member.keep"}},
        dispatch_case{"base_chain_handles", kBaseKeeps, 0, 0, 0, TRUE, 55, {"base.keep"}},
        dispatch_case{"range_first_id", WM_COMMAND, MAKEWPARAM(5, 0), 0, 0, TRUE, 44,
                      {"command 5 code 0 control 0"}},
        dispatch_case{"range_last_id_any_code_and_control", WM_COMMAND, MAKEWPARAM(7, 0x300), 0x1234, 0, TRUE, 44,
                      {"command 7 code 768 control 4660"}},
        dispatch_case{"single_id", WM_COMMAND, MAKEWPARAM(9, 1), 0, 0, TRUE, 44, {"command 9 code 1 control 0"}},
        dispatch_case{"below_range", WM_COMMAND, MAKEWPARAM(4, 0), 0, 0, FALSE, -1, {}},
        dispatch_case{"between_entries", WM_COMMAND, MAKEWPARAM(8, 0), 0, 0, FALSE, -1, {}},
        dispatch_case{"unmapped_message", kUnmapped, 0, 0, 0, FALSE, -1, {}},
        dispatch_case{"alternative_map", kPassThenKeep, 0, 0, 1, TRUE, 66, {"alternative"}},
        dispatch_case{"alternative_map_lacks_entry", kBaseKeeps, 0, 0, 1, FALSE, -1, {}},
        dispatch_case{"unknown_map_id_runs_nothing", kPassThenKeep, 0, 0, 2, FALSE, -1, {}}),
    [](const ::testing::TestParamInfo<dispatch_case>& info) { return std::string(info.param.name); });

TEST(MessageMapIds, UnknownIdIsTracedAndAsserted) {
  ce_testing::debug_capture capture;
  Probe probe;
  LRESULT result = 0;
  // Command 5 is mapped in map 0, so the FALSE here comes from the unknown map id 7 and not from
  // the message.
  EXPECT_FALSE(probe.ProcessWindowMessage(NULL, WM_COMMAND, MAKEWPARAM(5, 0), 0, result, 7));
#ifdef _DEBUG
  // Trace and assertion text are expected in debug builds only. The assertion is reported rather
  // than fatal, since the call returns and the test goes on to read the capture.
  EXPECT_TRUE(capture.contains("Invalid message map ID (7)\n"));
  EXPECT_TRUE(capture.contains("Assertion failed: 0"));
#endif
}

}  // namespace
