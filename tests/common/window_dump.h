// Reads the text form of a process's window tree (what `ce_wintool dump` prints) back into a tree that
// tests can search: windows with their fields and children, the list's rows and columns, the menu bar's
// buttons.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace window_dump {

struct rect {
  long left = 0, top = 0, right = 0, bottom = 0;
  long width() const { return right - left; }
  long height() const { return bottom - top; }
  bool operator==(const rect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

// One line: its kind (the first word) and its fields, each with its values (one, or several for a
// comma-separated list of quoted texts), escapes undone; the lines indented below it are its children.
struct node {
  std::string kind;
  std::vector<std::pair<std::string, std::vector<std::string>>> fields;
  std::vector<node> children;

  const std::vector<std::string>* values(const std::string& key) const {
    for (const auto& [name, vals] : fields)
      if (name == key) return &vals;
    return nullptr;
  }
  bool has(const std::string& key) const { return values(key) != nullptr; }
  std::string text(const std::string& key) const {
    const auto* v = values(key);
    return v && !v->empty() ? v->front() : std::string();
  }
  std::vector<std::string> texts(const std::string& key) const {
    const auto* v = values(key);
    return v ? *v : std::vector<std::string>();
  }
  // Decimal (signed) or 0x... hexadecimal; fallback when absent or not a number.
  long long number(const std::string& key, long long fallback = -1) const {
    const std::string t = text(key);
    if (t.empty()) return fallback;
    char* end = nullptr;
    const bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    const long long n = hex ? static_cast<long long>(std::strtoull(t.c_str(), &end, 16)) : std::strtoll(t.c_str(), &end, 10);
    return end && *end == 0 ? n : fallback;
  }
  rect rect_of(const std::string& key) const {
    rect r;
    const std::string t = text(key);
    if (std::sscanf(t.c_str(), "%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4) return rect{};
    return r;
  }
  std::vector<const node*> all(const std::string& of_kind) const {
    std::vector<const node*> found;
    for (const node& c : children)
      if (c.kind == of_kind) found.push_back(&c);
    return found;
  }
  const node* first(const std::string& of_kind) const {
    for (const node& c : children)
      if (c.kind == of_kind) return &c;
    return nullptr;
  }
};

struct tree {
  std::vector<node> top_levels;
  bool truncated = false;  // the text ended in a "truncated" line
  std::string error;       // what was wrong with the text; empty when it parsed
  bool ok() const { return error.empty(); }
};

namespace detail {

inline int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A quoted text starting at line[at] (the opening quote); at ends after the closing quote.
inline bool unquote(const std::string& line, size_t& at, std::string* out) {
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      ++at;
      return true;
    }
    if (c != '\\') {
      out->push_back(c);
      continue;
    }
    if (++at >= line.size()) return false;
    switch (line[at]) {
      case '"': out->push_back('"'); break;
      case '\\': out->push_back('\\'); break;
      case 'n': out->push_back('\n'); break;
      case 'r': out->push_back('\r'); break;
      case 't': out->push_back('\t'); break;
      case 'x': {
        const int hi = at + 2 < line.size() ? hex_digit(line[at + 1]) : -1;
        const int lo = hi >= 0 ? hex_digit(line[at + 2]) : -1;
        if (lo < 0) return false;
        out->push_back(static_cast<char>(hi * 16 + lo));
        at += 2;
        break;
      }
      default:
        return false;
    }
  }
  return false;  // no closing quote
}

// One value: a bare word up to the next space, or quoted texts separated by commas.
inline bool parse_values(const std::string& line, size_t& at, std::vector<std::string>* out) {
  if (at >= line.size() || line[at] != '"') {
    const size_t end = line.find(' ', at);
    out->push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? line.size() : end;
    return true;
  }
  for (;;) {
    out->emplace_back();
    if (!unquote(line, at, &out->back())) return false;
    if (at >= line.size() || line[at] != ',') return true;
    if (++at >= line.size() || line[at] != '"') return false;
  }
}

inline bool parse_line(const std::string& line, size_t at, node* out) {
  const size_t kind_end = line.find(' ', at);
  out->kind = line.substr(at, kind_end == std::string::npos ? std::string::npos : kind_end - at);
  if (out->kind.empty()) return false;
  at = kind_end == std::string::npos ? line.size() : kind_end;
  while (at < line.size()) {
    if (line[at++] != ' ' || at >= line.size()) return false;
    const size_t equals = line.find('=', at);
    if (equals == std::string::npos || equals == at || line.find(' ', at) < equals) return false;
    out->fields.emplace_back(line.substr(at, equals - at), std::vector<std::string>());
    at = equals + 1;
    if (!parse_values(line, at, &out->fields.back().second)) return false;
  }
  return true;
}

}  // namespace detail

inline tree parse(const std::string& text) {
  tree t;
  std::vector<std::vector<node>*> open{&t.top_levels};  // open[d]: where lines of depth d go
  size_t line_number = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      t.error = "line " + std::to_string(line_number + 1) + " does not end";
      return t;
    }
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    ++line_number;
    const size_t indent = line.find_first_not_of(' ');
    const size_t depth = indent == std::string::npos ? 0 : indent / 2;
    node n;
    if (indent == std::string::npos || indent % 2 != 0 || depth >= open.size() || !detail::parse_line(line, indent, &n)) {
      t.error = "line " + std::to_string(line_number) + " is malformed: " + line;
      return t;
    }
    if (n.kind == "truncated") t.truncated = true;
    open.resize(depth + 1);
    open[depth]->push_back(std::move(n));
    open.push_back(&open[depth]->back().children);
  }
  return t;
}

