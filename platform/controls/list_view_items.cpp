#include "list_view_control.h"

#include <utility>

namespace ce::controls {
namespace {

bool names_cell(const list_view& list, int row, int subitem) {
  return list.model.valid_row(row) && list.model.has_subitem(subitem);
}

LRESULT insert_item(HWND hwnd, list_view& list, const LVITEMW* item) {
  if (!item || item->iSubItem != 0) return -1;
  const int old_top = list.model.top();
  const std::u16string text = (item->mask & LVIF_TEXT) ? text_in(item->pszText) : std::u16string();
  const int at = list.model.insert_row(item->iItem, text, (item->mask & LVIF_PARAM) ? item->lParam : 0);
  if (item->mask & LVIF_STATE) list.model.set_state(at, item->state, item->stateMask);
  rows_changed(hwnd, list, at, old_top);
  return at;
}

bool set_cell_text(HWND hwnd, list_view& list, int row, int subitem, LPCWSTR text) {
  if (!names_cell(list, row, subitem)) return false;
  std::u16string value = text_in(text);
  if (value == list.model.text(row, subitem)) return true;  // nothing to repaint
  list.model.set_text(row, subitem, std::move(value));
  invalidate_row(hwnd, list, row);
  return true;
}

LRESULT set_item(HWND hwnd, list_view& list, const LVITEMW* item) {
  if (!item || !names_cell(list, item->iItem, item->iSubItem)) return FALSE;
  if (item->mask & LVIF_TEXT) set_cell_text(hwnd, list, item->iItem, item->iSubItem, item->pszText);
  if ((item->mask & LVIF_PARAM) && item->iSubItem == 0) list.model.set_data(item->iItem, item->lParam);
  if (item->mask & LVIF_STATE)
    report_state_changes(hwnd, list, list.model.set_state(item->iItem, item->state, item->stateMask));
  return TRUE;
}

LRESULT get_item(const list_view& list, LVITEMW* item) {
  if (!item || !names_cell(list, item->iItem, item->iSubItem)) return FALSE;
  if (item->mask & LVIF_TEXT)
    copy_text_out(list.model.text(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
  if (item->mask & LVIF_PARAM) item->lParam = static_cast<LPARAM>(list.model.row(item->iItem).data);
  if (item->mask & LVIF_STATE) item->state = list.model.state(item->iItem) & item->stateMask;
  return TRUE;
}

LRESULT get_item_text(const list_view& list, int row, LVITEMW* item) {
  if (!item) return 0;
  if (!names_cell(list, row, item->iSubItem)) return copy_text_out(u"", item->pszText, item->cchTextMax);
  return copy_text_out(list.model.text(row, item->iSubItem), item->pszText, item->cchTextMax);
}

LRESULT delete_item(HWND hwnd, list_view& list, int row) {
  const int old_top = list.model.top();
  if (!list.model.delete_row(row)) return FALSE;
  rows_changed(hwnd, list, row, old_top);
  return TRUE;
}

LRESULT delete_all_items(HWND hwnd, list_view& list) {
  list.model.delete_all_rows();
  rows_changed(hwnd, list, 0, -1);
  return TRUE;
}

LRESULT next_item(const list_view& list, int start, UINT flags) {
  const int count = list.model.row_count();
  const int from = start < 0 ? 0 : (start >= count ? count : start + 1);
  if (flags & LVNI_SELECTED) return list.model.selected() >= from ? list.model.selected() : -1;
  if (flags & LVNI_FOCUSED) return list.model.focused() >= from ? list.model.focused() : -1;
  return from < count ? from : -1;
}

LRESULT find_item(const list_view& list, int start, const LVFINDINFOW* info) {
  if (!info) return -1;
  list_find_request request;
  request.by_data = (info->flags & LVFI_PARAM) != 0;
  request.by_text = !request.by_data && (info->flags & (LVFI_STRING | LVFI_PARTIAL)) != 0;
  if (request.by_text && !info->psz) return -1;
  request.partial = (info->flags & LVFI_PARTIAL) != 0;
  request.wrap = (info->flags & LVFI_WRAP) != 0;
  if (request.by_text) request.text = info->psz;
  request.data = info->lParam;
  return list.model.find(start, request);
}

}  // namespace

LRESULT item_message(HWND hwnd, list_view& list, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  const int row = static_cast<int>(wParam);
  auto* item = reinterpret_cast<LVITEMW*>(lParam);
  switch (msg) {
    case LVM_INSERTITEMW: return insert_item(hwnd, list, item);
    case LVM_SETITEMW: return set_item(hwnd, list, item);
    case LVM_GETITEMW: return get_item(list, item);
    case LVM_GETITEMTEXTW: return get_item_text(list, row, item);
    case LVM_SETITEMTEXTW: return item && set_cell_text(hwnd, list, row, item->iSubItem, item->pszText);
    case LVM_DELETEITEM: return delete_item(hwnd, list, row);
    case LVM_DELETEALLITEMS: return delete_all_items(hwnd, list);
    case LVM_GETITEMCOUNT: return list.model.row_count();
    case LVM_GETNEXTITEM: return next_item(list, row, static_cast<UINT>(lParam));
    case LVM_SETITEMSTATE:
      if (!item || (row != -1 && !list.model.valid_row(row))) return FALSE;
      report_state_changes(hwnd, list, list.model.set_state(row, item->state, item->stateMask));
      return TRUE;
    case LVM_GETITEMSTATE: return list.model.state(row) & static_cast<UINT>(lParam);
    case LVM_FINDITEMW: return find_item(list, row, reinterpret_cast<const LVFINDINFOW*>(lParam));
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace ce::controls
