// The maps that the process and thread snapshots hand back.
#pragma once

#include <windows.h>

#include <map>
#include <string>

// One thread's accumulated processor times.
struct thread_times {
  FILETIME kernel_time;
  FILETIME user_time;
};

// Process id to executable file name.
typedef std::map<DWORD, std::basic_string<WCHAR> > process_name_map;

// Owner process id to its readable threads (thread id to times); no inner map is empty.
typedef std::map<DWORD, std::map<DWORD, thread_times> > thread_times_map;
