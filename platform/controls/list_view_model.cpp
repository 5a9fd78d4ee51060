#include "list_view_model.h"

#include <ce_internal/case_fold.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>

namespace ce::controls {
namespace {

const std::u16string no_text;

std::uint32_t hash_of(const std::u16string& folded) {
  return static_cast<std::uint32_t>(std::hash<std::u16string>()(folded));
}

int pixel_width(int width) { return std::clamp(width, 0, list_view_model::max_column_width); }

}  // namespace

// ---- columns ----

int list_view_model::insert_column(int index, list_column column) {
  if (index < 0) return -1;
  index = std::min(index, column_count());
  if (column.width != fill_width) column.width = pixel_width(column.width);
  columns_.insert(columns_.begin() + index, std::move(column));
  return index;
}

bool list_view_model::delete_column(int index) {
  if (index < 0 || index >= column_count()) return false;
  columns_.erase(columns_.begin() + index);
  return true;
}

bool list_view_model::set_column_width(int index, int width) {
  if (index < 0 || index >= column_count()) return false;
  column(index).width = width == fill_width ? fill_width : pixel_width(width);
  return true;
}

int list_view_model::laid_out_width(int index) const {
  const list_column& c = column(index);
  if (c.width != fill_width) return c.width;
  const int header_width = c.header_text_width + 2 * text_margin;
  if (index != column_count() - 1) return header_width;
  int others = 0;
  for (int i = 0; i < index; ++i) others += laid_out_width(i);
  return std::max(client_width_ - others, header_width);
}

int list_view_model::column_left(int index) const {
  int left = 0;
  for (int i = 0; i < index; ++i) left += laid_out_width(i);
  return left;
}

bool list_view_model::has_subitem(int subitem) const {
  if (subitem == 0) return true;
  return std::any_of(columns_.begin(), columns_.end(), [&](const list_column& c) { return c.subitem == subitem; });
}

// ---- rows ----

int list_view_model::insert_row(int index, std::u16string text, std::intptr_t data) {
  index = std::clamp(index, 0, row_count());
  list_row r;
  r.folded = ce::internal::fold_case(text);
  r.texts.push_back(std::move(text));
  r.data = data;
  text_hashes_.insert(text_hashes_.begin() + index, hash_of(r.folded));
  rows_.insert(rows_.begin() + index, std::move(r));
  forget_text_index();
  if (selected_ >= index) ++selected_;
  if (focused_ >= index) ++focused_;
  return index;
}

bool list_view_model::delete_row(int index) {
  if (!valid_row(index)) return false;
  rows_.erase(rows_.begin() + index);
  text_hashes_.erase(text_hashes_.begin() + index);
  forget_text_index();
  const auto follow = [&](int& marked) {
    if (marked == index) marked = -1;
    else if (marked > index) --marked;
  };
  follow(selected_);
  follow(focused_);
  clamp_top();
  return true;
}

void list_view_model::delete_all_rows() {
  rows_.clear();
  text_hashes_.clear();
  forget_text_index();
  selected_ = focused_ = -1;
  top_ = 0;
}

const std::u16string& list_view_model::text(int row, int subitem) const {
  const auto& texts = rows_[static_cast<size_t>(row)].texts;
  return subitem >= 0 && static_cast<size_t>(subitem) < texts.size() ? texts[static_cast<size_t>(subitem)] : no_text;
}

bool list_view_model::set_text(int row, int subitem, std::u16string text) {
  if (!valid_row(row) || subitem < 0) return false;
  if (subitem == 0) {
    list_row& r = rows_[static_cast<size_t>(row)];
    r.folded = ce::internal::fold_case(text);
    text_hashes_[static_cast<size_t>(row)] = hash_of(r.folded);
    forget_text_index();
  }
  auto& texts = texts_of(row);
  if (static_cast<size_t>(subitem) >= texts.size()) texts.resize(static_cast<size_t>(subitem) + 1);
  texts[static_cast<size_t>(subitem)] = std::move(text);
  return true;
}

bool list_view_model::set_data(int row, std::intptr_t data) {
  if (!valid_row(row)) return false;
  rows_[static_cast<size_t>(row)].data = data;
  return true;
}

// Texts match under the platform's one case rule, Unicode simple case folding of the BMP ("é" finds
// "É"). Each row keeps its folded text and its hash and the needle is folded once; a search by whole
// text goes through an index of the hashes, other searches walk the rows.
int list_view_model::find(int start, const list_find_request& request) const {
  if (!request.by_text && !request.by_data) return -1;
  const std::u16string needle = request.by_text ? ce::internal::fold_case(request.text) : std::u16string();
  const std::uint32_t needle_hash = hash_of(needle);
  const int count = row_count();
  const int first = start < 0 ? 0 : (start >= count ? count : start + 1);
  if (request.by_text && !request.by_data && !request.partial)
    return find_whole_text(needle, needle_hash, first, request.wrap && start >= 0);
  const auto matches = [&](size_t i) {
    if (request.by_data) return rows_[i].data == request.data;
    const std::u16string& folded = rows_[i].folded;
    return folded.size() >= needle.size() && folded.compare(0, needle.size(), needle) == 0;
  };
  const auto first_in = [&](int from, int to) {
    for (int i = from; i < to; ++i)
      if (matches(static_cast<size_t>(i))) return i;
    return -1;
  };
  const int found = first_in(first, count);
  if (found >= 0 || !request.wrap || start < 0) return found;
  return first_in(0, std::min(first, count));
}

void list_view_model::build_text_index() const {
  size_t slots = 16;
  while (slots < 2 * rows_.size()) slots *= 2;
  text_index_.assign(slots, -1);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < rows_.size(); ++i) {
    size_t slot = text_hashes_[i] & mask;
    while (text_index_[slot] != -1) slot = (slot + 1) & mask;
    text_index_[slot] = static_cast<int>(i);
  }
}

