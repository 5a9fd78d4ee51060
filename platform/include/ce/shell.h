// The device shell: full-screen dialogs, the top bar's OK button, activation and setting-change handling.
#pragma once

#include <ce/types.h>

#ifndef WM_HIBERNATE
#define WM_HIBERNATE 0x03FF
#endif

// SystemParametersInfo actions of the input panel (the wParam of WM_SETTINGCHANGE when it moves).
#define SPI_SETSIPINFO 0xE0
#define SPI_GETSIPINFO 0xE1

typedef struct tagSHINITDLGINFO {
  DWORD dwMask;  // SHIDIM_FLAGS: dwFlags is given
  HWND hDlg;
  DWORD dwFlags;  // SHIDIF_*
} SHINITDLGINFO, *PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001           // OK button in the top bar, which sends IDOK
#define SHIDIF_SIZEDLG 0x0002              // sized to the visible desktop, input panel taken into account
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004    // sized to the visible desktop whatever the input panel does
#define SHIDIF_SIPDOWN 0x0008              // input panel lowered
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010  // sized from below the top bar to the bottom of the screen

// FALSE for a null record or a record naming no window; TRUE once the flags are applied.
BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi);

// The shell's per-window activation record. cbSize must be sizeof(SHACTIVATEINFO).
typedef struct tagSHACTIVATEINFO {
  DWORD cbSize;
  HWND hwndLastFocus;
  UINT fSipUp : 1;
  UINT fSipOnDeactivation : 1;
  UINT fActive : 1;
  UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

#define SHA_INPUTDIALOG 0x00000001

// WM_ACTIVATE: records the activation state and, when deactivated, the focus to give back later.
// FALSE for a bad record or window, TRUE otherwise.
BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai, DWORD dwFlags);
// WM_SETTINGCHANGE: with SPI_SETSIPINFO records the input panel's state. FALSE for a bad record or window.
BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai);
// Registers the shell's extra control classes. TRUE.
BOOL WINAPI SHInitExtraControls();
