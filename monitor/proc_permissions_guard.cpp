/*
 * Widens the thread's process access, then puts back the mask SetProcPermissions returned.
 */
#include "proc_permissions_guard.h"

namespace {
const DWORD all_processes = 0xFFFFFFFF;
}

proc_permissions_guard::proc_permissions_guard() : m_saved(SetProcPermissions(all_processes)) {}

proc_permissions_guard::~proc_permissions_guard() { SetProcPermissions(m_saved); }
