// What a report-view list holds and how it is laid out, apart from any window: columns, rows with their
// sub-item texts and item data, the selection, the scroll position and the column widths. Pixel sizes
// (client area, header and row heights, text widths) are given to it by the control.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ce::controls {

// A width that makes the last column take the rest of the client width.
constexpr int fill_width = -2;

struct list_column {
  std::u16string text;
  int format = 0;
  int subitem = 0;
  int width = 0;              // pixels, or fill_width
  int header_text_width = 0;  // measured in the list's font
};

struct list_row {
  std::vector<std::u16string> texts;  // by sub-item
  std::u16string folded;              // sub-item 0 under the case rule, for searches
  std::intptr_t data = 0;
};

struct list_state_change {
  int row;
  unsigned old_state;
  unsigned new_state;
};

struct list_find_request {
  bool by_text = false;
  bool partial = false;  // the text is a prefix
  bool by_data = false;
  bool wrap = false;
  std::u16string_view text;
  std::intptr_t data = 0;
};

class list_view_model {
 public:
  // Room around a text: a cell's text and a header's title sit this many pixels in from each side.
  static constexpr int text_margin = 6;
  // The widest a column can be: what a width request's 16 signed bits carry, so that the columns' sum
  // stays far inside an int.
  static constexpr int max_column_width = 0x7FFF;

  // ---- columns ----
  int column_count() const { return static_cast<int>(columns_.size()); }
  const list_column& column(int index) const { return columns_[static_cast<size_t>(index)]; }
  list_column& column(int index) { return columns_[static_cast<size_t>(index)]; }
  // The new column's index (past the end appends), or -1 for a negative index.
  int insert_column(int index, list_column column);
  bool delete_column(int index);
  // A width in pixels (negative counts as 0, more as max_column_width) or fill_width (only the last
  // column fills; any other column then takes its header's width).
  bool set_column_width(int index, int width);
  // Widths as laid out in the current client width.
  int laid_out_width(int index) const;
  int column_left(int index) const;
  bool has_subitem(int subitem) const;

  // ---- rows ----
  int row_count() const { return static_cast<int>(rows_.size()); }
  const list_row& row(int index) const { return rows_[static_cast<size_t>(index)]; }
  bool valid_row(int index) const { return index >= 0 && index < row_count(); }
  // Inserted at the index clamped to [0, count]; returns where it went.
  int insert_row(int index, std::u16string text, std::intptr_t data);
  bool delete_row(int index);
  void delete_all_rows();
  // An empty text for a sub-item never set.
  const std::u16string& text(int row, int subitem) const;
  bool set_text(int row, int subitem, std::u16string text);
  bool set_data(int row, std::intptr_t data);
  // The first matching row after start (-1: from the first row), or -1.
  int find(int start, const list_find_request& request) const;

  // ---- selection (one row at most) and focus ----
  int selected() const { return selected_; }
  int focused() const { return focused_; }
  unsigned state(int row) const;
  // LVIS_SELECTED and LVIS_FOCUSED under the mask, for one row or every row (-1). Returns the rows
  // whose state changed.
  std::vector<list_state_change> set_state(int row, unsigned state, unsigned mask);

  // ---- layout ----
  void set_client_size(int width, int height);
  void set_line_heights(int header_height, int row_height);
  int client_width() const { return client_width_; }
  int client_height() const { return client_height_; }
  int header_height() const { return header_height_; }
  int row_height() const { return row_height_; }
  // Whole rows that fit below the header.
  int count_per_page() const;
  bool needs_scroll_bar() const { return row_count() > count_per_page(); }

  // ---- scrolling ----
  int top() const { return top_; }
  // Clamped so that the last page is full; returns whether the top row changed.
  bool scroll_to(int top);
  bool ensure_visible(int row, bool partial_ok);
  // The row under a client point's y, or -1 (the header, or below the last row).
  int row_at(int y) const;
  // Where a row is drawn, in client coordinates (may lie outside the client area).
  int row_top(int row) const { return header_height_ + (row - top_) * row_height_; }

 private:
  int max_top() const;
  void clamp_top() { top_ = top_ > max_top() ? max_top() : top_; }
  std::vector<std::u16string>& texts_of(int row) { return rows_[static_cast<size_t>(row)].texts; }
  // The first row at or after `first` whose folded text is the needle, else (with wrap) the first one
  // before it, or -1; through the index of the texts.
  int find_whole_text(const std::u16string& needle, std::uint32_t hash, int first, bool wrap) const;
  void build_text_index() const;
  void forget_text_index() { text_index_.clear(); }

  std::vector<list_column> columns_;
  std::vector<list_row> rows_;
  // A hash of each row's folded text, side by side, so that the index is built and probed without
  // hashing a text again, and texts are compared only where the hashes agree.
  std::vector<std::uint32_t> text_hashes_;
  // Row numbers by text hash, open addressing, -1 for a free slot; empty while stale. Built on the first
  // search after a change, so that the update pass (one search per name) costs the rows once per change
  // rather than once per search.
  mutable std::vector<int> text_index_;
  int selected_ = -1;
  int focused_ = -1;
  int top_ = 0;
  int client_width_ = 0;
  int client_height_ = 0;
  int header_height_ = 0;
  int row_height_ = 1;
};

}  // namespace ce::controls
