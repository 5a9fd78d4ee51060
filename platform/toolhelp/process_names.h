// The name a process shows in a snapshot record.
#pragma once

#include <string>
#include <string_view>

namespace ce::toolhelp {

// The file name of an executable from the target of /proc/<pid>/exe: its last path component, without
// the " (deleted)" mark of an executable that was removed.
std::string_view executable_file_name(std::string_view exe_link_target);

// UTF-8 bytes as record text: bad bytes become U+FFFD, and the text is cut to fit a record of
// MAX_PATH units with its terminator, never inside a surrogate pair.
std::u16string record_text(std::string_view utf8);
std::u16string cut_to_record(std::u16string text);

}  // namespace ce::toolhelp
