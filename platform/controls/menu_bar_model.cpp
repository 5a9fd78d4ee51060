#include "menu_bar_model.h"

#include <algorithm>

namespace ce::controls {
namespace {

bool inside(const RECT& r, POINT pt) { return pt.x >= r.left && pt.x < r.right && pt.y >= r.top && pt.y < r.bottom; }

}  // namespace

menu_bar_model lay_out_menu_bar(const ce::internal::menu_bar_spec& spec, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  menu_bar_model bar;
  bar.has_sip_button = spec.sip_button;
  const int sip_width = spec.sip_button ? std::min(height, width) : 0;
  const int sip_left = (width - sip_width) / 2;
  bar.sip_rect = RECT{sip_left, 0, sip_left + sip_width, height};
  const RECT sides[] = {{0, 0, sip_left, height}, {sip_left + sip_width, 0, width, height}};
  const size_t count = std::min(spec.keys.size(), ce::internal::max_soft_keys);
  for (size_t i = 0; i < count; ++i) {
    const auto& key = spec.keys[i];
    bar.keys.push_back(soft_key{key.command, key.caption, key.enabled, sides[i]});
  }
  return bar;
}

int part_at(const menu_bar_model& bar, POINT pt) {
  if (bar.has_sip_button && inside(bar.sip_rect, pt)) return sip_part;
  for (size_t i = 0; i < bar.keys.size(); ++i)
    if (inside(bar.keys[i].rect, pt)) return static_cast<int>(i);
  return no_part;
}

}  // namespace ce::controls
