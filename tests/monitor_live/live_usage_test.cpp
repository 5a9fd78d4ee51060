// The real monitor on the live process list: a child's processor time shows up in the mode it is spent in,
// and as much of it as the kernel itself accounts to the child.
#include "usage_monitor.h"

#include <gtest/gtest.h>

#include <boost/bind/bind.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

const DWORD interval_ms = 1000;
const size_t passes_averaged = 3;
const double minimum_share = 20.0;  // below it the child's figures say little

struct burner {
  const char* path;
  std::u16string name;  // as the process list shows it
};

const burner user_burner = {USER_BURNER_PATH, u"user_burner"};
const burner kernel_burner = {KERNEL_BURNER_PATH, u"kernel_burner"};
const burner exec_burner = {EXEC_BURNER_PATH, u"exec_burner"};

// A running burner child, killed and reaped with the object. It gets the arguments and, open across its
// exec, the descriptors given.
class burner_child {
 public:
  explicit burner_child(const char* path, std::vector<std::string> arguments = std::vector<std::string>(),
                        std::vector<int> inherited = std::vector<int>()) {
    std::vector<char*> argv(1, const_cast<char*>(path));
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    int exec_done[2];
    if (pipe2(exec_done, O_CLOEXEC) != 0) return;
    m_pid = fork();
    if (m_pid == 0) {
      for (int fd : inherited) fcntl(fd, F_SETFD, 0);
      execv(path, argv.data());
      _exit(127);
    }
    close(exec_done[1]);
    // The pipe closes when exec has replaced the child, so its name is the burner's from here on.
    char ignored;
    while (read(exec_done[0], &ignored, 1) < 0 && errno == EINTR) {
    }
    close(exec_done[0]);
  }
  ~burner_child() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  pid_t pid() const { return m_pid; }

 private:
  pid_t m_pid = -1;
};

// User plus system time that the kernel accounts to the process, in ms (fields 14 and 15 of its stat).
double process_cpu_ms(pid_t pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // from field 3 on
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  double user_ticks = 0, system_ticks = 0;
  fields >> user_ticks >> system_ticks;
  return (user_ticks + system_ticks) * 1000.0 / sysconf(_SC_CLK_TCK);
}

struct burner_sample {
  process_usage usage;
  double cpu_ms;  // the kernel's own account, read right after the pass's snapshot
  std::chrono::steady_clock::time_point when;
};

// Gathers the burner's entry from every pass that lists it.
class burner_samples {
 public:
  burner_samples(const std::u16string& name, pid_t pid) : m_name(name), m_pid(pid) {}
  void on_sample(const usage_map& usage, unsigned int) {
    usage_map::const_iterator found = usage.find(m_name);
    if (found == usage.end()) return;
    const burner_sample sample = {found->second, process_cpu_ms(m_pid), std::chrono::steady_clock::now()};
    std::lock_guard<std::mutex> lock(m_mutex);
    m_samples.push_back(sample);
    m_changed.notify_all();
  }
  size_t count() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples.size();
  }
  std::vector<burner_sample> wait_for(size_t count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(90), [&] { return m_samples.size() >= count; });
    return m_samples;
  }

 private:
  const std::u16string m_name;
  const pid_t m_pid;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<burner_sample> m_samples;
};

struct measured_usage {
  double kernel_percent = 0;
  double user_percent = 0;
  double kernel_account_percent = 0;  // the child's processor share by the kernel's account
};

// The monitor's figures for the child averaged over a few passes, after a first pass that opens the span.
measured_usage measure(const burner& subject) {
  burner_child child(subject.path);
  burner_samples samples(subject.name, child.pid());
  usage_monitor monitor;
  monitor.start(boost::bind(&burner_samples::on_sample, &samples, boost::placeholders::_1, boost::placeholders::_2),
                interval_ms);
  const std::vector<burner_sample> seen = samples.wait_for(passes_averaged + 1);
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  measured_usage measured;
  if (seen.size() < passes_averaged + 1) {
    ADD_FAILURE() << "the burner was listed in " << seen.size() << " passes";
    return measured;
  }
  for (size_t i = 1; i <= passes_averaged; ++i) {
    measured.kernel_percent += seen[i].usage.kernel_percent / double(passes_averaged);
    measured.user_percent += seen[i].usage.user_percent / double(passes_averaged);
  }
  const double wall_ms =
      std::chrono::duration<double, std::milli>(seen[passes_averaged].when - seen[0].when).count();
  measured.kernel_account_percent = (seen[passes_averaged].cpu_ms - seen[0].cpu_ms) * 100.0 / wall_ms;
  std::printf("%s: user %.1f%%, kernel %.1f%%, the kernel's account %.1f%%\n", subject.path, measured.user_percent,
              measured.kernel_percent, measured.kernel_account_percent);
  return measured;
}

