#include "peer_process.h"

#include "spawned_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

peer_process::peer_process(const std::string& title) {
  const spawned_program peer = spawn_program(IPC_PEER, {title});
  pid_ = peer.pid;
  output_.attach(peer.output);
}

peer_process::~peer_process() {
  if (pid_ > 0 && exit_status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string peer_process::wait_for_line(const std::string& prefix, int timeout_ms) {
  return output_.wait_for(prefix, timeout_ms);
}

std::vector<std::string> peer_process::pending_lines() { return output_.pending(); }

int peer_process::wait_exit(int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (exit_status_ < 0 && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_status_ = exit_code(status);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return exit_status_;
}
