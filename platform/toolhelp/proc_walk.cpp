#include "proc_walk.h"

#include "proc_files.h"
#include "process_names.h"
#include "stat_fields.h"

namespace ce::toolhelp {
namespace {

std::string process_dir(const std::string& root, uint32_t pid) { return root + '/' + std::to_string(pid); }

// The executable's file name where its link can be read, else (kernel threads, other users' processes)
// the command name from stat. False when neither can be read.
bool process_name(const std::string& dir, const stat_fields* stat, std::u16string* name) {
  std::string target;
  if (read_link(dir + "/exe", &target)) {
    const std::string_view file = executable_file_name(target);
    if (!file.empty()) {
      *name = record_text(file);
      return true;
    }
  }
  if (!stat) return false;
  *name = record_text(stat->comm);
  return true;
}

void add_process(const std::string& root, uint32_t pid, std::vector<PROCESSENTRY32>* records) {
  const std::string dir = process_dir(root, pid);
  stat_text text;
  text.length = read_small_file(dir + "/stat", text.bytes, sizeof(text.bytes));
  stat_fields stat;
  // The length is tested first because view() would turn a negative one into a huge size.
  const bool have_stat = text.length >= 0 && parse_stat(text.view(), &stat);
  std::u16string name;
  if (!process_name(dir, have_stat ? &stat : nullptr, &name)) return;
  PROCESSENTRY32 record = process_record(pid, name);
  // Without a usable stat line these three fields keep the zeros from process_record.
  if (have_stat) {
    record.cntThreads = static_cast<DWORD>(stat.num_threads);
    record.th32ParentProcessID = static_cast<DWORD>(stat.ppid);
    record.pcPriClassBase = static_cast<LONG>(stat.priority);
  }
  records->push_back(record);
}

}  // namespace

bool walk_processes(const std::string& root, std::vector<PROCESSENTRY32>* records) {
  std::vector<uint32_t> pids;
  if (!list_numbered_entries(root, &pids)) return false;
  for (uint32_t pid : pids) add_process(root, pid, records);
  return true;
}

}  // namespace ce::toolhelp
