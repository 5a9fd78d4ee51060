// Small, non-throwing reads of the process file system. Every failure leaves errno set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::toolhelp {

// A small file (a stat line) is read whole by one read: these read up to capacity bytes from its start
// into buffer and give the length, or -1 on error.
long read_small_file(const std::string& path, char* buffer, unsigned long capacity);
long read_at_start(int fd, char* buffer, unsigned long capacity);
// Whether a directory entry's name is a process or thread id (a decimal number without leading zeros).
bool numbered_name(const char* name, uint32_t* id);
// The names of a directory that are decimal numbers (process or thread ids), in directory order.
// False when the directory cannot be opened; entries that vanish later are simply not there.
bool list_numbered_entries(const std::string& dir, std::vector<uint32_t>* ids);
// The same for an open directory, read from its start again on every call.
bool list_numbered_entries_at(int dir_fd, std::vector<uint32_t>* ids);
// The target of a symbolic link, however long. False on error.
bool read_link(const std::string& path, std::string* target);
bool path_exists(const std::string& path);

// The device's error code for a failed read; `otherwise` for the errors that say the entry is gone.
uint32_t error_of_errno(int error, uint32_t otherwise);

}  // namespace ce::toolhelp
