// Reading another process's screen: the whole frame it draws into, as PNG bytes, through its window
// socket. Read-only: the request names nothing and changes nothing in the answering process.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::internal {

// The PNG of the screen of the process that owns top_level (a window of another process of this user).
// False, with *png untouched, when that process cannot be reached, gives no well-formed answer, or its
// picture does not fit in one answer.
bool screenshot_remote(HWND top_level, std::vector<unsigned char>* png);

}  // namespace ce::internal
