// Descriptors that a thread's message wait (GetMessageW, WaitMessage) watches besides its queue.
#pragma once

#include <functional>

namespace ce::internal {

// The handler runs on the registering thread, inside its message wait, when fd has one of the events.
// A handler may add or remove descriptors, itself included.
void add_message_wait_fd(int fd, short events, std::function<void(short revents)> handler);
void remove_message_wait_fd(int fd);

}  // namespace ce::internal
