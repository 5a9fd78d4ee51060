// The window classes the platform brings along, in one table. The window manager registers those that
// exist from the start; InitCommonControlsEx registers the common controls among them.
#pragma once

#include <windows.h>

#include <vector>

namespace ce::internal {

struct builtin_class {
  const char16_t* name;
  WNDPROC procedure;
  int extra_bytes;   // the control keeps a pointer to its own state here when it has any
  ATOM atom;         // the predefined atom of a dialog template's class ordinal, else 0
  UINT style;
  bool common_control;  // registered by InitCommonControlsEx rather than from the start
};

const std::vector<builtin_class>& builtin_classes();

}  // namespace ce::internal
