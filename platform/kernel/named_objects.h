// Kernel objects with a name: one namespace for every process of the user.
#pragma once

#include "kernel_object.h"

#include <functional>
#include <memory>

namespace ce::kernel {

enum class object_kind { event = 'E', mutex = 'M' };

// With a null or empty name: a new unnamed object. With a name: the object of that name if this process has
// one (ERROR_ALREADY_EXISTS), a new object when no process holds the name (error 0), or null with
// ERROR_INVALID_HANDLE when the name belongs to an object of another kind. Names are case-sensitive.
// Another process's object of the same name and kind yields ERROR_ALREADY_EXISTS and an object of this
// process: the name is shared between processes, the state is not.
HANDLE create_or_open_named(const WCHAR* name, object_kind kind, const std::function<std::shared_ptr<kernel_object>()>& make);

}  // namespace ce::kernel
