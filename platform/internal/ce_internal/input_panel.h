// The input panel's window: the shell keeps the panel's state, the window shows it.
#pragma once

#include <windows.h>

namespace ce::internal {

inline constexpr const char16_t* input_panel_class = u"SipWndClass";

// Sent (or posted, from another thread) to the panel's window: it takes the place and visibility that
// SipGetInfo reports at the time it handles the message.
inline constexpr UINT input_panel_sync = WM_USER + 1;

// Whether the panel is shown (SipGetInfo's SIPF_ON), from any thread.
bool input_panel_shown();

}  // namespace ce::internal
