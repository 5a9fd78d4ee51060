#include <ce_internal/builtin_classes.h>

#include "control_defaults.h"
#include "input_panel_window.h"
#include "list_view.h"
#include "menu_bar.h"
#include "top_bar.h"

#include <aygshell.h>
#include <ce_internal/input_panel.h>
#include <ce_internal/top_bar.h>
#include <commctrl.h>

namespace ce::internal {

const std::vector<builtin_class>& builtin_classes() {
  using namespace ce::controls;
  static const std::vector<builtin_class> classes = {
      {u"Button", button_procedure, static_cast<int>(sizeof(LONG_PTR)), 0x0080, CS_GLOBALCLASS, false},
      {u"Edit", plain_control_procedure, 0, 0x0081, CS_GLOBALCLASS, false},
      {u"Static", static_procedure, 0, 0x0082, CS_GLOBALCLASS, false},
      {u"ListBox", plain_control_procedure, 0, 0x0083, CS_GLOBALCLASS, false},
      {u"ScrollBar", plain_control_procedure, 0, 0x0084, CS_GLOBALCLASS, false},
      {u"ComboBox", plain_control_procedure, 0, 0x0085, CS_GLOBALCLASS, false},
      {u"#32770", DefDlgProcW, DLGWINDOWEXTRA, 0x8002, CS_GLOBALCLASS, false},
      {MENUBAR_CLASSW, menu_bar_procedure, static_cast<int>(sizeof(void*)), 0, CS_GLOBALCLASS, false},
      {ce::internal::input_panel_class, input_panel_procedure, 0, 0, CS_GLOBALCLASS, false},
      {ce::internal::top_bar_class, top_bar_procedure, static_cast<int>(sizeof(void*)), 0, CS_GLOBALCLASS, false},
      {WC_LISTVIEWW, list_view_procedure, static_cast<int>(sizeof(void*)), 0, CS_GLOBALCLASS | CS_DBLCLKS, true},
  };
  return classes;
}

}  // namespace ce::internal
