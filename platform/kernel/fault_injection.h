// Failures that tests ask the kernel to produce.
#pragma once

namespace ce::kernel {

// True (and one fewer pending) when the test asked the next creation of that kind to fail.
bool take_create_thread_failure();
bool take_create_event_failure();

}  // namespace ce::kernel
