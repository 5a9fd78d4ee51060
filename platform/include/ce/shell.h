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

// ---- Soft-key menu bar ----
// The resource named by nToolBarId (RT_RCDATA in hInstRes) holds 16-bit words: the id of the pop-up
// menus' resource, the number of buttons, then seven words per button: image, command, state, style,
// caption string id, a zero word, pop-up index (0xFFFF for none).
typedef struct tagSHMENUBARINFO {
  DWORD cbSize;  // sizeof(SHMENUBARINFO)
  HWND hwndParent;
  DWORD dwFlags;  // SHCMBF_*
  UINT nToolBarId;
  HINSTANCE hInstRes;
  int nBmpId;
  int cBmpImages;
  HWND hwndMB;  // out: the menu bar window
  COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

// Button fields of the resource.
#define I_IMAGENONE (-2)
#define TBSTATE_ENABLED 0x04
#define TBSTYLE_AUTOSIZE 0x0010

// The class of the menu bar window.
#define MENUBAR_CLASSW u"menu_worker"

// TRUE and hwndMB set once the bar exists; FALSE, and no window, for a bad record, a parent that is no
// window or a resource that is missing, too short or whose counts do not fit its size.
BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi);

// ---- Input panel ----
typedef struct tagSIPINFO {
  DWORD cbSize;  // sizeof(SIPINFO)
  DWORD fdwFlags;  // SIPF_*
  RECT rcVisibleDesktop;  // the desktop that windows may use: between the top bar and the menu bar, less the panel while it is shown
  RECT rcSipRect;  // the panel, just above the menu bar
  DWORD dwImDataSize;
  void* pvImData;
} SIPINFO, *PSIPINFO;

#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

// FALSE for a null record or a cbSize other than sizeof(SIPINFO).
BOOL WINAPI SipGetInfo(SIPINFO* pSipInfo);
// SIPF_ON shows the panel, SIPF_OFF hides it; a change sends WM_SETTINGCHANGE with SPI_SETSIPINFO to the
// process's top-level windows. FALSE for other flags.
BOOL WINAPI SipShowIM(DWORD dwFlag);
