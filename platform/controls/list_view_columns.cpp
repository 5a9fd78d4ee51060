#include "list_view_control.h"

#include <algorithm>

namespace ce::controls {
namespace {

int widest_cell(HWND hwnd, const list_view& list, int index) {
  const int subitem = list.model.column(index).subitem;
  int widest = 0;
  for (int row = 0; row < list.model.row_count(); ++row)
    widest = std::max(widest, text_width(hwnd, list.model.text(row, subitem)));
  return widest + 2 * list_view_model::text_margin;
}

// The pixel width a request stands for: LVSCW_AUTOSIZE fits the widest cell; LVSCW_AUTOSIZE_USEHEADER
// fits the header too, and on the last column stays a request to fill the rest of the list.
int resolved_width(HWND hwnd, const list_view& list, int index, int requested) {
  if (requested == LVSCW_AUTOSIZE) return widest_cell(hwnd, list, index);
  if (requested != LVSCW_AUTOSIZE_USEHEADER || index == list.model.column_count() - 1) return requested;
  const int header = list.model.column(index).header_text_width + 2 * list_view_model::text_margin;
  return std::max(widest_cell(hwnd, list, index), header);
}

void apply_column(HWND hwnd, list_column& column, const LVCOLUMNW& record) {
  if (record.mask & LVCF_FMT) column.format = record.fmt;
  if (record.mask & LVCF_WIDTH) column.width = record.cx;
  if (record.mask & LVCF_SUBITEM) column.subitem = record.iSubItem;
  if (record.mask & LVCF_TEXT) {
    column.text = text_in(record.pszText);
    column.header_text_width = text_width(hwnd, column.text);
  }
}

LRESULT insert_column(HWND hwnd, list_view& list, int index, const LVCOLUMNW* record) {
  if (!record || index < 0) return -1;
  list_column column;
  column.subitem = std::min(index, list.model.column_count());
  apply_column(hwnd, column, *record);
  const int at = list.model.insert_column(index, column);
  if (at >= 0) list.model.set_column_width(at, resolved_width(hwnd, list, at, column.width));
  invalidate_columns_from(hwnd, list, at);
  return at;
}

LRESULT set_column(HWND hwnd, list_view& list, int index, const LVCOLUMNW* record) {
  if (!record || index < 0 || index >= list.model.column_count()) return FALSE;
  list_column& column = list.model.column(index);
  apply_column(hwnd, column, *record);
  list.model.set_column_width(index, resolved_width(hwnd, list, index, column.width));
  invalidate_columns_from(hwnd, list, index);
  return TRUE;
}

LRESULT get_column(const list_view& list, int index, LVCOLUMNW* record) {
  if (!record || index < 0 || index >= list.model.column_count()) return FALSE;
  const list_column& column = list.model.column(index);
  if (record->mask & LVCF_FMT) record->fmt = column.format;
  if (record->mask & LVCF_WIDTH) record->cx = list.model.laid_out_width(index);
  if (record->mask & LVCF_SUBITEM) record->iSubItem = column.subitem;
  if (record->mask & LVCF_TEXT) copy_text_out(column.text, record->pszText, record->cchTextMax);
  return TRUE;
}

LRESULT set_column_width(HWND hwnd, list_view& list, int index, int width) {
  if (index < 0 || index >= list.model.column_count()) return FALSE;
  const int old_width = list.model.laid_out_width(index);
  list.model.set_column_width(index, resolved_width(hwnd, list, index, width));
  if (list.model.laid_out_width(index) != old_width) invalidate_columns_from(hwnd, list, index);
  return TRUE;
}

LRESULT delete_column(HWND hwnd, list_view& list, int index) {
  if (index < 0 || index >= list.model.column_count()) return FALSE;
  invalidate_columns_from(hwnd, list, index);
  return list.model.delete_column(index);
}

}  // namespace

LRESULT column_message(HWND hwnd, list_view& list, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  const int index = static_cast<int>(wParam);
  switch (msg) {
    case LVM_INSERTCOLUMNW:
      return insert_column(hwnd, list, index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_SETCOLUMNW:
      return set_column(hwnd, list, index, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNW:
      return get_column(list, index, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
      return delete_column(hwnd, list, index);
    case LVM_SETCOLUMNWIDTH:
      // The width is the low word of lParam, signed.
      return set_column_width(hwnd, list, index, static_cast<short>(LOWORD(lParam)));
    case LVM_GETCOLUMNWIDTH:
      return index >= 0 && index < list.model.column_count() ? list.model.laid_out_width(index) : 0;
    case LVM_GETSTRINGWIDTHW:
      return lParam ? text_width(hwnd, reinterpret_cast<LPCWSTR>(lParam)) : 0;
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace ce::controls
