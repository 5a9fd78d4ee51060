// The process's table of kernel handles.
#pragma once

#include "kernel_object.h"

#include <memory>

namespace ce::kernel {

// Every handle value lies in [first_handle_value, last_handle_value), above all thread and process ids.
constexpr uintptr_t first_handle_value = 0x40000000u;
constexpr uintptr_t last_handle_value = 0x80000000u;

HANDLE insert_handle(std::shared_ptr<kernel_object> object);
// Null for a null, closed, foreign or unknown value.
std::shared_ptr<kernel_object> lookup_handle(HANDLE h);
bool close_handle(HANDLE h);
size_t handle_count();

}  // namespace ce::kernel
