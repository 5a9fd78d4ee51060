// What the asking side needs of this process's own window socket.
#pragma once

namespace ce::ipc {

// Waits until fd has one of events (or a hang-up or error), false after timeout_ms (< 0: no limit).
// On the thread that answers this process's window socket, other processes' requests are answered
// meanwhile, so two processes that send messages to each other cannot deadlock.
bool wait_answering_requests(int fd, short events, int timeout_ms);

}  // namespace ce::ipc