int list_view_model::find_whole_text(const std::u16string& needle, std::uint32_t hash, int first, bool wrap) const {
  if (rows_.empty()) return -1;
  if (text_index_.empty()) build_text_index();
  const size_t mask = text_index_.size() - 1;
  int at_or_after = -1;
  int lowest = -1;
  for (size_t slot = hash & mask; text_index_[slot] != -1; slot = (slot + 1) & mask) {
    const int row = text_index_[slot];
    if (text_hashes_[static_cast<size_t>(row)] != hash || rows_[static_cast<size_t>(row)].folded != needle) continue;
    if (row >= first && (at_or_after < 0 || row < at_or_after)) at_or_after = row;
    if (lowest < 0 || row < lowest) lowest = row;
  }
  if (at_or_after >= 0 || !wrap) return at_or_after;
  return lowest;  // every match lies before `first`
}

// ---- selection ----

unsigned list_view_model::state(int row) const {
  unsigned s = 0;
  if (row >= 0 && row == selected_) s |= LVIS_SELECTED;
  if (row >= 0 && row == focused_) s |= LVIS_FOCUSED;
  return s;
}

std::vector<list_state_change> list_view_model::set_state(int row, unsigned state, unsigned mask) {
  if (row != -1 && !valid_row(row)) return {};
  std::vector<int> touched;
  const auto apply = [&](int& marked, unsigned bit) {
    if (!(mask & bit)) return;
    int target = marked;
    if (state & bit) target = row == -1 ? marked : row;  // one row at most carries the bit
    else if (row == -1 || row == marked) target = -1;
    if (target == marked) return;
    touched.push_back(marked);
    touched.push_back(target);
    marked = target;
  };
  const int old_selected = selected_;
  const int old_focused = focused_;
  const auto old_state = [&](int r) {
    return (r == old_selected ? unsigned(LVIS_SELECTED) : 0u) | (r == old_focused ? unsigned(LVIS_FOCUSED) : 0u);
  };
  apply(selected_, LVIS_SELECTED);
  apply(focused_, LVIS_FOCUSED);
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  std::vector<list_state_change> changes;
  for (int r : touched)
    if (r >= 0 && old_state(r) != this->state(r)) changes.push_back({r, old_state(r), this->state(r)});
  return changes;
}

// ---- layout and scrolling ----

void list_view_model::set_client_size(int width, int height) {
  client_width_ = std::max(width, 0);
  client_height_ = std::max(height, 0);
  clamp_top();
}

void list_view_model::set_line_heights(int header_height, int row_height) {
  header_height_ = std::max(header_height, 0);
  row_height_ = std::max(row_height, 1);
  clamp_top();
}

int list_view_model::count_per_page() const {
  return std::max(client_height_ - header_height_, 0) / row_height_;
}

int list_view_model::max_top() const { return std::max(row_count() - std::max(count_per_page(), 1), 0); }

bool list_view_model::scroll_to(int top) {
  const int old = top_;
  top_ = std::clamp(top, 0, max_top());
  return top_ != old;
}

bool list_view_model::ensure_visible(int row, bool partial_ok) {
  if (!valid_row(row)) return false;
  const int page = std::max(count_per_page(), 1);
  // A row cut by the bottom edge is visible enough when the caller says so.
  const bool partly_shown = partial_ok && row == top_ + page && row_top(row) < client_height_;
  if (row < top_) scroll_to(row);
  else if (row >= top_ + page && !partly_shown) scroll_to(row - page + 1);
  return true;
}

int list_view_model::row_at(int y) const {
  if (y < header_height_) return -1;
  const int row = top_ + (y - header_height_) / row_height_;
  return valid_row(row) ? row : -1;
}

}  // namespace ce::controls
