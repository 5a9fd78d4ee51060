// A wait for one descriptor during which the thread's message wait goes on being served, so that a thread
// blocked in a call to another process still answers its own descriptors (the display's, other peers').
#pragma once

namespace ce::internal {

// Waits until fd has one of events (true) or timeout_ms passes (false; never when negative), running
// meanwhile the handlers of the calling thread's other message-wait descriptors.
bool wait_serving_message_wait(int fd, short events, int timeout_ms);

}  // namespace ce::internal
