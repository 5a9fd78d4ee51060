// Drives a usage monitor through passes whose thread tables and elapsed ticks the test writes down.
#pragma once

#include "usage_monitor.h"

#include <ce_testing/process_table.h>

#include <boost/bind/bind.hpp>

#include <vector>

namespace monitor_testing {

typedef std::vector<ce_testing::fake_process> process_list;

ce_testing::fake_thread thread_ms(DWORD tid, ULONGLONG kernel_ms, ULONGLONG user_ms);
ce_testing::fake_process process(DWORD pid, const std::u16string& exe, std::vector<ce_testing::fake_thread> threads);

struct scripted_pass {
  process_list table;                 // what this pass's thread snapshot reads
  DWORD elapsed = 3000;               // ticks from the previous pass's last reading to this pass's snapshot
  DWORD walk = 0;                     // ticks of those that this pass's thread walk takes (not above elapsed)
  DWORD after_snapshot = 0;           // ticks that pass between this pass's snapshot and its last reading
  int failed_thread_snapshots = 0;    // snapshots that fail from this pass on
  int failed_process_snapshots = 0;
};

struct pass_report {
  usage_map usage;
  unsigned int total;
  int process_snapshots;  // process snapshots taken so far, when the callback ran
};

// Starts monitor with a short interval; its set-up snapshots read `initial`, every pass then reads its own
// table while the tick count starts at first_tick and moves as the passes say. Stops the monitor once the
// scripted passes have reported and returns their reports.
std::vector<pass_report> run_passes(usage_monitor& monitor, ce_testing::fake_process_table& table,
                                    const process_list& initial, const std::vector<scripted_pass>& passes,
                                    DWORD first_tick = 1000);

}  // namespace monitor_testing
