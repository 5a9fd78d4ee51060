// UTF-8 <-> UTF-16 conversion for the platform's text (bad sequences become U+FFFD, never an error).
#pragma once

#include <string>
#include <string_view>

namespace ce::internal {

std::u16string utf8_to_utf16(std::string_view text);
std::string utf16_to_utf8(std::u16string_view text);

}  // namespace ce::internal