// Every window of the tree, depth first in the order of the text.
inline void for_each_window(const std::vector<node>& nodes, const std::function<void(const node&)>& fn) {
  for (const node& n : nodes) {
    if (n.kind != "window") continue;
    fn(n);
    for_each_window(n.children, fn);
  }
}

// The first window that matches, or null.
inline const node* find_window(const tree& t, const std::function<bool(const node&)>& match) {
  const node* found = nullptr;
  for_each_window(t.top_levels, [&](const node& w) {
    if (!found && match(w)) found = &w;
  });
  return found;
}

inline std::function<bool(const node&)> with_class(const std::string& name) {
  return [name](const node& w) { return w.text("class") == name; };
}
inline std::function<bool(const node&)> with_id(long long id) {
  return [id](const node& w) { return w.number("id") == id; };
}
inline std::function<bool(const node&)> with_text(const std::string& text) {
  return [text](const node& w) { return w.text("text") == text; };
}
inline std::function<bool(const node&)> owned_by(long long owner) {
  return [owner](const node& w) { return w.number("owner", 0) == owner; };
}

struct list_row {
  long long index = -1;
  long long data = 0;
  std::vector<std::string> texts;
};

struct list_column {
  long long index = -1;
  std::string text;
  long long width = 0;
};

// The rows and columns that a list window's lines show.
inline std::vector<list_row> rows_of(const node& list_window) {
  std::vector<list_row> rows;
  for (const node* r : list_window.all("row")) rows.push_back({r->number("index"), r->number("data", 0), r->texts("texts")});
  return rows;
}
inline std::vector<list_column> columns_of(const node& list_window) {
  std::vector<list_column> columns;
  for (const node* c : list_window.all("column")) columns.push_back({c->number("index"), c->text("text"), c->number("width", 0)});
  return columns;
}

struct menu_button {
  long long index = -1;
  long long command = 0;
  std::string text;
  rect where;  // screen pixels
  bool enabled = false;
  bool pressed = false;
};

inline std::vector<menu_button> buttons_of(const node& menu_bar_window) {
  std::vector<menu_button> buttons;
  for (const node* b : menu_bar_window.all("button"))
    buttons.push_back({b->number("index"), b->number("command", 0), b->text("text"), b->rect_of("rect"),
                       b->number("enabled", 0) != 0, b->number("pressed", 0) != 0});
  return buttons;
}

// The first window that owns a line of this kind among its children (the menu bar: "button").
inline const node* window_holding(const tree& t, const std::string& kind) {
  return find_window(t, [&](const node& w) { return w.first(kind) != nullptr; });
}

}  // namespace window_dump
