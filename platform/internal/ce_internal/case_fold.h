// The one rule by which the platform compares names without regard to case: window classes, registered
// messages, registry keys, resource names and the list view's search. Each UTF-16 unit of the Basic
// Multilingual Plane is replaced by its Unicode simple case folding (one unit to one unit, so "É" and
// "é" match but "ß" and "ss" do not); surrogates and characters without a folding compare exactly.
#pragma once

#include <string>
#include <string_view>

namespace ce::internal {

char16_t fold_unit(char16_t c);
std::u16string fold_case(std::u16string_view text);
bool equal_ignoring_case(std::u16string_view a, std::u16string_view b);
// Like wcscmp on the folded texts of two zero-terminated strings.
int compare_ignoring_case(const char16_t* a, const char16_t* b);

}  // namespace ce::internal
