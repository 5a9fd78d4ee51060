// Kernel services: handles, events, mutexes, threads, waits, time, errors, permissions.
#pragma once

#include <ce/types.h>

typedef DWORD(WINAPI* PTHREAD_START_ROUTINE)(LPVOID lpThreadParameter);
typedef PTHREAD_START_ROUTINE LPTHREAD_START_ROUTINE;

#define EVENT_PULSE 1
#define EVENT_RESET 2
#define EVENT_SET 3

#define CREATE_SUSPENDED 0x00000004
#define STILL_ACTIVE 0x00000103L
#define MAXIMUM_WAIT_OBJECTS 64

// Kernel objects
HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                           LPCWSTR lpName);
BOOL WINAPI EventModify(HANDLE hEvent, DWORD func);
inline BOOL SetEvent(HANDLE h) { return EventModify(h, EVENT_SET); }
inline BOOL ResetEvent(HANDLE h) { return EventModify(h, EVENT_RESET); }
inline BOOL PulseEvent(HANDLE h) { return EventModify(h, EVENT_PULSE); }

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
BOOL WINAPI ReleaseMutex(HANDLE hMutex);

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                           LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter, DWORD dwCreationFlags,
                           LPDWORD lpThreadId);
BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);

DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);
BOOL WINAPI CloseHandle(HANDLE hObject);

// Errors
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);

// Time and threads
DWORD WINAPI GetTickCount();
void WINAPI Sleep(DWORD dwMilliseconds);
DWORD WINAPI GetCurrentThreadId();
DWORD WINAPI GetCurrentProcessId();

// Access to other processes' memory and threads, per calling thread.
DWORD WINAPI SetProcPermissions(DWORD newperms);
DWORD WINAPI GetCurrentPermissions();

// Thread times; the thread's identifier is accepted in place of a handle.
BOOL WINAPI GetThreadTimes(HANDLE hThread, LPFILETIME lpCreationTime, LPFILETIME lpExitTime, LPFILETIME lpKernelTime,
                           LPFILETIME lpUserTime);

// Debug output
void WINAPI OutputDebugStringW(LPCWSTR lpOutputString);

// Wide-string helpers of the C runtime, for the device's 16-bit WCHAR.
size_t wcslen(const WCHAR* s);
int wcscmp(const WCHAR* a, const WCHAR* b);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n);
