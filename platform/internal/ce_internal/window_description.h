// The window tree as text, for reading a running program from outside (the window tool's "dump").
//
// One line per thing, indented two spaces per level; each line is a kind followed by key=value fields:
//   window hwnd=0x... class="#32770" id=0 text="Orvantis" rect=0,26,240,320 style=0x80C00840 visible=1 owner=0x0
//     window hwnd=0x... class="SysListView32" id=1000 text="" rect=11,37,224,283 style=0x50810801 visible=1 owner=0x0
//       list count=3 top=0 per_page=14 selected=-1 ex_style=0x00010020 client=0,0,211,244 vscroll=0
//       column index=0 text="Process" width=105
//       row index=0 data=1 texts="c.exe","3%","0%"
// Rectangles are left,top,right,bottom in screen pixels (client= is in the window's own client
// coordinates). Texts are UTF-8 in double quotes, with \" \\ \n \r \t and \xHH (other control bytes)
// escaped, so a line never breaks inside a text. Top-level windows come first, the topmost first,
// each followed by its children in z-order; owned windows (the menu bar) are top-level windows with owner=.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Sent by the describer to each window: wParam is a std::string* to append the window's own lines to
// (each ending in '\n'), lParam the indentation depth of those lines. A window that has nothing to add
// leaves it (DefWindowProc answers 0). Only sent within the process; never accepted from another one.
#define CEM_DESCRIBE_STATE 0x03E0

namespace ce::internal {

// The text in double quotes with the escapes above.
std::string quoted(std::u16string_view text);
// The indentation of lines at this depth (two spaces a level; nothing for a negative depth).
std::string indentation(LPARAM depth);
// "left,top,right,bottom"
std::string rect_text(const RECT& r);
// Every window of the calling thread's process, as above.
std::string describe_windows();

}  // namespace ce::internal
