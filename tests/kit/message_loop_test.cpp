// The message loop (idle phases, filters, quit) and the module's registry of loops per thread.
#include <atlbase.h>
#include <atlapp.h>
#include <ce_testing/kernel.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

typedef std::vector<std::string> event_log;

class RecordingFilter : public CMessageFilter {
 public:
  // The log is held by reference, so it must outlive the filter. Several filters and idle handlers
  // write to one log, which is what makes the order of calls between objects checkable.
  RecordingFilter(const char* name, event_log& log, std::function<BOOL(const MSG&)> answer)
      : m_name(name), m_log(log), m_answer(std::move(answer)) {}
  // Logs the message as its offset from WM_USER, so WM_USER + 2 seen by "second" becomes "second
  // 2". The entry is written before the answer runs, so whatever the answer does to the loop comes
  // after it in the log.
  BOOL PreTranslateMessage(MSG* pMsg) override {
    m_log.push_back(m_name + " " + std::to_string(pMsg->message - WM_USER));
    return m_answer(*pMsg);
  }

 private:
  std::string m_name;
  event_log& m_log;
  std::function<BOOL(const MSG&)> m_answer;
};

class RecordingIdleHandler : public CIdleHandler {
 public:
  // Without a work function the handler only logs. The std::function is then empty, and calling it
  // would throw, hence the test in OnIdle.
  RecordingIdleHandler(const char* name, event_log& log, std::function<void(int)> work = nullptr)
      : m_name(name), m_log(log), m_work(std::move(work)) {}
  BOOL OnIdle() override {
    m_log.push_back(m_name + " idle");
    // The work receives the number of earlier calls, 0 on the first one, because the counter moves
    // only afterwards. Tests use that number to script a different step for each idle phase.
    if (m_work) m_work(m_calls);
    ++m_calls;
    return TRUE;
  }

 private:
  std::string m_name;
  event_log& m_log;
  std::function<void(int)> m_work;
  int m_calls = 0;
};

// ASSERT_TRUE needs a function returning void, and a failure leaves only this helper: the calling
// test goes on with the failure recorded.
void post(UINT message) { ASSERT_TRUE(::PostThreadMessageW(::GetCurrentThreadId(), message, 0, 0)); }

// A thread has a message queue once it has called a message function.
void make_queue() {
  MSG msg;
  ::PeekMessageW(&msg, NULL, 0, 0, PM_NOREMOVE);
}

TEST(MessageLoop, FiltersSeeEachMessageLastRegisteredFirstUntilOneConsumesIt) {
  event_log log;
  RecordingFilter first("first", log, [](const MSG&) { return FALSE; });
  // TRUE for WM_USER + 1 consumes that message, so "first" must not log it. WM_USER + 2 gets FALSE
  // here and travels on to "first".
  RecordingFilter second("second", log, [](const MSG& msg) { return msg.message == WM_USER + 1; });
  CMessageLoop loop;
  ASSERT_TRUE(loop.AddMessageFilter(&first));
  ASSERT_TRUE(loop.AddMessageFilter(&second));
  // Posting to a thread that has no queue yet fails, so the queue must exist before the first
  // post.
  make_queue();
  post(WM_USER + 1);
  post(WM_USER + 2);
  ::PostQuitMessage(3);
  // The capture has to be in place before Run, since the trace it looks for is written as Run
  // ends.
  ce_testing::debug_capture capture;
  // Run hands back the exit code given to PostQuitMessage, here 3.
  EXPECT_EQ(3, loop.Run());
  EXPECT_EQ((event_log{"second 1", "second 2", "first 2"}), log);
#ifdef _DEBUG
  EXPECT_TRUE(capture.contains("CMessageLoop::Run - exiting\n"));
#endif
}

TEST(MessageLoop, IdleHandlersRunOnceWhenTheQueueEmptiesAndAgainOnlyAfterRealWork) {
  event_log log;
  // Each idle phase queues the next step: real work, then only messages that do not end an idle phase.
  RecordingIdleHandler first("first", log, [](int call) {
    if (call == 0) post(WM_USER + 1);
    if (call == 1) {
      post(WM_MOUSEMOVE);
      post(WM_PAINT);
      post(0x0118);
      ::PostQuitMessage(0);
    }
  });
  RecordingIdleHandler second("second", log);
  CMessageLoop loop;
  ASSERT_TRUE(loop.AddIdleHandler(&first));
  ASSERT_TRUE(loop.AddIdleHandler(&second));
  EXPECT_EQ(0, loop.Run());
  // Two phases of two handlers give four entries. If one of the three frequent messages counted as
  // work, another "first idle" would follow.
  EXPECT_EQ((event_log{"first idle", "second idle", "first idle", "second idle"}), log);
}

