// How many descriptors the thread-times cache may keep open.
#pragma once

#include <cstddef>

namespace ce::toolhelp {

// Descriptors left below the soft limit for the rest of the process: a waker for each thread, the window
// sockets of this process and of every peer it talks to, the named objects' files and the display's
// connections. Those come to a few dozen in a busy process; 512 leaves a margin of ten times that.
constexpr size_t descriptor_headroom = 512;

// The soft limit of open descriptors, first raised towards the hard one (once per process), less the
// headroom; 0 when the limit leaves no more than the headroom. Read anew on every call.
size_t cache_descriptor_budget();

}  // namespace ce::toolhelp
