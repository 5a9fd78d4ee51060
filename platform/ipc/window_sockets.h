// The window sockets in the runtime directory: one per process that publishes windows, named after its
// process id only, so no text from elsewhere ever becomes part of a path.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace ce::ipc {

// runtime_dir()/win-<pid>.sock; empty when the runtime directory is unusable.
std::string window_socket_path(pid_t pid);
// Process ids of every window socket in the runtime directory (names of any other form are ignored).
std::vector<pid_t> published_processes();
// Whether the peer of a connected Unix socket runs as the same user as this process.
bool peer_is_same_user(int fd);

// Connects to pid's window socket (non-blocking, close-on-exec) and checks that its owner is this user.
// Returns -1 on failure; a socket file with nobody listening behind it is stale and is removed.
int connect_window_socket(pid_t pid);

// Sends one datagram and waits for the one-datagram answer. timeout_ms < 0 waits without limit.
// False when the peer closes, the answer does not come in time, or it is not a single datagram of
// at most max_answer bytes.
bool exchange(int fd, const std::vector<unsigned char>& message, std::vector<unsigned char>& answer,
              size_t max_answer, int timeout_ms);

// Sends the same one-datagram question to every process in pids at once and hands each answer (at most
// 64 bytes) to `take` as it arrives, until take returns true, every process has answered or the timeout passes.
void ask_all(const std::vector<pid_t>& pids, const std::vector<unsigned char>& question, int timeout_ms,
             const std::function<bool(pid_t, const std::vector<unsigned char>&)>& take);

}  // namespace ce::ipc