// A dialog created from inside a dispatch registers its filter and idle handler while the loop is calling
// the ones it has: those calls finish over the lists as they were, and the new ones take part from then on.
TEST(MessageLoop, FiltersAndIdleHandlersRegisteredWhileTheLoopCallsThemJoinLater) {
  event_log log;
  CMessageLoop loop;
  RecordingFilter late_filter("late", log, [](const MSG&) { return FALSE; });
  RecordingIdleHandler late_idle("late", log);
  // Enough registrations that the lists must grow into new storage.
  const int kLateOnes = 64;
  RecordingFilter first("first", log, [](const MSG&) { return FALSE; });
  // The lambda captures by reference, so it can register on the very loop that is calling it. It
  // returns FALSE, so the message still has to reach "first" after the list has grown.
  RecordingFilter registering("registering", log, [&](const MSG& msg) {
    if (msg.message == WM_USER + 1) {
      // The same object is added 64 times. The loop keeps duplicates as separate entries, as the
      // 64 "late idle" entries expected below show for the idle handlers.
      for (int i = 0; i < kLateOnes; ++i) loop.AddMessageFilter(&late_filter);
    }
    return FALSE;
  });
  RecordingIdleHandler registering_idle("registering", log, [&](int call) {
    if (call == 0) {
      for (int i = 0; i < kLateOnes; ++i) loop.AddIdleHandler(&late_idle);
      post(WM_USER + 1);
    }
    // The quit is posted from the first handler of the second phase, yet that phase still runs to
    // its end, so the late handlers get their one turn before Run returns.
    if (call == 1) ::PostQuitMessage(0);
  });
  RecordingIdleHandler second_idle("second", log);
  ASSERT_TRUE(loop.AddMessageFilter(&first));
  ASSERT_TRUE(loop.AddMessageFilter(&registering));
  ASSERT_TRUE(loop.AddIdleHandler(&registering_idle));
  ASSERT_TRUE(loop.AddIdleHandler(&second_idle));
  make_queue();
  EXPECT_EQ(0, loop.Run());
  // Phase one calls only the two original handlers although 64 were added during it. Message 1
  // then visits "registering" and "first", with no "late 1" although the filters were added during
  // that dispatch. Phase two calls the two originals and then the 64 late ones.
  event_log expected = {"registering idle", "second idle", "registering 1", "first 1", "registering idle",
                        "second idle"};
  expected.insert(expected.end(), kLateOnes, "late idle");
  EXPECT_EQ(expected, log);
}

TEST(MessageLoop, IdleMessagesAreTheFrequentOnes) {
  const struct {
    UINT message;
    BOOL idle;
  } cases[] = {{WM_MOUSEMOVE, FALSE}, {WM_PAINT, FALSE}, {0x0118, FALSE}, {WM_USER, TRUE},
               {WM_KEYDOWN, TRUE},    {WM_TIMER, TRUE}};
  for (const auto& c : cases) {
    MSG msg = {};
    msg.message = c.message;
    // The message number is streamed so that a failure tells which row of the table broke.
    EXPECT_EQ(c.idle, CMessageLoop::IsIdleMessage(&msg)) << c.message;
  }
}

TEST(AppModule, LoopRegistryExistsOnlyBetweenInitAndTerm) {
  CAppModule module;
  CMessageLoop loop;
  // Before Init there is no registry, so adding reports failure and looking up gives null instead
  // of crashing.
  EXPECT_FALSE(module.AddMessageLoop(&loop));
  EXPECT_EQ(nullptr, module.GetMessageLoop());
  ASSERT_EQ(S_OK, module.Init(NULL, ::GetModuleHandleW(NULL)));
  EXPECT_TRUE(module.AddMessageLoop(&loop));
  EXPECT_EQ(&loop, module.GetMessageLoop(::GetCurrentThreadId()));
  // Term discards the registrations but not the loop itself, which is a local of this test.
  module.Term();
  EXPECT_EQ(nullptr, module.GetMessageLoop());
  EXPECT_FALSE(module.RemoveMessageLoop());
}

TEST(AppModule, EachThreadHasAtMostOneLoopAndRemovesOnlyItsOwn) {
  CAppModule module;
  ASSERT_EQ(S_OK, module.Init(NULL, ::GetModuleHandleW(NULL)));
  CMessageLoop mine, second, theirs;
  ASSERT_TRUE(module.AddMessageLoop(&mine));
  EXPECT_FALSE(module.AddMessageLoop(&second));
  // The id is written on the other thread and read here only after join, which orders the two
  // accesses.
  DWORD other_thread = 0;
  std::thread([&] {
    other_thread = ::GetCurrentThreadId();
    EXPECT_TRUE(module.AddMessageLoop(&theirs));
  }).join();
  EXPECT_EQ(&mine, module.GetMessageLoop());
  EXPECT_EQ(&theirs, module.GetMessageLoop(other_thread));
  EXPECT_TRUE(module.RemoveMessageLoop());
  EXPECT_FALSE(module.RemoveMessageLoop());
  EXPECT_EQ(nullptr, module.GetMessageLoop());
  // The other thread has ended by now, but its entry stays: registrations are filed by thread id
  // and go away by removal, not by the thread's exit.
  EXPECT_EQ(&theirs, module.GetMessageLoop(other_thread));
}

TEST(AppModule, ThreadsRegisterAndLookUpTheirLoopsConcurrently) {
  CAppModule module;
  ASSERT_EQ(S_OK, module.Init(NULL, ::GetModuleHandleW(NULL)));
  // The threads only count failures, and the one assertion runs on the test's thread after the
  // joins.
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        CMessageLoop loop;
        // The order matters: add, look up, remove, with evaluation stopping at the first failure.
        // A failed lookup skips the removal, so later rounds on that thread can fail too, and the
        // count may exceed the number of original faults. Removal also has to come before the loop
        // goes out of scope at the end of the round.
        if (!module.AddMessageLoop(&loop) || module.GetMessageLoop() != &loop || !module.RemoveMessageLoop()) {
          ++failures;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(0, failures.load());
}

TEST(CommonControls, InitialisationPassesARecordOfEightBytes) {
  // Two 32-bit members with no padding make 8 bytes. The size matters because callers put it into
  // the record's own size field.
  EXPECT_EQ(8u, sizeof(INITCOMMONCONTROLSEX));
  EXPECT_TRUE(AtlInitCommonControls(ICC_DATE_CLASSES));
}

}  // namespace
