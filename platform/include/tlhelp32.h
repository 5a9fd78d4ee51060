// Toolhelp: snapshots of the system's processes and threads.
#pragma once

#include <windows.h>

#define TH32CS_SNAPHEAPLIST 0x00000001
#define TH32CS_SNAPPROCESS 0x00000002
#define TH32CS_SNAPTHREAD 0x00000004
#define TH32CS_SNAPMODULE 0x00000008
#define TH32CS_SNAPALL (TH32CS_SNAPHEAPLIST | TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE)
#define TH32CS_SNAPNOHEAPS 0x40000000
#define TH32CS_INHERIT 0x80000000

// A process record gives its id, parent, thread count, scheduling priority and executable name; a thread
// record its id and its owner's id (also as th32CurrentProcessID). Every other field is 0.
typedef struct tagPROCESSENTRY32 {
  DWORD dwSize;  // sizeof(PROCESSENTRY32), set by the caller
  DWORD cntUsage;
  DWORD th32ProcessID;
  DWORD th32DefaultHeapID;
  DWORD th32ModuleID;
  DWORD cntThreads;
  DWORD th32ParentProcessID;
  LONG pcPriClassBase;
  DWORD dwFlags;
  WCHAR szExeFile[MAX_PATH];  // file name of the executable, never a path
  DWORD th32MemoryBase;
  DWORD th32AccessKey;
} PROCESSENTRY32, *PPROCESSENTRY32, *LPPROCESSENTRY32;

typedef struct tagTHREADENTRY32 {
  DWORD dwSize;  // sizeof(THREADENTRY32), set by the caller
  DWORD cntUsage;
  DWORD th32ThreadID;
  DWORD th32OwnerProcessID;
  LONG tpBasePri;
  LONG tpDeltaPri;
  DWORD dwFlags;
  DWORD th32AccessKey;
  DWORD th32CurrentProcessID;
} THREADENTRY32, *PTHREADENTRY32, *LPTHREADENTRY32;

static_assert(sizeof(PROCESSENTRY32) == 564, "PROCESSENTRY32 keeps the device layout");
static_assert(sizeof(THREADENTRY32) == 36, "THREADENTRY32 keeps the device layout");

// Every process and every thread of the machine at the moment of the call (the process id is not used
// for those lists); heap and module lists are not kept. INVALID_HANDLE_VALUE on failure.
HANDLE WINAPI CreateToolhelp32Snapshot(DWORD dwFlags, DWORD th32ProcessID);
// Close with this call only; the handle is not a kernel handle.
BOOL WINAPI CloseToolhelp32Snapshot(HANDLE hSnapshot);

// FALSE with ERROR_NO_MORE_FILES past the last record (or when the snapshot holds no such list),
// ERROR_INVALID_HANDLE for a handle that is not an open snapshot, ERROR_BAD_LENGTH when dwSize is not
// the record's size and ERROR_INVALID_PARAMETER for a null record; a refused call leaves the position.
BOOL WINAPI Process32First(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
BOOL WINAPI Process32Next(HANDLE hSnapshot, LPPROCESSENTRY32 lppe);
BOOL WINAPI Thread32First(HANDLE hSnapshot, LPTHREADENTRY32 lpte);
BOOL WINAPI Thread32Next(HANDLE hSnapshot, LPTHREADENTRY32 lpte);
