// Identifiers of the program's resources, shared by the resource script and the code.
#pragma once

#define IDC_STATIC (-1)

// The application: its name (also the single-instance lock and the window title), icon and accelerators.
#define IDS_APP_NAME 128
#define IDR_MAINFRAME 128

// The main dialog and its controls.
#define IDD_USAGE_DIALOG 129
#define IDC_PROCESS_LIST 1000
#define IDC_PROCESS_COUNT 1001
#define IDC_CPU_USAGE 1002

// The soft-key menu bar with its two commands and their captions.
#define IDR_DONE_CANCEL_MENUBAR 0xE703
#define IDM_DONE 0xE790
#define IDM_CANCEL 0xE791
#define IDS_DONE 0xE790
#define IDS_CANCEL 0xE791