// Linux counts thread times in 10 ms ticks, a busy machine gives the child less than a core and slows the
// walk over /proc that a snapshot takes, so the bounds follow the share that the kernel accounts to the
// child (near 100 on an idle machine) and leave room for the offset between the two readings.
void expect_share_found(const measured_usage& measured) {
  const double tolerance = 5.0 + 0.2 * measured.kernel_account_percent;
  EXPECT_NEAR(measured.kernel_account_percent, measured.user_percent + measured.kernel_percent, tolerance);
}

TEST(live_usage, user_mode_burner_shows_mostly_user_time) {
  const measured_usage measured = measure(user_burner);
  if (measured.kernel_account_percent < minimum_share) GTEST_SKIP() << "the machine left the child too little time";
  expect_share_found(measured);
  EXPECT_GE(measured.user_percent, 0.7 * measured.kernel_account_percent);
  EXPECT_LE(measured.kernel_percent, 10.0);
}

TEST(live_usage, system_call_burner_shows_mostly_kernel_time) {
  const measured_usage measured = measure(kernel_burner);
  if (measured.kernel_account_percent < minimum_share) GTEST_SKIP() << "the machine left the child too little time";
  expect_share_found(measured);
  EXPECT_GE(measured.kernel_percent, 0.6 * measured.kernel_account_percent);
  EXPECT_GT(measured.kernel_percent, 2 * measured.user_percent);
}

// One byte, or the end of the pipe (false); true when a byte came.
bool read_byte(int fd) {
  char byte;
  for (;;) {
    const ssize_t got = read(fd, &byte, 1);
    if (got >= 0 || errno != EINTR) return got == 1;
  }
}

// A pipe whose two ends close with the object.
struct pipe_ends {
  pipe_ends() { EXPECT_EQ(0, pipe2(fds, O_CLOEXEC)); }
  ~pipe_ends() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

// After an exec from its second thread, that thread holds the first thread's id and all the time it had
// spent, seconds of it. A process whose only busy thread is that one can never show much more than one
// core's worth in any pass, the one spanning the exec included.
TEST(live_usage, exec_from_a_second_thread_shows_no_impossible_share) {
  const long burn_ms = 3000;  // three intervals' worth: far above the bound below if it were counted
  pipe_ends report, go;
  burner_child child(exec_burner.path, {std::to_string(burn_ms), std::to_string(report.fds[1]),
                                        std::to_string(go.fds[0])},
                     {report.fds[1], go.fds[0]});
  close(report.fds[1]);
  report.fds[1] = -1;
  burner_samples samples(exec_burner.name, child.pid());
  usage_monitor monitor;
  monitor.start(boost::bind(&burner_samples::on_sample, &samples, boost::placeholders::_1, boost::placeholders::_2),
                interval_ms);

  ASSERT_TRUE(read_byte(report.fds[0])) << "the burn did not end";
  // A snapshot of the burnt thread and the idle first thread, to be compared with one after the exec.
  const size_t before_exec = samples.count() + 1;
  ASSERT_EQ(before_exec, samples.wait_for(before_exec).size());
  ASSERT_EQ(1, write(go.fds[1], "x", 1));
  ASSERT_FALSE(read_byte(report.fds[0]));  // the exec has closed the report pipe
  const size_t after_exec = samples.count() + 2;
  const std::vector<burner_sample> seen = samples.wait_for(after_exec);
  EXPECT_EQ(TRUE, monitor.stop(INFINITE));
  ASSERT_GE(seen.size(), after_exec) << "the child was not listed after its exec";

  // One busy thread, with room for the pass's own work and the ticks of rounding.
  const DWORD most_percent = 150;
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(seen[i].usage.kernel_percent + seen[i].usage.user_percent, most_percent);
  }
}

}  // namespace
